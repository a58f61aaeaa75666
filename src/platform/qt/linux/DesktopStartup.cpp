#include "../DesktopStartup.h"

#include "../../StartupChecks.h"
#include "../../StartupDeadline.h"
#include "../../StartupFailure.h"
#include "../StartupHold.h"
#include "LinuxStartup.h"
#include "WaylandBuffers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <cstdlib>

struct TDesktopStartup::TState {
    TStartupDeadline* Deadline = nullptr;
    TWaylandBuffers Buffers;
};

void TDesktopStartup::CheckEnvironment(int Argc, const char* const* Argv)
{
    TStartupChecks::RequireDisplay(Argc, Argv);
}

std::unique_ptr<TStartupDeadline> TDesktopStartup::StartDeadline()
{
    return std::make_unique<TStartupDeadline>(
        TStartupDeadline::Allowed(std::getenv("JETTORA_STARTUP_TIMEOUT")), TStartupFailure::Fail);
}

// What Qt says of the compositor names it as the start-up found it. The
// compositor is asked before the buffers are named: whether they are
// depends on what it answered.
TDesktopStartup::TDesktopStartup(TStartupDeadline* Deadline)
{
    if (TLinuxStartup::TriesWayland(std::getenv))
        TStartupHold::SetWaylandName(TLinuxStartup::WaylandName(std::getenv));
    TLinuxStartup::CheckCompositor(*Deadline);
    State_ = std::make_unique<TState>();
    State_->Deadline = Deadline;
}

TDesktopStartup::~TDesktopStartup() = default;

void TDesktopStartup::PlatformStarted()
{
    State_->Buffers.PickIntegrationNow();
    State_->Deadline->SetWaitingOn(
        TLinuxStartup::WaitingOn(std::getenv, QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))));
    for (const QScreen* Screen : QGuiApplication::screens())
        TStartupChecks::RequireScreenScale(Screen->name().toStdString(), Screen->devicePixelRatio());
    TLinuxStartup::FitThreadsToDescriptors();
}
