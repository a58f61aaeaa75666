#include "linux/LinuxStartup.h"
#include "platform/StartupDeadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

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
