#include "../DesktopStartup.h"

#include "../../StartupChecks.h"
#include "../../StartupDeadline.h"
#include "../../StartupFailure.h"
#include "../StartupHold.h"
#include "DisplayProbe.h"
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
    const bool Wayland = TLinuxStartup::TriesWayland(std::getenv);
    if (Wayland)
        TStartupHold::SetWaylandName(TLinuxStartup::WaylandName(std::getenv));
    TLinuxStartup::RequireDescriptors();
    TLinuxStartup::CheckCompositor(*Deadline);
    State_ = std::make_unique<TState>();
    State_->Deadline = Deadline;
    State_->Deadline->SetProbe(Wayland ? TDisplayProbe::ForWayland(std::getenv) : TDisplayProbe::ForX(std::getenv));
}

TDesktopStartup::~TDesktopStartup() = default;

// Qt may have gone on from Wayland to X11, or started on a platform that is
// neither: the watch asks what Qt settled on, or counts plain time.
void TDesktopStartup::PlatformStarted()
{
    State_->Buffers.PickIntegrationNow();
    const QString Platform = QGuiApplication::platformName();
    const bool Wayland = Platform.startsWith(QStringLiteral("wayland"));
    std::unique_ptr<TStartupDeadline::TProbe> Probe = Wayland ? TDisplayProbe::ForWayland(std::getenv)
        : Platform == QStringLiteral("xcb")                   ? TDisplayProbe::ForX(std::getenv)
                                                              : nullptr;
    State_->Deadline->SetWaitingOn(Probe ? TLinuxStartup::WaitingOn(std::getenv, Wayland) : std::string());
    if (Wayland != TLinuxStartup::TriesWayland(std::getenv) || !Probe)
        State_->Deadline->SetProbe(std::move(Probe));
    // Qt would abort at the first window, after the messages that say why.
    if (QGuiApplication::screens().isEmpty())
        TStartupFailure::Fail(TStartupHold::NoScreenLine(Platform.toStdString()));
    for (const QScreen* Screen : QGuiApplication::screens()) {
        const std::string Name = Screen->name().toStdString();
        TStartupChecks::RequireScreenScale(Name, Screen->devicePixelRatio());
        TStartupChecks::RequireScreenRoom(Name, Screen->size().width(), Screen->size().height(), Screen->logicalDotsPerInchY());
    }
    TLinuxStartup::FitThreadsToDescriptors();
}
