#include "StartupHold.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// What Qt says while it starts waits until it has started, and then only
// what leaves the user something to fix is shown.
TEST(StartupHold, QtsWarningsWaitUntilItHasStartedAndThoseAboutNothingToFixAreNotShown)
{
    EXPECT_EXIT(
        {
            {
                TStartupHold Held;
                qWarning("qt.qpa.xcb: QXcbConnection: XCB error: 3");
                qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
                qDebug("a debug line");
                std::fprintf(stderr, "started\n");
            }
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^started\nqt.qpa.xcb: QXcbConnection: XCB error: 3\n$");
}

// A start-up that Qt gives up, or whose display goes away on the way, ends
// with status 1 and one line of ours in place of Qt's messages and abort.
TEST(StartupHold, AStartUpThatQtGivesUpEndsWithOneLineThatNamesWhatFailed)
{
    EXPECT_EXIT(
        {
            TStartupHold Held;
            qWarning("could not connect to display :58");
            qWarning(R"(Could not load the Qt platform plugin "xcb" in "" even though it was found.)");
            qFatal("This application failed to start because no Qt platform plugin could be initialized.\n\n"
                   "Available platform plugins are: offscreen, xcb.");
        },
        testing::ExitedWithCode(1), "^jettora: cannot open the X display :58; Jettora needs a graphical session\n$");
    EXPECT_EXIT(
        {
            TStartupHold Held;
            TStartupHold::SetWaylandName("/run/user/1000/wayland-0");
            qWarning("The Wayland connection broke. Did the Wayland compositor die?");
            std::_Exit(0);
        },
        testing::ExitedWithCode(1),
        "^jettora: cannot open the Wayland display /run/user/1000/wayland-0: the compositor hung up; Jettora needs a "
        "graphical session\n$");
}

// Qt says it cannot find a plugin whose file it cannot read as one: where
// Qt looks for that plugin's file and finds it, the line names the file as
// damaged.
TEST(StartupHold, APluginFileQtCannotReadIsNamedAsDamaged)
{
    const std::filesystem::path Folder = std::filesystem::path(testing::TempDir()) / "jettora-damaged-plugin";
    std::filesystem::create_directories(Folder);
    std::ofstream(Folder / "libqbroken.so") << "cut short";
    EXPECT_EXIT(
        {
            setenv("QT_QPA_PLATFORM_PLUGIN_PATH", Folder.c_str(), 1);
            TStartupHold Held;
            qWarning(R"(Could not find the Qt platform plugin "broken" in "%s")", Folder.c_str());
            qWarning(R"(Could not find the Qt platform plugin "absent" in "%s")", Folder.c_str());
            qFatal("This application failed to start because no Qt platform plugin could be initialized.");
        },
        testing::ExitedWithCode(1),
        "^jettora: cannot load the Qt platform plugin \"broken\": " + (Folder / "libqbroken.so").string()
            + " is damaged \\(Qt cannot read it as a plugin\\); cannot load the Qt platform plugin \"absent\": no such "
              "plugin is installed\n$");
    std::filesystem::remove_all(Folder);
}
