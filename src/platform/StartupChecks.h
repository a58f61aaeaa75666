#pragma once

#include <string>

// What the start-up checks in the environment before the window system
// starts, where it would otherwise abort, crash in its first paint or wait
// for ever for a window it never shows. Each fault ends the process with
// one line that names the setting.
class TStartupChecks {
public:
    // Nothing names a display or a platform to open (X11 and Wayland):
    // neither the environment nor Qt's -platform or -display on the command
    // line.
    static void RequireDisplay(int Argc, const char* const* Argv);
    // QT_SCALE_FACTOR, or an entry of QT_SCREEN_SCALE_FACTORS, is no factor
    // the window can be laid out at, alone or multiplied together.
    static void RequireScaleFactors();
    // The same for the scale the window system settled on for a screen,
    // the screen's density with it.
    static void RequireScreenScale(const std::string& Screen, double Factor);

    // The screen, as large as Qt lays the window out on it (in logical
    // pixels, at LogicalDpi), holds the window's layout: at least an eighth
    // of it each way, and the smallest of its text no taller than the screen.
    static void RequireScreenRoom(const std::string& Screen, int Width, int Height, double LogicalDpi);
    static std::string ScreenRoomFault(
        const std::string& Screen, int Width, int Height, double LogicalDpi, const std::string& Settings);

    // The line for too few free file descriptors for Qt to reach the first
    // window, on Wayland or X11; empty where Free is enough, or -1 (no
    // limit).
    static std::string DescriptorFault(int Free, bool Wayland);
    static int DescriptorsNeeded(bool Wayland);
    // The line for a display connection that broke since the process had no
    // descriptor left; What names the connection.
    static std::string OutOfDescriptorsLine(const std::string& What);

    // The line for a scale variable Name set to Value; empty when Qt can
    // scale by it.
    static std::string ScaleFactorFault(const std::string& Name, const std::string& Value);
    // The line for factors that Qt can take one by one but not multiplied
    // together; empty when it can. Either may be null, for not set.
    static std::string ScaleProductFault(const char* ScaleFactor, const char* ScreenScaleFactors);
    // The line for a screen that Qt would scale by Scale, under the scale
    // variables Settings names; empty when it can.
    static std::string ScreenScaleFault(const std::string& Screen, double Scale, const std::string& Settings);
};
