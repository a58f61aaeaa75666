#include "StartupLog.h"

#include "ErrorReport.h"
#include "RunLog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QtGlobal>
#ifndef Q_OS_WIN
#include "WaylandBuffers.h"
#endif
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

const char* const NeedsASession = "Jettora needs a graphical session";

[[noreturn]] void ExitWith(const std::string& Line)
{
    TStartupLog::Fail(Line);
}

bool Set(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value && *Value;
}

// Qt's threads speak too: its Wayland plugin's event thread, the start-up's
// deadline.
std::mutex HeldMutex;
std::vector<TStartupLog::TMessage> Held;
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
        ExitWith(TStartupLog::FailureLine(Held, WaylandDisplay()));
    // Qt ends the process right after this; what it held before is what
    // went wrong on the way there.
    if (TRunLog::Kind(Held.back().Text) == TRunLog::rmDisplayLost)
        ExitWith(TStartupLog::LostLine(Held.back().Text, WaylandDisplay()));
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

// Qt takes any positive factor, and a negative one too, where it crashes in
// its first paint. Measured on Xvfb with the program's window, 982 pixels
// wide, at screens from 640x480 to 3840x2160: Qt shows the window at 0.00051,
// where that width comes to half a device pixel and is rounded up to one, and
// never at 0.000505 or below; nor above about 2.2 million, where the width in
// device pixels no longer fits an int. Qt then waits for ever for a window it
// never shows. The bounds keep a factor of two inside those edges, for a
// window half or twice as wide.
constexpr double SmallestScale = 0.001;
constexpr double LargestScale = 1e6;

std::string_view Trimmed(std::string_view Text)
{
    const auto First = Text.find_first_not_of(" \t");
    if (First == std::string_view::npos)
        return {};
    return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

const char* const Bounds = "a scale factor is a number from 0.001 to 1000000";

bool InRange(double Scale)
{
    return Scale >= SmallestScale && Scale <= LargestScale;
}

// Qt reads the factors as C-locale numbers; text that is none Qt ignores,
// which would leave the user's setting silently without effect.
std::optional<double> ParsedScale(std::string_view Text)
{
    Text = Trimmed(Text);
    if (!Text.empty() && Text.front() == '+')
        Text.remove_prefix(1);
    double Value = 0;
    const char* End = Text.data() + Text.size();
    const auto [Stop, Error] = std::from_chars(Text.data(), End, Value);
    if (Text.empty() || Error != std::errc() || Stop != End || !std::isfinite(Value))
        return std::nullopt;
    return Value;
}

bool UsableScale(std::string_view Text)
{
    const std::optional<double> Value = ParsedScale(Text);
    return Value && InRange(*Value);
}

// QT_SCREEN_SCALE_FACTORS is a list split at ';' of factors, one for each
// screen in turn, or of NAME=FACTOR for the screen of that name. An empty
// entry is one the user has cleared. Visit gets each factor's text, until
// it answers false; the answer is whether it never did.
template <class TVisit>
bool EachScreenFactor(std::string_view List, TVisit Visit)
{
    while (!List.empty()) {
        std::string_view Entry = List.substr(0, List.find(';'));
        List.remove_prefix(std::min(List.size(), Entry.size() + 1));
        if (const auto Equals = Entry.rfind('='); Equals != std::string_view::npos)
            Entry.remove_prefix(Equals + 1);
        else if (Trimmed(Entry).empty())
            continue;
        if (!Visit(Entry))
            return false;
    }
    return true;
}

} // namespace

void TStartupLog::RequireDisplay(int Argc, const char* const* Argv)
{
    for (int I = 1; I + 1 < Argc; ++I) {
        const std::string_view Arg(Argv[I]);
        for (const std::string_view Option : { "-platform", "-display" })
            if (Arg == Option || (Arg.starts_with("--") && Arg.substr(1) == Option))
                return;
    }
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM"))
        ExitWith(std::string("jettora: cannot open a display; ") + NeedsASession + " (DISPLAY is not set)");
}

void TStartupLog::RequireScaleFactors()
{
    for (const char* Name : { "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS" })
        if (const char* Value = std::getenv(Name))
            if (std::string Line = ScaleFactorFault(Name, Value); !Line.empty())
                ExitWith(Line);
    if (std::string Line = ScaleProductFault(std::getenv("QT_SCALE_FACTOR"), std::getenv("QT_SCREEN_SCALE_FACTORS"));
        !Line.empty())
        ExitWith(Line);
}

void TStartupLog::RequireScreenScales()
{
    std::string Settings;
    for (const char* Name : { "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS" })
        if (const char* Value = std::getenv(Name); Value && *Value)
            Settings += (Settings.empty() ? "" : " and ") + std::string(Name) + "=" + Value;
    for (const QScreen* Screen : QGuiApplication::screens())
        if (std::string Line = ScreenScaleFault(Screen->name().toStdString(), Screen->devicePixelRatio(), Settings);
            !Line.empty())
            ExitWith(Line);
}

void TStartupLog::Fail(const std::string& Line)
{
    static std::mutex Once;
    Once.lock(); // for good: the process ends here
    ReportError(Line);
    std::_Exit(1);
}

std::string TStartupLog::NoSessionLine(const std::string& Reason)
{
    return "jettora: " + Reason + "; " + NeedsASession;
}

void TStartupLog::SetWaylandName(const std::string& Name)
{
    std::lock_guard Lock(HeldMutex);
    WaylandName = Name;
}

TStartupLog::TStartupLog()
{
    std::lock_guard Lock(HeldMutex);
    Held.clear();
    Previous = qInstallMessageHandler(Hold);
}

TStartupLog::~TStartupLog()
{
    qInstallMessageHandler(Previous);
    std::lock_guard Lock(HeldMutex);
    for (const TMessage& Message : Held)
        if (WorthShowing(Message))
            std::fprintf(stderr, "%s\n", Message.Text.c_str());
    Held.clear();
}

std::string TStartupLog::LostLine(const std::string& Text, const std::string& WaylandDisplay)
{
    if (Text.rfind("The X11", 0) == 0) {
        const char* X = std::getenv("DISPLAY");
        return NoSessionLine("cannot open the X display " + std::string(X ? X : "") + ": the X server hung up");
    }
    const std::string Name = "cannot open the Wayland display " + (WaylandDisplay.empty() ? "wayland-0" : WaylandDisplay);
    if (auto Error = After(Text, "fatal error: "))
        return NoSessionLine(Name + ": " + FirstLine(*Error));
    return NoSessionLine(Name + ": the compositor hung up");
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
    std::string Attempt; // what the attempt under way said of its display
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
    // keeps nothing there: nothing for the user to fix. On Windows, a
    // process that Windows (or Wine, for every process) has already made
    // aware of each monitor's density cannot be made so again, and Qt says
    // so; the window scales all the same.
    auto Starts = [&Message](const char* Prefix) { return Message.Text.rfind(Prefix, 0) == 0; };
    bool Shown = !Message.Debug && !Starts("QStandardPaths: XDG_RUNTIME_DIR not set")
        && !Starts("SetProcessDpiAwarenessContext(");
#ifndef Q_OS_WIN
    Shown = Shown && !TWaylandBuffers::OwnWarning(Message.Text);
#endif
    return Shown;
}

// An empty variable is one the user has cleared.
std::string TStartupLog::ScaleFactorFault(const std::string& Name, const std::string& Value)
{
    const bool Usable = Name == "QT_SCREEN_SCALE_FACTORS" ? EachScreenFactor(Value, UsableScale)
                                                          : Trimmed(Value).empty() || UsableScale(Value);
    if (Usable)
        return {};
    return "jettora: cannot scale the window by " + Name + "=" + Value + ": " + Bounds;
}

namespace {

std::string Scale(double Value)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "%g", Value);
    return Text;
}

} // namespace

// Qt multiplies the factor for all screens by each screen's own; the window
// is laid out at the product. Each factor has passed ScaleFactorFault.
std::string TStartupLog::ScaleProductFault(const char* ScaleFactor, const char* ScreenScaleFactors)
{
    if (!ScaleFactor || !*ScaleFactor || !ScreenScaleFactors || !*ScreenScaleFactors)
        return {};
    const double All = ParsedScale(ScaleFactor).value_or(1);
    double Product = 1;
    const bool InReach = EachScreenFactor(ScreenScaleFactors, [&](std::string_view Entry) {
        Product = All * ParsedScale(Entry).value_or(1);
        return InRange(Product);
    });
    if (InReach)
        return {};
    return std::string("jettora: cannot scale the window by QT_SCALE_FACTOR=") + ScaleFactor
        + " and QT_SCREEN_SCALE_FACTORS=" + ScreenScaleFactors + ": together they scale it by " + Scale(Product)
        + ", and " + Bounds;
}

std::string TStartupLog::ScreenScaleFault(const std::string& Screen, double Value, const std::string& Settings)
{
    if (std::isfinite(Value) && InRange(Value))
        return {};
    return "jettora: cannot scale the window" + (Settings.empty() ? std::string() : " by " + Settings)
        + ": with the density of the screen " + Screen + " Qt would scale it by " + Scale(Value) + ", and "
        + Bounds;
}
