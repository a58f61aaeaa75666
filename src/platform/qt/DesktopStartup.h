#pragma once

#include <memory>

class TStartupDeadline;

// The steps of the start-up that belong to one desktop platform, in the
// order the start-up runs them (see TQtWSApplication::AppInit); where a
// platform has nothing to do at a step, it does nothing. The Linux steps
// are in linux/, the Windows ones in windows/.
class TDesktopStartup {
public:
    // Environment checks of the platform's own, before anything starts.
    static void CheckEnvironment(int Argc, const char* const* Argv);
    // The start-up's time to its first window, or none.
    static std::unique_ptr<TStartupDeadline> StartDeadline();

    // With Qt's messages held, before Qt's application is made: the display
    // Qt is about to use is asked whether it answers, within the deadline,
    // and what Qt would load for it and need not is left out.
    explicit TDesktopStartup(TStartupDeadline* Deadline);
    ~TDesktopStartup();
    TDesktopStartup(const TDesktopStartup&) = delete;
    TDesktopStartup& operator=(const TDesktopStartup&) = delete;

    // With Qt's application made and its messages still held.
    void PlatformStarted();

private:
    struct TState;
    std::unique_ptr<TState> State_;
};
