#include "../Interfaces.h"

#include "QtWSControls.h"
#include "QtWSDragDrop.h"
#include "QtWSForms.h"
#include "QtWSStdCtrls.h"
#include "Application.h"
#include "QtWSExtCtrls.h"
#include "QtWSGraphics.h"
#include "QtWSResources.h"
#include "QtWSShell.h"
#include "QtWSSysUtils.h"

// The Qt widgetset's classes, one for each unit of the layer that needs
// the window system, in place while the program runs.
struct TInterfaces::TClasses {
    TQtWSControls Controls;
    TQtWSStdCtrls StdCtrls;
    TQtWSForms Forms;
    TQtWSDragDrop DragDrop;
    TQtWSApplication App;
    TQtWSGraphics Graphics;
    TQtTimerClock TimerClock;
    TQtWSSysUtils SysUtils;
    TQtWSShell Shell;
    TQtWSResources Resources;
};

TInterfaces::TInterfaces()
    : Classes_(std::make_unique<TClasses>())
{
}

TInterfaces::~TInterfaces() = default;
