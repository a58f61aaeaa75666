#pragma once

#include "WidgetSet.h"

#include <string>

class TForm;
struct TDesktopEntry;

// What only the window system can do for the application (TApplication in
// Forms.h): start, run its event loop, end.
class TWSApplication : public TWidgetSetClass<TWSApplication> {
public:
    // The start-up, from the environment to the window system ready for the
    // first window. Where there is no window system to be had, it ends the
    // process with one line that says why.
    virtual void AppInit(int& Argc, char** Argv) = 0;
    // From here the event loop ends when the application says so, not when
    // its last window closes, and the regional settings follow the desktop's.
    virtual void AppInitialize() = 0;
    // Handles events until AppTerminate.
    virtual void AppRun() = 0;
    virtual void AppTerminate() = 0;
    // The application's components are gone; what AppInit started goes too.
    virtual void AppDone() = 0;

    // The start-up is over: what it waited on can no longer keep it waiting.
    virtual void EndStartup() = 0;
    // The start-up is over once Form, just shown, is on the screen.
    virtual void EndStartupWhenShown(TForm& Form) = 0;

    // Ties the windows made from now on to the program's desktop entry.
    virtual void SetDesktopEntry(const TDesktopEntry& Entry) = 0;
    // Shows Line where the user sees it beside standard error, if the
    // platform has such a place (on Windows a message box, which this waits
    // for the user to close). Called from any thread.
    virtual void ShowError(const std::string& Line) = 0;
};
