#include "StartupMessages.h"

#include "../StartupChecks.h"
#include "../StartupFailure.h"

#include <QtGlobal>
#ifndef Q_OS_WIN
#include "linux/WaylandBuffers.h"
#endif
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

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

std::string TStartupMessages::LostLine(const std::string& Text, const std::string& WaylandDisplay)
{
    if (Text.rfind("The X11", 0) == 0) {
        const char* X = std::getenv("DISPLAY");
        return TStartupFailure::NoSessionLine("cannot open the X display " + std::string(X ? X : "") + ": the X server hung up");
    }
    const std::string Display = "the Wayland display " + (WaylandDisplay.empty() ? "wayland-0" : WaylandDisplay);
    if (Text.find("Too many open files") != std::string::npos)
        return TStartupChecks::OutOfDescriptorsLine(Display);
    const std::string Name = "cannot open " + Display;
    if (auto Error = After(Text, "fatal error: "))
        return TStartupFailure::NoSessionLine(Name + ": " + FirstLine(*Error));
    return TStartupFailure::NoSessionLine(Name + ": the compositor hung up");
}

// Qt 6 tries each platform it is asked for in turn; what each attempt said
// comes before the line that gives that platform up, and the fatal message
// at the end lists the platforms there are.
std::string TStartupMessages::FailureLine(
    const std::vector<TMessage>& Messages, const std::string& WaylandDisplay, const TPluginFile& PluginFile)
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
    std::string Attempt; // what the attempt under way said of its display
    std::string Other;   // else the last thing it said
    for (const TMessage& Message : Messages) {
        if (Message.Fatal || Message.Debug)
            continue;
        if (auto Name = After(Message.Text, "Could not find the Qt platform plugin \"")) {
            const std::string Plugin = UpToQuote(*Name);
            const std::string File = PluginFile ? PluginFile(Plugin) : std::string();
            Reasons.push_back("cannot load the Qt platform plugin \"" + Plugin + "\": "
                + (File.empty() ? "no such plugin is installed" + Installed
                                : File + " is damaged (Qt cannot read it as a plugin)"));
        } else if (auto XDisplay = After(Message.Text, "could not connect to display")) {
            *XDisplay = FirstLine(*XDisplay);
            XDisplay->erase(0, XDisplay->find_first_not_of(' '));
            Attempt = XDisplay->empty() ? "cannot open an X display (DISPLAY is not set)" : "cannot open the X display " + *XDisplay;
        } else if (After(Message.Text, "Failed to create wl_display")) {
            Attempt = "cannot open the Wayland display " + (WaylandDisplay.empty() ? "wayland-0" : WaylandDisplay);
        } else if (auto Plugin = After(Message.Text, "Could not load the Qt platform plugin \"");
                   Plugin && After(*Plugin, "even though it was found")) {
            if (!Attempt.empty())
                Reasons.push_back(Attempt);
            else
                Reasons.push_back("the Qt platform plugin \"" + UpToQuote(*Plugin) + "\" could not start"
                    + (Other.empty() ? "" : ": " + Other));
            DisplayFailed = DisplayFailed || !Attempt.empty();
            Attempt.clear();
            Other.clear();
        } else {
            Other = FirstLine(Message.Text);
        }
    }
    if (Reasons.empty())
        return TStartupFailure::Line("Qt cannot start: " + FirstLine(Fatal));

    std::string Line = TStartupFailure::Line("");
    for (std::size_t I = 0; I < Reasons.size(); ++I)
        Line += (I ? "; " : "") + Reasons[I];
    if (DisplayFailed)
        Line += std::string("; ") + TStartupFailure::NeedsASession;
    return Line;
}

// Qt's platform plugin says why it found no screen before it says that it
// found none.
std::string TStartupMessages::NoScreenLine(const std::vector<TMessage>& Messages, const std::string& Platform)
{
    std::string Cause;
    for (const TMessage& Message : Messages)
        if (!Message.Debug && !Message.Fatal && Cause.empty())
            Cause = FirstLine(Message.Text);
    while (!Cause.empty() && Cause.back() == '.')
        Cause.pop_back();
    return TStartupFailure::Line("the Qt platform plugin \"" + Platform + "\" found no screen"
        + (Cause.empty() ? std::string() : ": " + Cause) + "; " + TStartupFailure::NeedsASession);
}

bool TStartupMessages::WorthShowing(const TMessage& Message)
{
    // Qt falls back to a private directory of its own, and the program
    // keeps nothing there: nothing for the user to fix. On Windows, a
    // process that Windows (or Wine, for every process) has already made
    // aware of each monitor's density cannot be made so again, and Qt says
    // so; the window scales all the same. Wine has no scaling of a window's
    // frame of its own, and Qt says so for each window it makes.
    auto Starts = [&Message](const char* Prefix) { return Message.Text.rfind(Prefix, 0) == 0; };
    // libwayland names a socket path too long to reach; Qt says it cannot
    // reach the display, and goes on to X11.
    bool Shown = !Message.Debug && !Starts("QStandardPaths: XDG_RUNTIME_DIR not set")
        && !(Starts("libwayland: error: socket path") && Message.Text.find("exceeds") != std::string::npos)
        && !Starts("SetProcessDpiAwarenessContext(") && !Starts("EnableNonClientDpiScaling()");
#ifndef Q_OS_WIN
    Shown = Shown && !TWaylandBuffers::OwnWarning(Message.Text);
#endif
    return Shown;
}

