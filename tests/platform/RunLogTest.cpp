#include "RunLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

// Qt warns once for each thread that sees the display connection break, and
// then ends the process; the user gets one line of ours that names the display.
TEST(RunLog, ABrokenDisplayConnectionGivesOneLineThatNamesTheDisplay)
{
    struct {
        const char* Warning;
        const char* WaylandDisplay;
        const char* XDisplay;
        const char* Expected;
    } Cases[] = {
        { "The Wayland connection broke. Did the Wayland compositor die?", "wayland-1", "",
            "jettora: lost the Wayland display wayland-1; did the Wayland compositor die?" },
        { "The Wayland connection broke. Did the Wayland compositor die?", "", ":0",
            "jettora: lost the Wayland display wayland-0; did the Wayland compositor die?" },
        { "The Wayland connection experienced a fatal error: Protocol error", "/run/w/wayland-2", "",
            "jettora: lost the Wayland display /run/w/wayland-2: Protocol error" },
        { "The X11 connection broke (error 1). Did the X11 server die?", "", ":5",
            "jettora: lost the X display :5; did the X server die?" },
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(TRunLog::Kind(C.Warning), TRunLog::rmDisplayLost) << C.Warning;
        EXPECT_EQ(TRunLog::DisplayLostLine(C.Warning, C.WaylandDisplay, C.XDisplay), C.Expected) << C.Warning;
    }
}

// Held back: the bridge's warning at each key press once the accessibility
// bus has restarted, which the user cannot act on. Everything else is shown.
TEST(RunLog, OnlyTheKeyEventErrorOfALostAccessibilityBusIsHeldBack)
{
    EXPECT_EQ(TRunLog::Kind("QSpiApplication::keyEventError  \"org.freedesktop.DBus.Error.NoReply\" "
                            "\"Did not receive a reply.\""),
        TRunLog::rmHeldBack);
    for (const char* Shown : { "qt.qpa.xcb: QXcbConnection: XCB error: 3 (BadWindow)",
             "QSpiAccessibleBridge: Could not connect to the accessibility bus",
             "a Wayland warning" })
        EXPECT_EQ(TRunLog::Kind(Shown), TRunLog::rmShown) << Shown;
}

// Past these Qt would wait for ever (on work for a thread it could not
// make, for a window no shell shows, for a Vulkan surface): one line.
TEST(RunLog, MessagesAfterWhichQtWouldWaitForEverEndTheProgram)
{
    const std::pair<const char*, const char*> Cases[] = {
        { "QThread::start: Thread creation error (Resource temporarily unavailable)",
            "jettora: cannot go on: Qt could not make a thread (Resource temporarily unavailable); too few processes "
            "(ulimit -u) or too little address space (ulimit -v)" },
        { "Loading shell integration failed.",
            "jettora: cannot show a window: Qt's Wayland plugin has no shell integration that this compositor offers" },
        { "vkkhrdisplay platform plugin only supports QWindow with surfaceType == VulkanSurface",
            "jettora: cannot show a window: the Qt platform plugin \"vkkhrdisplay\" draws only Vulkan surfaces" },
        { "QThreadPool: a warning of no consequence", "" },
    };
    unsetenv("QT_WAYLAND_SHELL_INTEGRATION");
    for (const auto& [Text, Line] : Cases)
        EXPECT_EQ(TRunLog::CannotGoOnLine(Text), Line) << Text;
    EXPECT_EQ(TRunLog::DisplayLostLine("The Wayland connection broke: Too many open files", "wayland-1", ""),
        "jettora: ran out of file descriptors on the Wayland display wayland-1 (Too many open files); raise the "
        "limit (ulimit -n)");
}
