#include "RunLog.h"

#include "../StartupChecks.h"
#include "../StartupFailure.h"

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

QtMessageHandler Previous = nullptr;
std::mutex LostMutex;
bool LostSaid = false;

bool StartsWith(const std::string& Text, const char* Prefix)
{
    return Text.rfind(Prefix, 0) == 0;
}

std::string Env(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

void Take(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    const std::string Text = Message.toStdString();
    if (const std::string Line = TRunLog::CannotGoOnLine(Text); !Line.empty())
        TStartupFailure::Fail(Line);
    switch (Type == QtFatalMsg ? TRunLog::rmShown : TRunLog::Kind(Text)) {
    case TRunLog::rmHeldBack:
        return;
    case TRunLog::rmDisplayLost:
    {
        // Qt ends the process right after this warning, but its event thread
        // and the main thread can both see the break and both warn. The one
        // that comes second waits here until the line is out, as its own
        // exit would otherwise cut the first one short.
        std::lock_guard Lock(LostMutex);
        if (!std::exchange(LostSaid, true)) {
            const std::string Line = TRunLog::DisplayLostLine(Text, Env("WAYLAND_DISPLAY"), Env("DISPLAY"));
            std::fprintf(stderr, "%s\n", Line.c_str());
            std::fflush(stderr);
        }
        return;
    }
    case TRunLog::rmShown:
        break;
    }
    if (Previous)
        Previous(Type, Context, Message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
}

} // namespace

void TRunLog::Install()
{
    static const bool Installed = [] {
        Previous = qInstallMessageHandler(Take);
        return true;
    }();
    (void)Installed;
}

TRunLog::TKind TRunLog::Kind(const std::string& Text)
{
    // Qt 6.4's accessibility bridge does not reconnect when the accessibility
    // bus restarts, and then warns at every key press that it could not ask
    // the bus about the key; it hands the key on to the window all the same.
    if (StartsWith(Text, "QSpiApplication::keyEventError"))
        return rmHeldBack;
    if (StartsWith(Text, "The Wayland connection broke") || StartsWith(Text, "The Wayland connection experienced")
        || StartsWith(Text, "The X11 connection broke"))
        return rmDisplayLost;
    return rmShown;
}

std::string TRunLog::CannotGoOnLine(const std::string& Text)
{
    const std::string Thread = "QThread::start: Thread creation error (";
    if (const auto At = Text.find(Thread); At != std::string::npos) {
        std::string Reason = Text.substr(At + Thread.size());
        Reason = Reason.substr(0, Reason.rfind(')'));
        return TStartupFailure::Line("cannot go on: Qt could not make a thread (" + Reason
            + "); too few processes (ulimit -u) or too little address space (ulimit -v)");
    }
    if (StartsWith(Text, "Loading shell integration failed.")) {
        const std::string Asked = Env("QT_WAYLAND_SHELL_INTEGRATION");
        return TStartupFailure::Line("cannot show a window: Qt's Wayland plugin has no shell integration "
            + (Asked.empty() ? std::string("that this compositor offers")
                             : "\"" + Asked + "\" (QT_WAYLAND_SHELL_INTEGRATION) that this compositor offers"));
    }
    if (Text.find("only supports QWindow with surfaceType == VulkanSurface") != std::string::npos)
        return TStartupFailure::Line("cannot show a window: the Qt platform plugin \"" + Text.substr(0, Text.find(' '))
            + "\" draws only Vulkan surfaces");
    return {};
}

std::string TRunLog::DisplayLostLine(const std::string& Text, const std::string& WaylandDisplay,
    const std::string& XDisplay)
{
    if (Text.find("Too many open files") != std::string::npos)
        return TStartupChecks::OutOfDescriptorsLine(StartsWith(Text, "The X11")
                ? "the X display " + XDisplay
                : "the Wayland display " + (WaylandDisplay.empty() ? std::string("wayland-0") : WaylandDisplay));
    if (StartsWith(Text, "The X11"))
        return TStartupFailure::Line("lost the X display ") + (XDisplay.empty() ? std::string("(DISPLAY is not set)") : XDisplay)
            + "; did the X server die?";
    const std::string Display = TStartupFailure::Line("lost the Wayland display ") + (WaylandDisplay.empty() ? "wayland-0" : WaylandDisplay);
    const std::string Marker = "fatal error: ";
    if (const auto At = Text.find(Marker); At != std::string::npos)
        return Display + ": " + Text.substr(At + Marker.size());
    return Display + "; did the Wayland compositor die?";
}
