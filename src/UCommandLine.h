#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks of the program before it opens a display: its
// own options answered (--help, --version), Qt's left for Qt, anything else
// refused, and the environment it cannot start with refused too.
struct TCommandLineAnswer {
    // Unset where the program goes on to start its window.
    std::optional<int> ExitStatus;
    std::string Out;
    std::string Err;
};

// Args without the program's name; StartupTimeout is JETTORA_STARTUP_TIMEOUT,
// null where it is not set.
TCommandLineAnswer ReadCommandLine(const std::vector<std::string>& Args, const char* StartupTimeout);

// Reads the process's command line and environment, writes the answer's
// text to standard output and standard error, and gives the status to exit
// with, or none for the window to start.
std::optional<int> AnswerCommandLine(int Argc, const char* const* Argv);
