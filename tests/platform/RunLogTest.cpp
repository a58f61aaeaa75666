#include "RunLog.h"

#include <gtest/gtest.h>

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
