/*
 * Builds the line a failed start-up ends with, and ends the process with status 1. SetProgramName
 * cuts Argv0 down to the prefix that Line puts before a text; NoSessionLine goes through Line,
 * while Fail reports its text as given.
 */
#include "StartupFailure.h"

#include "ErrorReport.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace {
std::string Name = "jettora";
}

void TStartupFailure::Fail(const std::string& Line)
{
    static std::mutex Once;
    Once.lock(); // for good: the process ends here
    ReportError(Line);
    std::_Exit(1);
}

std::string TStartupFailure::NoSessionLine(const std::string& Reason)
{
    return Line(Reason + "; " + NeedsASession);
}

// Set once, at the start, before any thread that could give a line.
void TStartupFailure::SetProgramName(const char* Argv0)
{
    if (!Argv0)
        return;
    std::string_view Base(Argv0);
    if (const auto Slash = Base.find_last_of("/\\"); Slash != std::string_view::npos)
        Base.remove_prefix(Slash + 1);
    // Longer than four, so that a file named just ".exe" keeps its name; "bin/Foo.EXE" becomes
    // "Foo".
    if (Base.size() > 4) {
        std::string Suffix(Base.substr(Base.size() - 4));
        for (char& C : Suffix)
            C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
        if (Suffix == ".exe")
            Base.remove_suffix(4);
    }
    // A path that ends in a slash leaves nothing, and the earlier name stands.
    if (!Base.empty())
        Name = Base;
}

std::string TStartupFailure::ProgramName()
{
    return Name;
}

std::string TStartupFailure::Line(const std::string& Text)
{
    return Name + ": " + Text;
}
