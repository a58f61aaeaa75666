#pragma once

#include <string>
#include <vector>

// What Qt says while the application starts. A start-up that cannot go on
// ends the process with one line of ours that names what failed, instead of
// Qt's fatal message and abort; a start-up that succeeds shows Qt's warnings
// afterwards, but for one about nothing the user has to fix.
class TStartupLog {
public:
    struct TMessage {
        bool Fatal = false;
        bool Debug = false;
        std::string Text;
    };

    // Ends the process with one line when nothing names a display or a
    // platform for Qt to open.
    static void RequireDisplay();
    // Ends the process with one line when QT_SCALE_FACTOR, or an entry of
    // QT_SCREEN_SCALE_FACTORS, is no factor Qt can lay a window out at.
    static void RequireScaleFactors();

    // Holds Qt's messages from here on.
    TStartupLog();
    // Stops holding, and shows what was held and worth showing.
    ~TStartupLog();
    TStartupLog(const TStartupLog&) = delete;
    TStartupLog& operator=(const TStartupLog&) = delete;

    // The line for a start-up that failed, from the messages Qt gave up to
    // and including its fatal one. WaylandDisplay is the environment's
    // WAYLAND_DISPLAY, which Qt's own message does not name.
    static std::string FailureLine(const std::vector<TMessage>& Messages, const std::string& WaylandDisplay);
    static bool WorthShowing(const TMessage& Message);
    // The line for a scale variable Name set to Value; empty when Qt can
    // scale by it.
    static std::string ScaleFactorFault(const std::string& Name, const std::string& Value);
};
