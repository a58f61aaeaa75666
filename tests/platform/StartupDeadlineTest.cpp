#include "linux/DisplayProbe.h"
#include "linux/LinuxStartup.h"
#include "platform/DisplaySilence.h"
#include "platform/StartupDeadline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

TEST(StartupDeadline, TheTimeAllowedIsTenSecondsUnlessTheUserSetsIt)
{
    EXPECT_EQ(TStartupDeadline::Allowed(nullptr), 10s);
    EXPECT_EQ(TStartupDeadline::Allowed(""), 10s);
    EXPECT_EQ(TStartupDeadline::Allowed("30"), 30s);
    EXPECT_EQ(TStartupDeadline::Allowed("0.5"), 500ms);
    EXPECT_EQ(TStartupDeadline::Allowed("0"), 0ms) << "waits for ever";
    for (const char* Unusable : { "-1", "ten", "1e9", "nan", "5s" })
        EXPECT_EQ(TStartupDeadline::Allowed(Unusable), 10s) << Unusable;
}

// The watch runs on a thread of its own: a deadline of a few milliseconds
// runs out at once, one of an hour never does while the test runs.
TEST(StartupDeadline, AStartUpPastItsDeadlineGetsOneLineNamingWhatItWaitedOn)
{
    std::mutex Mutex;
    std::condition_variable Said;
    std::string Line;
    {
        TStartupDeadline Deadline(5ms, [&](const std::string& Text) {
            std::lock_guard Lock(Mutex);
            Line = Text;
            Said.notify_all();
        });
        Deadline.SetWaitingOn("the Wayland compositor at /run/user/1000/wayland-0");
        std::unique_lock Lock(Mutex);
        ASSERT_TRUE(Said.wait_for(Lock, 30s, [&] { return !Line.empty(); }));
    }
    // Named before the watch looked, or after: either way the line names a
    // compositor or says what ran out.
    EXPECT_TRUE(Line == "jettora: the Wayland compositor at /run/user/1000/wayland-0 does not answer: no window after "
                        "0.005 s; Jettora needs a graphical session"
        || Line == "jettora: start-up gave up: no window after 0.005 s")
        << Line;

    bool Expired = false;
    {
        TStartupDeadline Deadline(1h, [&](const std::string&) { Expired = true; });
        EXPECT_EQ(TStartupDeadline::Current(), &Deadline);
        EXPECT_GT(Deadline.Left(), 59min);
        Deadline.Met();
    }
    EXPECT_FALSE(Expired);
    EXPECT_EQ(TStartupDeadline::Current(), nullptr);
    EXPECT_EQ(TStartupDeadline::ExpiredLine("the X server at :0", 10s),
        "jettora: the X server at :0 does not answer: no window after 10 s; Jettora needs a graphical session");
}

// The lines name what libwayland was asked to reach, not wayland-0 where
// that was never tried.
TEST(LinuxStartup, TheWaylandDisplayIsNamedAsLibwaylandLooksForIt)
{
    struct {
        std::map<std::string, std::string> Env;
        const char* Name;
    } Cases[] = {
        { { { "WAYLAND_DISPLAY", "wayland-1" }, { "XDG_RUNTIME_DIR", "/run/user/1000" } }, "/run/user/1000/wayland-1" },
        { { { "XDG_RUNTIME_DIR", "/run/user/1000" } }, "/run/user/1000/wayland-0" },
        { { { "WAYLAND_DISPLAY", "/tmp/w/wayland-5" } }, "/tmp/w/wayland-5" },
        { { { "WAYLAND_DISPLAY", "wayland-1" } }, "wayland-1 (XDG_RUNTIME_DIR is not set)" },
        { { { "WAYLAND_DISPLAY", "wayland-1" }, { "XDG_RUNTIME_DIR", "run" } }, "wayland-1 (XDG_RUNTIME_DIR is no full path)" },
        { { { "WAYLAND_SOCKET", "9" }, { "WAYLAND_DISPLAY", "wayland-1" } }, "handed over in WAYLAND_SOCKET=9" },
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TLinuxStartup::WaylandName([&](const char* Name) -> const char* {
            auto It = C.Env.find(Name);
            return It == C.Env.end() ? nullptr : It->second.c_str();
        }),
            C.Name);
}

// Each of Qt's painting threads takes a descriptor: they are as many as fit
// with room left for what the program opens later, and at least one.
TEST(LinuxStartup, QtsPaintingThreadsFitTheDescriptorsLeft)
{
    EXPECT_EQ(TLinuxStartup::ThreadsFor(1000, 16), 16);
    EXPECT_EQ(TLinuxStartup::ThreadsFor(10, 16), 3);
    EXPECT_EQ(TLinuxStartup::ThreadsFor(9, 2), 2);
    EXPECT_EQ(TLinuxStartup::ThreadsFor(3, 16), 1);
}

// The display's silence runs from its last answer; a look that comes far
// later than the watch meant (the process stopped, or starved of the
// processor) does not count the time lost.
TEST(StartupDeadline, TheSilenceLeavesOutTimeTheProcessDidNotRun)
{
    using TTime = TDisplaySilence::TTime;
    const TTime Start {};
    struct {
        const char* Name;
        std::vector<int> Looks; // ms after the start; a negative one is an answer there
        int Silent;             // ms, at the last look
    } Cases[] = {
        { "looks on time", { 100, 200, 300, 400, 500 }, 500 },
        { "a little late is still silence", { 100, 450, 800 }, 800 },
        { "stopped for 12 s", { 100, 200, 12200, 12300 }, 400 },
        { "stopped twice", { 100, 5100, 5200, 9200 }, 400 },
        { "an answer starts it again", { 100, 200, -250, 300, 400 }, 150 },
        { "stopped after an answer", { 100, -150, 200, 6200 }, 150 },
    };
    for (const auto& C : Cases) {
        TDisplaySilence Silence(Start);
        TTime Now = Start;
        for (int At : C.Looks) {
            Now = Start + std::chrono::milliseconds(std::abs(At));
            if (At < 0)
                Silence.Answered(Now);
            else
                Silence.Looked(Now);
        }
        EXPECT_EQ(Silence.Silent(Now), std::chrono::milliseconds(C.Silent)) << C.Name;
    }
}

namespace {

// A display that answers each request, or none; told when the watch lets
// its connection go.
class TFakeProbe : public TStartupDeadline::TProbe {
public:
    TFakeProbe(bool Answers, std::mutex& Mutex, std::condition_variable& Changed, bool& Gone)
        : Answers_(Answers), Mutex_(Mutex), Changed_(Changed), Gone_(Gone) { }
    ~TFakeProbe() override
    {
        std::lock_guard Lock(Mutex_);
        Gone_ = true;
        Changed_.notify_all();
    }
    bool Ask() override
    {
        ++Asked;
        return true;
    }
    TState Poll() override { return Answers_ ? psAnswered : psWaiting; }
    std::atomic<int> Asked = 0;

private:
    bool Answers_;
    std::mutex& Mutex_;
    std::condition_variable& Changed_;
    bool& Gone_;
};

} // namespace

// A display that answers is never blamed, however long the window takes;
// once it has answered and the window is made, the watch lets its
// connection go. One that never answers is named when the time is up.
TEST(StartupDeadline, OnlyADisplaySilentForTheWholeTimeEndsTheStartUp)
{
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Gone = false;
    std::string Line;
    {
        TStartupDeadline Deadline(20ms, [&](const std::string& Text) {
            std::lock_guard Lock(Mutex);
            Line = Text;
            Changed.notify_all();
        });
        Deadline.SetWaitingOn("the X server at :7");
        Deadline.SetProbe(std::make_unique<TFakeProbe>(true, Mutex, Changed, Gone));
        std::unique_lock Lock(Mutex);
        EXPECT_FALSE(Changed.wait_for(Lock, 300ms, [&] { return !Line.empty() || Gone; })) << Line;
        Lock.unlock();
        Deadline.WindowMade();
        Lock.lock();
        EXPECT_TRUE(Changed.wait_for(Lock, 30s, [&] { return Gone; })) << "the probe's connection is kept";
        EXPECT_EQ(Line, "");
    }

    Gone = false;
    {
        TStartupDeadline Deadline(20ms, [&](const std::string& Text) {
            std::lock_guard Lock(Mutex);
            Line = Text;
            Changed.notify_all();
        });
        Deadline.SetWaitingOn("the X server at :7");
        Deadline.SetProbe(std::make_unique<TFakeProbe>(false, Mutex, Changed, Gone));
        Deadline.WindowMade();
        std::unique_lock Lock(Mutex);
        ASSERT_TRUE(Changed.wait_for(Lock, 30s, [&] { return !Line.empty(); }));
    }
    EXPECT_EQ(Line, "jettora: the X server at :7 does not answer: no window after 0.02 s; Jettora needs a graphical session");
}

// Once Qt has had its answers only the window is to come: a program that
// shows none is not a display that does not answer.
TEST(StartupDeadline, AWindowNeverShownIsNotBlamedOnTheDisplay)
{
    EXPECT_EQ(TStartupDeadline::ExpiredLine("", 10s), "jettora: no window was shown after 10 s");
    EXPECT_EQ(TStartupDeadline::NoThreadLine("Resource temporarily unavailable"),
        "jettora: cannot start: no thread can be made (Resource temporarily unavailable); too few processes "
        "(ulimit -u) or too little address space (ulimit -v)");
}

// The watch asks the local X server on its socket; a server over the
// network is left to Qt.
TEST(DisplayProbe, TheLocalXServerIsAskedOnItsSocket)
{
    const std::pair<const char*, const char*> Cases[] = {
        { ":0", "/tmp/.X11-unix/X0" },
        { ":134", "/tmp/.X11-unix/X134" },
        { ":1.0", "/tmp/.X11-unix/X1" },
        { "unix:5", "/tmp/.X11-unix/X5" },
        { "host:0", "" },
        { "localhost:10.0", "" },
        { ":", "" },
        { ":x", "" },
        { "", "" },
    };
    for (const auto& [Display, Socket] : Cases)
        EXPECT_EQ(TDisplayProbe::XSocket(Display), Socket) << Display;
    EXPECT_EQ(TDisplayProbe::XSocket(nullptr), "");
}
