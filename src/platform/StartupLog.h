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
    // platform for Qt to open: neither the environment nor Qt's -platform
    // or -display on the command line.
    static void RequireDisplay(int Argc, const char* const* Argv);
    // Ends the process with one line when QT_SCALE_FACTOR, or an entry of
    // QT_SCREEN_SCALE_FACTORS, is no factor Qt can lay a window out at, alone
    // or multiplied together.
    static void RequireScaleFactors();
    // With the application object made and no window yet: the same for the
    // scale Qt settled on for each screen, the screen's density with it.
    static void RequireScreenScales();

    // Ends the process with Line, once: whoever comes second waits for the
    // end.
    [[noreturn]] static void Fail(const std::string& Line);
    // The line for a display that cannot be had, for the reason given.
    static std::string NoSessionLine(const std::string& Reason);
    // The Wayland display as the lines name it, where the start-up knows
    // more of it than WAYLAND_DISPLAY says.
    static void SetWaylandName(const std::string& Name);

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
    // The line for factors that Qt can take one by one but not multiplied
    // together; empty when it can. Either may be null, for not set.
    static std::string ScaleProductFault(const char* ScaleFactor, const char* ScreenScaleFactors);
    // The line for a screen that Qt would scale by Scale; empty when it can.
    static std::string ScreenScaleFault(const std::string& Screen, double Scale, const std::string& Settings);
    // The line for a display that went away while Qt started on it.
    static std::string LostLine(const std::string& Text, const std::string& WaylandDisplay);
};
