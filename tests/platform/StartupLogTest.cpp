#include "platform/StartupLog.h"

#include <gtest/gtest.h>

namespace {

using TMessage = TStartupLog::TMessage;

TMessage Warning(const char* Text) { return { false, false, Text }; }

// Qt's last word when no platform could start, as Qt 6.4 gives it.
const TMessage NoPlatform { true, false,
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n\nAvailable platform plugins are: minimal, offscreen, xcb, wayland.\n" };

} // namespace

// Qt says what failed over several messages and then gives one fatal message
// that blames the plugins; the line names the cause Qt gave first.
TEST(StartupLog, TheFailureLineNamesThePluginOrTheDisplayThatFailed)
{
    struct {
        const char* Case;
        std::vector<TMessage> Messages;
        std::string WaylandDisplay;
        std::string Expected;
    } Cases[] = {
        { "a plugin that is not installed",
            { Warning(R"(Could not find the Qt platform plugin "bogus" in "")"), NoPlatform }, "",
            R"(jettora: cannot load the Qt platform plugin "bogus": no such plugin is installed)"
            " (there are: minimal, offscreen, xcb, wayland)" },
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
    for (const auto& C : Cases)
        EXPECT_EQ(TStartupLog::FailureLine(C.Messages, C.WaylandDisplay), C.Expected) << C.Case;
}

// The warnings held back leave the user nothing to fix: Qt's fallback for a
// missing runtime directory, and on Windows its density awareness set once
// more; a runtime directory that is wrong is worth showing.
TEST(StartupLog, OnlyWarningsThatLeaveNothingToFixAreHeldBack)
{
    EXPECT_FALSE(TStartupLog::WorthShowing(
        Warning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'")));
    EXPECT_FALSE(TStartupLog::WorthShowing({ false, true, "a debug line" }));
    EXPECT_FALSE(TStartupLog::WorthShowing(Warning(
        "SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) failed: COM error 0x57  (Invalid parameter.)")));
    for (const char* Shown : { "QStandardPaths: wrong permissions on runtime directory /run/user/0, 0755 instead of 0700",
             "QStandardPaths: runtime directory '/run/user/0' is not owned by UID 0, but a directory owned by 1000",
             R"(Could not find the Qt platform plugin "bogus" in "")", "qt.qpa.xcb: QXcbConnection: XCB error: 3" })
        EXPECT_TRUE(TStartupLog::WorthShowing(Warning(Shown))) << Shown;
}

// A scale factor Qt cannot lay the window out at makes it crash (a negative
// one) or wait forever for a window it never shows (zero, not a number,
// infinite, too small or too large); every factor that shows it is kept.
TEST(StartupLog, AScaleFactorTheWindowCannotTakeIsNamedInTheFailureLine)
{
    const std::string Bounds = ": a scale factor is a number from 0.001 to 1000000";
    struct {
        const char* Name;
        const char* Value;
        bool Usable;
    } Cases[] = {
        { "QT_SCALE_FACTOR", "1", true },
        { "QT_SCALE_FACTOR", "1.25", true },
        { "QT_SCALE_FACTOR", "2", true },
        { "QT_SCALE_FACTOR", "1000", true },
        { "QT_SCALE_FACTOR", " 1.5 ", true },
        { "QT_SCALE_FACTOR", "0.001", true },
        { "QT_SCALE_FACTOR", "1e6", true },
        { "QT_SCALE_FACTOR", "", true },
        { "QT_SCALE_FACTOR", "-1", false },
        { "QT_SCALE_FACTOR", "0", false },
        { "QT_SCALE_FACTOR", "nan", false },
        { "QT_SCALE_FACTOR", "inf", false },
        { "QT_SCALE_FACTOR", "0.0001", false },
        { "QT_SCALE_FACTOR", "0.0009", false },
        { "QT_SCALE_FACTOR", "1e9", false },
        { "QT_SCALE_FACTOR", "1e400", false },
        { "QT_SCALE_FACTOR", "two", false },
        { "QT_SCALE_FACTOR", "1,5", false },
        { "QT_SCREEN_SCALE_FACTORS", "2", true },
        { "QT_SCREEN_SCALE_FACTORS", "1;1.5;2;", true },
        { "QT_SCREEN_SCALE_FACTORS", "HDMI-1=2;eDP-1=1.25", true },
        { "QT_SCREEN_SCALE_FACTORS", "", true },
        { "QT_SCREEN_SCALE_FACTORS", "1;0.0001", false },
        { "QT_SCREEN_SCALE_FACTORS", "HDMI-1=inf", false },
        { "QT_SCREEN_SCALE_FACTORS", "eDP-1=", false },
        { "QT_SCREEN_SCALE_FACTORS", "-1", false },
    };
    for (const auto& C : Cases) {
        const std::string Expected
            = C.Usable ? "" : std::string("jettora: cannot scale the window by ") + C.Name + "=" + C.Value + Bounds;
        EXPECT_EQ(TStartupLog::ScaleFactorFault(C.Name, C.Value), Expected) << C.Name << "=" << C.Value;
    }
}

// Factors that Qt takes one by one can still be out of range multiplied
// together, for every screen or for the screen Qt settled on with its density.
TEST(StartupLog, ScaleFactorsAreJudgedByTheirProduct)
{
    const std::string Bounds = ", and a scale factor is a number from 0.001 to 1000000";
    struct {
        const char* All;
        const char* Screens;
        const char* Product; // null where the window can be scaled
    } Cases[] = {
        { "1000000", "1000000", "1e+12" },
        { "0.001", "0.5", "0.0005" },
        { "2", "HDMI-1=1;eDP-1=1000000", "2e+06" },
        { "1000", "1000", nullptr },
        { "0.1", "0.01", nullptr },
        { "1000000", "", nullptr },
        { nullptr, "1000000", nullptr },
        { "1000000", "1;", nullptr },
    };
    for (const auto& C : Cases) {
        const std::string Expected = C.Product ? std::string("jettora: cannot scale the window by QT_SCALE_FACTOR=")
                + C.All + " and QT_SCREEN_SCALE_FACTORS=" + C.Screens + ": together they scale it by " + C.Product
                + Bounds
                                               : "";
        EXPECT_EQ(TStartupLog::ScaleProductFault(C.All, C.Screens), Expected) << (C.All ? C.All : "-") << " " << C.Screens;
    }
    EXPECT_EQ(TStartupLog::ScreenScaleFault("HDMI-1", 3e6, "QT_SCALE_FACTOR=1000000"),
        "jettora: cannot scale the window by QT_SCALE_FACTOR=1000000: with the density of the screen HDMI-1 Qt would "
        "scale it by 3e+06"
            + Bounds);
    EXPECT_EQ(TStartupLog::ScreenScaleFault("HDMI-1", 2e6, ""), "jettora: cannot scale the window: with the density of "
                                                                "the screen HDMI-1 Qt would scale it by 2e+06"
            + Bounds);
    EXPECT_EQ(TStartupLog::ScreenScaleFault("HDMI-1", 3, "QT_SCALE_FACTOR=1.5"), "");
}

// Qt ends the process right after it warns that the display went away; while
// it starts, that is a display that could not be had.
TEST(StartupLog, ADisplayLostWhileQtStartsIsOneLineThatNamesIt)
{
    const std::string Session = "; Jettora needs a graphical session";
    EXPECT_EQ(TStartupLog::LostLine("The Wayland connection broke. Did the Wayland compositor die?", "/run/w"),
        "jettora: cannot open the Wayland display /run/w: the compositor hung up" + Session);
    EXPECT_EQ(TStartupLog::LostLine("The Wayland connection experienced a fatal error: Socket operation on non-socket",
                  "handed over in WAYLAND_SOCKET=9"),
        "jettora: cannot open the Wayland display handed over in WAYLAND_SOCKET=9: Socket operation on non-socket"
            + Session);
}
