/*
 * Sends an address to the installed opener if there is one, else to the desktop; with neither,
 * nothing happens.
 */
#include "Shell.h"

#include "WSShell.h"

namespace {

TUrlOpener& Opener()
{
    static TUrlOpener Current;
    return Current;
}

} // namespace

void ShellOpen(const std::string& Url)
{
    if (Url.empty())
        return;
    if (Opener())
        Opener()(Url);
    else if (TWSShell* Desktop = TWSShell::Current())
        Desktop->OpenUrl(Url);
}

void SetUrlOpener(TUrlOpener Value)
{
    Opener() = std::move(Value);
}
