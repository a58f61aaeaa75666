#pragma once

#include "../WSApplication.h"

#include <memory>

class QApplication;
class TStartupDeadline;
class TStartupHold;

// The application on Qt: the start-up path, Qt's event loop, and what the
// desktop should know of the program.
class TQtWSApplication : public TWSApplication {
public:
    TQtWSApplication();
    ~TQtWSApplication() override;

    void AppInit(int& Argc, char** Argv) override;
    void AppInitialize() override;
    void AppRun() override;
    void AppTerminate() override;
    void AppDone() override;
    void EndStartup() override;
    void EndStartupWhenShown(TForm& Form) override;
    void SetDesktopEntry(const TDesktopEntry& Entry) override;
    void ShowError(const std::string& Line) override;

private:
    void MakeServices();
    void EndHold();

    std::unique_ptr<TStartupDeadline> Deadline_;
    // Qt's messages, held until the first window is made.
    std::unique_ptr<TStartupHold> Held_;
    // Qt's application, unless one was made before.
    std::unique_ptr<QApplication> App_;
};
