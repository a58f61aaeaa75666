#include "RunLog.h"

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

std::string TRunLog::DisplayLostLine(const std::string& Text, const std::string& WaylandDisplay,
    const std::string& XDisplay)
{
    if (StartsWith(Text, "The X11"))
        return "jettora: lost the X display " + (XDisplay.empty() ? std::string("(DISPLAY is not set)") : XDisplay)
            + "; did the X server die?";
    const std::string Display = "jettora: lost the Wayland display " + (WaylandDisplay.empty() ? "wayland-0" : WaylandDisplay);
    const std::string Marker = "fatal error: ";
    if (const auto At = Text.find(Marker); At != std::string::npos)
        return Display + ": " + Text.substr(At + Marker.size());
    return Display + "; did the Wayland compositor die?";
}
