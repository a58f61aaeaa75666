#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// How long start-up may take to its first window. A display that accepts the
// connection and then never answers would otherwise leave the program, and
// Qt inside it, waiting for ever with nothing on the screen and nothing said.
// A watch of its own runs beside start-up and, when the time is up before the
// first window shows, ends the process with one line naming what it waited
// on.
class TStartupDeadline {
public:
    using TMilliseconds = std::chrono::milliseconds;
    using TExpired = std::function<void(const std::string& Line)>;

    // Ten seconds: a start-up to the first window takes about a quarter of a
    // second, several on a loaded machine or under the sanitizers.
    static constexpr TMilliseconds DefaultAllowed { 10000 };
    // From JETTORA_STARTUP_TIMEOUT (seconds, fractions too; 0 waits for ever),
    // else the default.
    static TMilliseconds Allowed(const char* Setting);

    // Starts the watch; at the end of Allowed, Expired is called from the
    // watch's own thread with the line to give. Zero allows for ever.
    TStartupDeadline(TMilliseconds Allowed, TExpired Expired);
    // Stops the watch, expired or not.
    ~TStartupDeadline();
    TStartupDeadline(const TStartupDeadline&) = delete;
    TStartupDeadline& operator=(const TStartupDeadline&) = delete;

    // The deadline of the start-up under way, or null.
    static TStartupDeadline* Current();

    // What start-up waits on now, as the line names it ("the Wayland
    // compositor at /run/user/1000/wayland-0").
    void SetWaitingOn(const std::string& What);
    // The first window is up: nothing more is watched.
    void Met();
    // What is left of the time; for ever is a day.
    TMilliseconds Left() const;
    // The line for a start-up that waited on What for Allowed.
    static std::string ExpiredLine(const std::string& What, TMilliseconds Allowed);
    // The line now, for a wait of its own that ran out of the time.
    std::string ExpiredLine() const;

private:
    void Watch();

    const TMilliseconds Allowed_;
    const std::chrono::steady_clock::time_point End_;
    TExpired Expired_;
    mutable std::mutex Mutex_;
    std::condition_variable Changed_;
    bool Done_ = false;
    std::string WaitingOn_;
    TStartupDeadline* Outer_ = nullptr;
    std::thread Watch_;
};
