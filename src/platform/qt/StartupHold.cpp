#include "StartupHold.h"

#include "RunLog.h"
#include "../StartupFailure.h"
#include "StartupMessages.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Qt's threads speak too: its Wayland plugin's event thread, the start-up's
// deadline.
std::mutex HeldMutex;
std::vector<TStartupMessages::TMessage> Held;
QtMessageHandler Previous = nullptr;
std::string WaylandName;

std::string WaylandDisplay()
{
    if (!WaylandName.empty())
        return WaylandName;
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    return Wayland ? Wayland : "";
}

void Hold(QtMsgType Type, const QMessageLogContext&, const QString& Text)
{
    std::lock_guard Lock(HeldMutex);
    Held.push_back({ Type == QtFatalMsg, Type == QtDebugMsg, Text.toStdString() });
    if (Type == QtFatalMsg)
        TStartupFailure::Fail(TStartupMessages::FailureLine(Held, WaylandDisplay()));
    // Qt ends the process right after this; what it held before is what
    // went wrong on the way there.
    if (TRunLog::Kind(Held.back().Text) == TRunLog::rmDisplayLost)
        TStartupFailure::Fail(TStartupMessages::LostLine(Held.back().Text, WaylandDisplay()));
}

} // namespace

void TStartupHold::SetWaylandName(const std::string& Name)
{
    std::lock_guard Lock(HeldMutex);
    WaylandName = Name;
}

TStartupHold::TStartupHold()
{
    std::lock_guard Lock(HeldMutex);
    Held.clear();
    Previous = qInstallMessageHandler(Hold);
}

TStartupHold::~TStartupHold()
{
    qInstallMessageHandler(Previous);
    std::lock_guard Lock(HeldMutex);
    for (const TStartupMessages::TMessage& Message : Held)
        if (TStartupMessages::WorthShowing(Message))
            std::fprintf(stderr, "%s\n", Message.Text.c_str());
    Held.clear();
}
