#include "StartupLog.h"

#include "WaylandBuffers.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

const char* const NeedsASession = "Jettora needs a graphical session";

[[noreturn]] void ExitWith(const std::string& Line)
{
    std::fprintf(stderr, "%s\n", Line.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

bool Set(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value && *Value;
}

std::vector<TStartupLog::TMessage> Held;
QtMessageHandler Previous = nullptr;

void Hold(QtMsgType Type, const QMessageLogContext&, const QString& Text)
{
    Held.push_back({ Type == QtFatalMsg, Type == QtDebugMsg, Text.toStdString() });
    if (Type == QtFatalMsg) {
        const char* Wayland = std::getenv("WAYLAND_DISPLAY");
        ExitWith(TStartupLog::FailureLine(Held, Wayland ? Wayland : ""));
    }
}

std::string FirstLine(const std::string& Text)
{
    std::string Line = Text.substr(0, Text.find('\n'));
    while (!Line.empty() && (Line.back() == ' ' || Line.back() == '\r'))
        Line.pop_back();
    return Line;
}

// The text after Marker's first place in Text, if it is there.
std::optional<std::string> After(const std::string& Text, std::string_view Marker)
{
    const std::size_t At = Text.find(Marker);
    if (At == std::string::npos)
        return std::nullopt;
    return Text.substr(At + Marker.size());
}

std::string UpToQuote(const std::string& Text)
{
    return Text.substr(0, Text.find('"'));
}

} // namespace

void TStartupLog::RequireDisplay()
{
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM"))
        ExitWith(std::string("jettora: cannot open a display; ") + NeedsASession + " (DISPLAY is not set)");
}

TStartupLog::TStartupLog()
{
    Held.clear();
    Previous = qInstallMessageHandler(Hold);
}

TStartupLog::~TStartupLog()
{
    qInstallMessageHandler(Previous);
    for (const TMessage& Message : Held)
        if (WorthShowing(Message))
            std::fprintf(stderr, "%s\n", Message.Text.c_str());
    Held.clear();
}

// Qt 6 tries each platform it is asked for in turn; what each attempt said
// comes before the line that gives that platform up, and the fatal message
// at the end lists the platforms there are.
std::string TStartupLog::FailureLine(const std::vector<TMessage>& Messages, const std::string& WaylandDisplay)
{
    std::string Fatal;
    for (const TMessage& Message : Messages)
        if (Message.Fatal)
            Fatal = Message.Text;
    std::string Installed;
    if (auto List = After(Fatal, "Available platform plugins are: ")) {
        *List = FirstLine(*List);
        while (!List->empty() && (List->back() == '.' || List->back() == ' '))
            List->pop_back();
        Installed = " (there are: " + *List + ")";
    }

    std::vector<std::string> Reasons;
    bool DisplayFailed = false;
    std::string Display; // what the attempt under way said of its display
    std::string Other;   // else the last thing it said
    for (const TMessage& Message : Messages) {
        if (Message.Fatal || Message.Debug)
            continue;
        if (auto Name = After(Message.Text, "Could not find the Qt platform plugin \"")) {
            Reasons.push_back("cannot load the Qt platform plugin \"" + UpToQuote(*Name)
                + "\": no such plugin is installed" + Installed);
        } else if (auto XDisplay = After(Message.Text, "could not connect to display")) {
            *XDisplay = FirstLine(*XDisplay);
            XDisplay->erase(0, XDisplay->find_first_not_of(' '));
            Display = XDisplay->empty() ? "cannot open an X display (DISPLAY is not set)" : "cannot open the X display " + *XDisplay;
        } else if (After(Message.Text, "Failed to create wl_display")) {
            Display = "cannot open the Wayland display " + (WaylandDisplay.empty() ? "wayland-0" : WaylandDisplay);
        } else if (auto Plugin = After(Message.Text, "Could not load the Qt platform plugin \"");
                   Plugin && After(*Plugin, "even though it was found")) {
            if (!Display.empty())
                Reasons.push_back(Display);
            else
                Reasons.push_back("the Qt platform plugin \"" + UpToQuote(*Plugin) + "\" could not start"
                    + (Other.empty() ? "" : ": " + Other));
            DisplayFailed = DisplayFailed || !Display.empty();
            Display.clear();
            Other.clear();
        } else {
            Other = FirstLine(Message.Text);
        }
    }
    if (Reasons.empty())
        return "jettora: Qt cannot start: " + FirstLine(Fatal);

    std::string Line = "jettora: ";
    for (std::size_t I = 0; I < Reasons.size(); ++I)
        Line += (I ? "; " : "") + Reasons[I];
    if (DisplayFailed)
        Line += std::string("; ") + NeedsASession;
    return Line;
}

bool TStartupLog::WorthShowing(const TMessage& Message)
{
    // Qt falls back to a private directory of its own, and the program
    // keeps nothing there: nothing for the user to fix.
    return !Message.Debug && Message.Text.rfind("QStandardPaths: XDG_RUNTIME_DIR not set", 0) != 0
        && !TWaylandBuffers::OwnWarning(Message.Text);
}
