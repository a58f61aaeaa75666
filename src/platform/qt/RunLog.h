#pragma once

#include <string>

// What Qt says once the application has started. Two known warnings leave
// the user nothing to do and are held back; a display connection that breaks
// ends the process, from whichever thread sees it first, with one line of
// ours in the style of the start-up failures, instead of Qt's warning once
// for each thread that saw it.
class TRunLog {
public:
    enum TKind { rmShown, rmHeldBack, rmDisplayLost };

    // Takes Qt's messages from here on, for the rest of the process.
    static void Install();

    static TKind Kind(const std::string& Text);
    // The line for a message after which the program cannot go on, though Qt
    // would: a thread Qt could not make (it then waits for ever on the work
    // it gave that thread), a platform that can make no window the user
    // sees. Empty for any other message.
    static std::string CannotGoOnLine(const std::string& Text);
    // The line for a display connection that broke, from Qt's warning and
    // the environment's WAYLAND_DISPLAY and DISPLAY, which the warning does
    // not name.
    static std::string DisplayLostLine(const std::string& Text, const std::string& WaylandDisplay,
        const std::string& XDisplay);
};
