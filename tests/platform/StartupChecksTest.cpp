#include "platform/StartupChecks.h"

#include <gtest/gtest.h>
#include <string>

// A scale factor Qt cannot lay the window out at makes it crash (a negative
// one) or wait forever for a window it never shows (zero, not a number,
// infinite, too small or too large); every factor that shows it is kept.
TEST(StartupChecks, AScaleFactorTheWindowCannotTakeIsNamedInTheFailureLine)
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
        EXPECT_EQ(TStartupChecks::ScaleFactorFault(C.Name, C.Value), Expected) << C.Name << "=" << C.Value;
    }
}

// Factors that Qt takes one by one can still be out of range multiplied
// together, for every screen or for the screen Qt settled on with its density.
TEST(StartupChecks, ScaleFactorsAreJudgedByTheirProduct)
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
        EXPECT_EQ(TStartupChecks::ScaleProductFault(C.All, C.Screens), Expected) << (C.All ? C.All : "-") << " " << C.Screens;
    }
    EXPECT_EQ(TStartupChecks::ScreenScaleFault("HDMI-1", 3e6, "QT_SCALE_FACTOR=1000000"),
        "jettora: cannot scale the window by QT_SCALE_FACTOR=1000000: with the density of the screen HDMI-1 Qt would "
        "scale it by 3e+06"
            + Bounds);
    EXPECT_EQ(TStartupChecks::ScreenScaleFault("HDMI-1", 2e6, ""), "jettora: cannot scale the window: with the density of "
                                                                "the screen HDMI-1 Qt would scale it by 2e+06"
            + Bounds);
    EXPECT_EQ(TStartupChecks::ScreenScaleFault("HDMI-1", 3, "QT_SCALE_FACTOR=1.5"), "");
}

// A screen that holds the layout at all (640x480, or 1920x1080 at a scale
// of 2) passes; one a factor or a density shrinks to a few logical pixels,
// or at whose density a letter is taller than the screen, is named.
TEST(StartupChecks, AScreenTooSmallForTheLayoutIsNamed)
{
    struct {
        int Width, Height;
        double Dpi;
        const char* Settings;
        const char* Expected; // empty where the window fits
    } Cases[] = {
        { 640, 480, 96, "", "" },
        { 960, 540, 96, "QT_SCALE_FACTOR=2", "" },
        { 123, 82, 96, "", "" },
        { 122, 600, 96, "", "jettora: cannot lay out the window: the screen \"S\" is 122x600 logical pixels, less than an eighth of the window's 982x652" },
        { 1, 1, 96, "QT_SCALE_FACTOR=1000", "jettora: cannot lay out the window by QT_SCALE_FACTOR=1000: the screen \"S\" is 1x1 logical pixels, less than an eighth of the window's 982x652" },
        { 1280, 1024, 100000, "QT_FONT_DPI=100000", "jettora: cannot lay out the window by QT_FONT_DPI=100000: at 100000 dpi its text is taller than the screen \"S\" (1280x1024 logical pixels)" },
        { 1280, 1024, 9000, "", "" },
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TStartupChecks::ScreenRoomFault("S", C.Width, C.Height, C.Dpi, C.Settings), C.Expected)
            << C.Width << "x" << C.Height << " at " << C.Dpi;
}

// Qt's threads take a descriptor each on the way to the window; too few
// free is one line before Qt starts.
TEST(StartupChecks, TooFewDescriptorsForAWaylandWindowAreNamed)
{
    for (const bool Wayland : { true, false }) {
        const int Needed = TStartupChecks::DescriptorsNeeded(Wayland);
        EXPECT_EQ(TStartupChecks::DescriptorFault(-1, Wayland), "");
        EXPECT_EQ(TStartupChecks::DescriptorFault(Needed, Wayland), "");
        EXPECT_EQ(TStartupChecks::DescriptorFault(Needed - 1, Wayland),
            "jettora: too few file descriptors: " + std::to_string(Needed - 1) + " free, and Qt needs "
                + std::to_string(Needed) + " to open a window on " + (Wayland ? "Wayland" : "X11")
                + "; raise the limit (ulimit -n)");
    }
    // A Wayland window needs more than an X11 one: more of Qt's threads.
    EXPECT_GT(TStartupChecks::DescriptorsNeeded(true), TStartupChecks::DescriptorsNeeded(false));
}
