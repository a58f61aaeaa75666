/*
 * Gives literal Qt messages to the static functions of TStartupMessages and compares the whole
 * text that comes back, so a change to a single word or stop of a line shows up here. FailureLine
 * turns a list of messages into one line, WorthShowing judges one message by itself, and LostLine
 * and NoScreenLine join a display or platform name to the cause Qt gave. What the messages leave
 * out, such as the Wayland display's name or the path of a plugin's file, is handed in by the test
 * as an argument.
 */
#include "StartupMessages.h"

#include <gtest/gtest.h>

namespace {

using TMessage = TStartupMessages::TMessage;

// Both flags false make a plain warning: the first marks a fatal message, as in NoPlatform, and
// the second a debug one. They are filled by position, so two swapped flags would still compile
// and test something else.
TMessage Warning(const char* Text) { return { false, false, Text }; }

// Qt's last word when no platform could start, as Qt 6.4 gives it.
const TMessage NoPlatform { true, false,
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n\nAvailable platform plugins are: minimal, offscreen, xcb, wayland.\n" };

} // namespace

// Qt says what failed over several messages and then gives one fatal message
// that blames the plugins; the line names the cause Qt gave first.
TEST(StartupMessages, TheFailureLineNamesThePluginOrTheDisplayThatFailed)
{
    // A row may stop after Expected, and PluginFile then keeps its default.
    struct {
        const char* Case;
        // Order counts. The cause comes before the "Could not load" message that names the plugin,
        // and the fatal message is last. In the vnc row the runtime directory warning stands
        // first, yet the line must give the port 5900 warning as the cause, so a warning that is
        // not worth showing may not be taken for one.
        std::vector<TMessage> Messages;
        // Qt's wl_display warning does not name the display, so the name comes from here:
        // "wayland-9" goes into the line as it is, and an empty string gives wayland-0. The X
        // warning carries its own name, ":58" in one row, and nothing after "display " is told as
        // DISPLAY not set.
        std::string WaylandDisplay;
        std::string Expected;
        // Takes a plugin's name and returns the path of its file, or an empty string when there is
        // none. For "windows" the lambda returns a path, so the same "Could not find" warning
        // becomes a damaged file; for "bogus" it returns an empty string, and the line is the one
        // a row with no lookup gets.
        TStartupMessages::TPluginFile PluginFile = {};
    } Cases[] = {
        { "a plugin that is not installed",
            { Warning(R"(Could not find the Qt platform plugin "bogus" in "")"), NoPlatform }, "",
            R"(jettora: cannot load the Qt platform plugin "bogus": no such plugin is installed)"
            " (there are: minimal, offscreen, xcb, wayland)" },
        { "a plugin whose file is there but cannot be read as a plugin",
            { Warning(R"(Could not find the Qt platform plugin "windows" in "")"), NoPlatform }, "",
            R"(jettora: cannot load the Qt platform plugin "windows": C:\J\platforms\qwindows.dll is damaged)"
            " (Qt cannot read it as a plugin)",
            [](const std::string& Plugin) { return Plugin == "windows" ? R"(C:\J\platforms\qwindows.dll)" : std::string(); } },
        { "a plugin looked for and not there",
            { Warning(R"(Could not find the Qt platform plugin "bogus" in "")"), NoPlatform }, "",
            R"(jettora: cannot load the Qt platform plugin "bogus": no such plugin is installed)"
            " (there are: minimal, offscreen, xcb, wayland)",
            [](const std::string& Plugin) { return Plugin == "windows" ? R"(C:\J\platforms\qwindows.dll)" : std::string(); } },
        { "an X display no server answers on",
            { Warning("could not connect to display :58"),
                Warning(R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)"), NoPlatform },
            "", "jettora: cannot open the X display :58; Jettora needs a graphical session" },
        { "the X plugin asked for with no DISPLAY",
            { Warning("could not connect to display "),
                Warning(R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)"), NoPlatform },
            "", "jettora: cannot open an X display (DISPLAY is not set); Jettora needs a graphical session" },
        { "Wayland, then X, neither there",
            { Warning("Failed to create wl_display (No such file or directory)"),
                Warning(R"(Could not load the Qt platform plugin "wayland" in "" even though it was found.)"),
                Warning("could not connect to display "),
                Warning(R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)"), NoPlatform },
            "wayland-9",
            "jettora: cannot open the Wayland display wayland-9; cannot open an X display (DISPLAY is not set); "
            "Jettora needs a graphical session" },
        { "Wayland's own default display",
            { Warning("Failed to create wl_display (No such file or directory)"),
                Warning(R"(Could not load the Qt platform plugin "wayland" in "" even though it was found.)"), NoPlatform },
            "", "jettora: cannot open the Wayland display wayland-0; Jettora needs a graphical session" },
        { "a plugin that fails for its own reason",
            { Warning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'"),
                Warning("vnc: cannot listen on port 5900"),
                Warning(R"(Could not load the Qt platform plugin "vnc" in "" even though it was found.)"), NoPlatform },
            "", R"(jettora: the Qt platform plugin "vnc" could not start: vnc: cannot listen on port 5900)" },
        { "a fatal message of another kind", { { true, false, "Could not find DRM device!" } }, "",
            "jettora: Qt cannot start: Could not find DRM device!" },
    };
    // A row that fails does not stop the rest, and its Case text tells which one it was.
    for (const auto& C : Cases)
        EXPECT_EQ(TStartupMessages::FailureLine(C.Messages, C.WaylandDisplay, C.PluginFile), C.Expected) << C.Case;
}

// The warnings held back leave the user nothing to fix: Qt's fallback for a
// missing runtime directory, and on Windows its density awareness set once
// more; a runtime directory that is wrong is worth showing.
TEST(StartupMessages, OnlyWarningsThatLeaveNothingToFixAreHeldBack)
{
    EXPECT_FALSE(TStartupMessages::WorthShowing(
        Warning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'")));
    // The text matches no known warning, so the debug flag alone has to hold it back.
    EXPECT_FALSE(TStartupMessages::WorthShowing({ false, true, "a debug line" }));
    // Qt's own two lines say it cannot reach the display and goes on.
    EXPECT_FALSE(TStartupMessages::WorthShowing(Warning(
        "libwayland: error: socket path \"/run/user/0/wwww\" plus null terminator exceeds 108 bytes")));
    EXPECT_FALSE(TStartupMessages::WorthShowing(Warning(
        "SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) failed: COM error 0x57  (Invalid parameter.)")));
    // The window handle differs from run to run, so this warning can be known only by the words
    // around it.
    EXPECT_FALSE(TStartupMessages::WorthShowing(
        Warning("EnableNonClientDpiScaling() failed for HWND 0x20064 (120) (Call not implemented.)")));
    // The first two begin with "QStandardPaths:" just as the warning held back above does, so that
    // prefix alone must not decide. The other two stand for ordinary Qt warnings, which are shown
    // unless something holds them back.
    for (const char* Shown : { "QStandardPaths: wrong permissions on runtime directory /run/user/0, 0755 instead of 0700",
             "QStandardPaths: runtime directory '/run/user/0' is not owned by UID 0, but a directory owned by 1000",
             R"(Could not find the Qt platform plugin "bogus" in "")", "qt.qpa.xcb: QXcbConnection: XCB error: 3" })
        EXPECT_TRUE(TStartupMessages::WorthShowing(Warning(Shown))) << Shown;
}

// Qt ends the process right after it warns that the display went away; while
// it starts, that is a display that could not be had.
TEST(StartupMessages, ADisplayLostWhileQtStartsIsOneLineThatNamesIt)
{
    // A std::string, so that + can join it to the literals below.
    const std::string Session = "; Jettora needs a graphical session";
    // This warning gives no reason of its own, so the line says "the compositor hung up" instead;
    // the name comes only from the second argument.
    EXPECT_EQ(TStartupMessages::LostLine("The Wayland connection broke. Did the Wayland compositor die?", "/run/w"),
        "jettora: cannot open the Wayland display /run/w: the compositor hung up" + Session);
    // Here Qt does give a reason, and what follows "fatal error: " ends up after the display. The
    // second argument is put in word for word, so it can be a phrase as well as a path.
    EXPECT_EQ(TStartupMessages::LostLine("The Wayland connection experienced a fatal error: Socket operation on non-socket",
                  "handed over in WAYLAND_SOCKET=9"),
        "jettora: cannot open the Wayland display handed over in WAYLAND_SOCKET=9: Socket operation on non-socket"
            + Session);
}

// A platform plugin that found no screen said why on the way; Qt's fatal
// line comes only at the first window.
TEST(StartupMessages, APlatformWithNoScreenIsNamedWithItsCause)
{
    // The debug line comes first and must be passed over. Of the two warnings the earlier one is
    // the cause; the later one only says that the screen failed.
    const std::vector<TStartupMessages::TMessage> Held = {
        { false, true, "a debug line" },
        Warning("Unable to figure out framebuffer device. Specify it manually."),
        Warning("linuxfb: Failed to initialize screen"),
    };
    // The cause loses its last full stop, because "; Jettora needs" follows it, but keeps the one
    // inside, after "device".
    EXPECT_EQ(TStartupMessages::NoScreenLine(Held, "linuxfb"),
        "jettora: the Qt platform plugin \"linuxfb\" found no screen: Unable to figure out framebuffer device. Specify "
        "it manually; Jettora needs a graphical session");
    // With no message held there is no cause to give, and the colon before it goes too.
    EXPECT_EQ(TStartupMessages::NoScreenLine({}, "minimal"),
        "jettora: the Qt platform plugin \"minimal\" found no screen; Jettora needs a graphical session");
}
