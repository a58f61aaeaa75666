#include "StartupMessages.h"
#include "linux/WaylandBuffers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The missing integration is named only where Qt would bring up its EGL one
// for nothing: on Wayland, where Qt draws no window frames, and never over
// the user's own choice. The compositor is asked only when the rest allows.
TEST(WaylandBuffers, TheIntegrationIsLeftOutOnlyWhereQtDrawsNoFrames)
{
    enum { NotAsked, Asked };
    const std::pair<const std::string, std::string> Runtime { "XDG_RUNTIME_DIR", "/run/user/1000" };
    struct {
        const char* Case;
        std::map<std::string, std::string> Env;
        bool CompositorDraws;
        bool Expected;
        int Probe;
    } Cases[] = {
        { "a Wayland session whose compositor draws frames", { { "WAYLAND_DISPLAY", "wayland-0" }, Runtime }, true,
            true, Asked },
        { "a Wayland session whose compositor leaves frames to the window",
            { { "WAYLAND_DISPLAY", "wayland-0" }, Runtime }, false, false, Asked },
        { "Wayland asked for by name", { { "QT_QPA_PLATFORM", "wayland" }, Runtime }, true, true, Asked },
        { "Wayland, then X11", { { "QT_QPA_PLATFORM", "wayland;xcb" }, { "WAYLAND_DISPLAY", "w" }, Runtime }, true,
            true, Asked },
        { "a Wayland session told by its type", { { "XDG_SESSION_TYPE", "wayland" }, Runtime }, true, true, Asked },
        { "a socket named by its full path, with no runtime directory", { { "WAYLAND_DISPLAY", "/tmp/s/wayland-1" } },
            true, true, Asked },
        { "no runtime directory to find the socket in", { { "WAYLAND_DISPLAY", "wayland-0" } }, true, false,
            NotAsked },
        { "a runtime directory that is no full path", { { "WAYLAND_DISPLAY", "wayland-0" }, { "XDG_RUNTIME_DIR", "run" } },
            true, false, NotAsked },
        { "the user's own integration", { { "WAYLAND_DISPLAY", "w" }, { "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "wayland-egl" } },
            true, false, NotAsked },
        { "the user's own empty integration, Qt's default",
            { { "WAYLAND_DISPLAY", "w" }, { "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "" } }, true, false, NotAsked },
        { "X11 asked for by name", { { "QT_QPA_PLATFORM", "xcb" }, { "WAYLAND_DISPLAY", "w" } }, true, false,
            NotAsked },
        { "the offscreen platform", { { "QT_QPA_PLATFORM", "offscreen" } }, true, false, NotAsked },
        { "an X11 session", { { "DISPLAY", ":0" }, { "XDG_SESSION_TYPE", "x11" } }, true, false, NotAsked },
        { "a socket handed over by the parent, which only Qt may take",
            { { "WAYLAND_SOCKET", "5" }, { "QT_QPA_PLATFORM", "wayland" } }, true, false, NotAsked },
        { "Qt's frames turned off by the user",
            { { "WAYLAND_DISPLAY", "w" }, { "QT_WAYLAND_DISABLE_WINDOWDECORATION", "1" } }, false, true, NotAsked },
        { "Qt's frames left on by the user",
            { { "WAYLAND_DISPLAY", "w" }, { "QT_WAYLAND_DISABLE_WINDOWDECORATION", "0" }, Runtime }, false, false,
            Asked },
    };
    for (const auto& C : Cases) {
        int Probes = 0;
        const bool Wanted = TWaylandBuffers::Wanted(
            [&](const char* Name) -> const char* {
                auto It = C.Env.find(Name);
                return It == C.Env.end() ? nullptr : It->second.c_str();
            },
            [&] {
                ++Probes;
                return C.CompositorDraws;
            });
        EXPECT_EQ(Wanted, C.Expected) << C.Case;
        EXPECT_EQ(Probes, C.Probe) << C.Case;
    }
}

// Of Qt's Wayland warnings, only the two about the name given here are held
// back, and only in a process that gave it: a user who names a missing
// integration themselves is told so.
TEST(WaylandBuffers, OnlyTheWarningsAboutTheMissingIntegrationAreHeldBack)
{
    const char* const Failed = R"(Failed to load client buffer integration: "none")";
    const char* const Available = R"(Available client buffer integrations: QList("wayland-egl"))";
    EXPECT_TRUE(TWaylandBuffers::WarningAboutName(Failed));
    EXPECT_TRUE(TWaylandBuffers::WarningAboutName(Available));
    for (const char* Other : { R"(Failed to load client buffer integration: "wayland-egl")",
             R"(Failed to load client buffer integration: "nonesuch")", "Wayland does not support QWindow::requestActivate()",
             "Failed to create wl_display (No such file or directory)" })
        EXPECT_FALSE(TWaylandBuffers::WarningAboutName(Other)) << Other;

    // This test process named nothing: offscreen, there is nothing to leave out.
    TWaylandBuffers Buffers;
    Buffers.PickIntegrationNow();
    for (const char* Text : { Failed, Available }) {
        EXPECT_FALSE(TWaylandBuffers::OwnWarning(Text)) << Text;
        EXPECT_TRUE(TStartupMessages::WorthShowing({ false, false, Text })) << Text;
    }
}
