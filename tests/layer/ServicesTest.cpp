/*
 * Checks three services that go through the widgetset: opening addresses, reading resources and
 * resolving colours. Each test makes its own fake widgetset, then calls the free functions and
 * looks at their results or at what the fake recorded.
 */
#include "FakeWidgetSet.h"
#include "platform/Colors.h"
#include "platform/Resources.h"
#include "platform/Shell.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(ShellOpen, TheAddressReachesTheDesktopWholeAndAnEmptyOneNothing)
{
    TFakeWidgetSet Widgets;
    ShellOpen("");
    ShellOpen("https://example.org/a b?x='1'&y=\"2\"");
    EXPECT_EQ(Widgets.Shell.Opened, std::vector<std::string> { "https://example.org/a b?x='1'&y=\"2\"" });

    std::vector<std::string> Instead;
    SetUrlOpener([&](const std::string& Url) {
        Instead.push_back(Url);
        return true;
    });
    ShellOpen("https://example.org/");
    // Takes the opener away again; it holds a reference to Instead, which ends with this test.
    SetUrlOpener({});
    EXPECT_EQ(Instead, std::vector<std::string> { "https://example.org/" });
    EXPECT_EQ(Widgets.Shell.Opened.size(), 1u) << "a test's opener stands in for the desktop";
}

TEST(Resources, OnlyPlainNamesAreLookedUpAndAMissingOneIsNamed)
{
    TFakeWidgetSet Widgets;
    Widgets.Resources.Files["UMainForm.dfm"] = "object Form1: TForm1\nend\n";
    EXPECT_EQ(ResourceText("UMainForm.dfm"), "object Form1: TForm1\nend\n");
    for (const char* Name : { "", "../UMainForm.dfm", "sub/UMainForm.dfm" })
        EXPECT_FALSE(ResourceBytes(Name)) << Name;
    // Four names were tried but one was asked for: the empty name and those with a path are turned
    // down before the widgetset hears of them.
    EXPECT_EQ(Widgets.Resources.Asked, std::vector<std::string> { "UMainForm.dfm" });
    try {
        ResourceText("fountain.jpg");
        ADD_FAILURE() << "a missing resource was read";
    } catch (const std::runtime_error& Error) {
        EXPECT_NE(std::string(Error.what()).find("fountain.jpg"), std::string::npos) << Error.what();
    }
}

// Fixed colours are stored blue-green-red and drawn as 0xRRGGBB; system
// colours come from the desktop, or the light scheme with none to ask.
TEST(Colors, SystemColoursComeFromTheWidgetsetAndFixedOnesAreTurnedRound)
{
    // No widgetset exists yet, so these two are the light scheme's values.
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xEFEFEFu);
    EXPECT_EQ(ColorToRGB(clWindowText), 0x000000u);
    TFakeWidgetSet Widgets;
    Widgets.Graphics.SystemRGB = 0x202428;
    EXPECT_EQ(ColorToRGB(clBtnFace), 0x202428u);
    // Stored as 0x563412, so red and blue change places on the way out.
    EXPECT_EQ(ColorToRGB(RGB(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(ColorToRGB(clRed), 0xFF0000u);
}
