#pragma once

#include <string>

// Holds what Qt says while it starts. A message that ends the start-up (Qt's
// fatal one, or a display that went away on the way) ends the process with
// one line of ours that names what failed, instead of Qt's message and an
// abort; a start-up that succeeds shows what was held and worth showing.
class TStartupHold {
public:
    // Holds Qt's messages from here on.
    TStartupHold();
    // Stops holding, and shows what was held and worth showing.
    ~TStartupHold();
    TStartupHold(const TStartupHold&) = delete;
    TStartupHold& operator=(const TStartupHold&) = delete;

    // Qt's application is made: what Qt itself would show in a box of its
    // own has been said, and the program's own boxes may show again.
    void QtStarted();

    // The Wayland display as the lines name it, where the start-up knows
    // more of it than WAYLAND_DISPLAY says.
    static void SetWaylandName(const std::string& Name);
    // The line for a platform that found no screen, from what was held.
    static std::string NoScreenLine(const std::string& Platform);
};
