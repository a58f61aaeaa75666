#pragma once

#include "platform/WSApplication.h"

#include <string>
#include <vector>

// An application with no window system: its event loop returns at once, and
// the errors it is given to show are written down.
class TFakeWSApplication : public TWSApplication {
public:
    void AppInit(int&, char**) override { }
    void AppInitialize() override { }
    void AppRun() override { }
    void AppTerminate() override { }
    void AppDone() override { }
    void EndStartup() override { }
    void EndStartupWhenShown(TForm&) override { }
    void SetDesktopEntry(const TDesktopEntry&) override { }
    void ShowError(const std::string& Line) override;

    std::vector<std::string> Errors;
    // Each error shown is put on standard error too, marked, for a test
    // whose process ends on it.
    bool ErrorsToStandardError = false;
};
