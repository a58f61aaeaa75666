#pragma once

#include "FakeWSGraphics.h"
#include "FakeWSServices.h"

// The tests' own widgetset, in place while it lives: each area's fake, which
// a test reads and sets through these members. One member for each area.
struct TFakeWidgetSet {
    TFakeWSGraphics Graphics;
    TFakeWSSysUtils SysUtils;
    TFakeWSShell Shell;
    TFakeWSResources Resources;
    TFakeTimerClock Clock;
};
