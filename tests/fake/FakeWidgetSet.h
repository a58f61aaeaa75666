#pragma once

#include "FakeWSControls.h"
#include "FakeWSDragDrop.h"
#include "FakeWSForms.h"
#include "FakeWSGraphics.h"
#include "FakeWSServices.h"
#include "FakeWSStdCtrls.h"

// The tests' own widgetset: while it lives, each of the layer's widgetset
// classes is one of these fakes, which hold what they are told and have no
// window system behind them. Each area adds its member here, a line each.
struct TFakeWidgetSet {
    TFakeWSControls Controls;
    TFakeWSStdCtrls StdCtrls;
    TFakeWSForms Forms;
    TFakeWSDragDrop DragDrop;
    TFakeWSGraphics Graphics;
    TFakeWSSysUtils SysUtils;
    TFakeWSShell Shell;
    TFakeWSResources Resources;
    TFakeTimerClock Clock;
};
