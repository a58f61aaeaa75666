#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// How long start-up may wait on a display that does not answer. A display
// that accepts the connection and then never answers would otherwise leave
// the program, and Qt inside it, waiting for ever with nothing on the screen
// and nothing said. A watch of its own runs beside start-up, asks the display
// on a connection of its own, and ends the process with one line naming what
// it waited on once the display has kept silent for the whole time allowed.
// A display that answers, however slowly, is waited for; once it has
// answered and the program has made its window, shown or not, the watch
// ends.
class TStartupDeadline {
public:
    using TMilliseconds = std::chrono::milliseconds;
    using TExpired = std::function<void(const std::string& Line)>;

    // A request any live display answers, on the watch's own connection.
    class TProbe {
    public:
        enum TState { psWaiting, psAnswered, psGone };
        virtual ~TProbe() = default;
        // Sends the request; false where none could be sent (nothing
        // listens, say): that is silence too.
        virtual bool Ask() = 0;
        // Where the request is, without waiting: answered, still waiting,
        // or gone with its connection, to be asked again.
        virtual TState Poll() = 0;
    };

    // Ten seconds: a start-up to the first window takes about a quarter of a
    // second, several on a loaded machine or under the sanitizers.
    static constexpr TMilliseconds DefaultAllowed { 10000 };
    // How often the display is asked again once it has answered, or while
    // nothing listens; a quarter of a shorter deadline.
    static constexpr TMilliseconds AskEvery { 500 };
    // From JETTORA_STARTUP_TIMEOUT (seconds, fractions too; 0 waits for ever),
    // else the default.
    static TMilliseconds Allowed(const char* Setting);

    // Starts the watch; once the display has kept silent for Allowed,
    // Expired is called from the watch's own thread with the line to give.
    // Zero allows for ever. Where no thread can be made, Expired gets the
    // line that says so, at once.
    TStartupDeadline(TMilliseconds Allowed, TExpired Expired);
    // Stops the watch, expired or not.
    ~TStartupDeadline();
    TStartupDeadline(const TStartupDeadline&) = delete;
    TStartupDeadline& operator=(const TStartupDeadline&) = delete;

    // The deadline of the start-up under way, or null.
    static TStartupDeadline* Current();

    // What start-up waits on now, as the line names it ("the Wayland
    // compositor at /run/user/1000/wayland-0"); empty once Qt has had its
    // answers from the display and only the window is to come.
    void SetWaitingOn(const std::string& What);
    // How the display is asked from here on; without one, plain time is
    // counted (stopped time left out).
    void SetProbe(std::unique_ptr<TProbe> Probe);
    // The program's window is made, shown or not.
    void WindowMade();
    // The first window is up: nothing more is watched.
    void Met();
    // What is left of the time; for ever is a day.
    TMilliseconds Left() const;
    // The line for a start-up that waited on What for Allowed.
    static std::string ExpiredLine(const std::string& What, TMilliseconds Allowed);
    // The line now, for a wait of its own that ran out of the time.
    std::string ExpiredLine() const;
    // The line for a watch whose thread could not be made.
    static std::string NoThreadLine(const std::string& Reason);

private:
    void Watch();

    const TMilliseconds Allowed_;
    const std::chrono::steady_clock::time_point End_;
    TExpired Expired_;
    mutable std::mutex Mutex_;
    std::condition_variable Changed_;
    bool Done_ = false;
    bool WindowMade_ = false;
    std::string WaitingOn_;
    std::unique_ptr<TProbe> Probe_;
    bool ProbeChanged_ = false;
    TStartupDeadline* Outer_ = nullptr;
    std::thread Watch_;
};
