#pragma once

#include <string>

// A start-up that cannot go on ends the process with one line of ours that
// names what failed, instead of a message of the window system's and an
// abort.
class TStartupFailure {
public:
    // What every line about a display that cannot be had ends with.
    static constexpr const char* NeedsASession = "Jettora needs a graphical session";

    // Ends the process with Line, once: whoever comes second, from any
    // thread, waits for the end.
    [[noreturn]] static void Fail(const std::string& Line);
    // The line for a display that cannot be had, for the reason given.
    static std::string NoSessionLine(const std::string& Reason);

    // The lines begin with the name the program was started by (the base
    // name of Argv0, without ".exe"), as a copy, a link or another program
    // of the layer is named; "jettora" until it is set.
    static void SetProgramName(const char* Argv0);
    static std::string ProgramName();
    // Text as a line of the program's: "jettora: Text".
    static std::string Line(const std::string& Text);
};
