#include "../DesktopStartup.h"

#include "../../StartupDeadline.h"

// Windows has its one desktop, always there: no display is named that could
// be missing, or not answer.
struct TDesktopStartup::TState { };

void TDesktopStartup::CheckEnvironment(int, const char* const*) { }

std::unique_ptr<TStartupDeadline> TDesktopStartup::StartDeadline()
{
    return nullptr;
}

TDesktopStartup::TDesktopStartup(TStartupDeadline*) { }

TDesktopStartup::~TDesktopStartup() = default;

void TDesktopStartup::PlatformStarted() { }
