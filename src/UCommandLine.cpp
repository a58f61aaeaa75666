#include "UCommandLine.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view Usage = R"(Usage: jettora [OPTION]...
A demonstration of the control software for a children's fountain: ten
nozzles on a plan of the fountain, switched at random once a second.

Options:
  -h, --help     show this help and exit
      --version  show the version and exit
Qt's own options work too, among them -platform NAME, -display DISPLAY,
-geometry GEOMETRY, -qwindowgeometry GEOMETRY, -qwindowtitle TITLE,
-style STYLE and -reverse.

Keys:
  Tab, Shift+Tab      go round the window: Start, Stop, the text box, the
                      plan and the footer link
  Enter, Space        press the focused button, or open the web page from
                      the focused footer link
  arrows, Home, End   on the plan: the next, previous, first or last nozzle
  Space               on the plan: pick the focused nozzle up; the arrows
                      then move it a pixel (ten with Shift), Space or Enter
                      drops it, Esc leaves it where it was
  Esc                 during a drag with the mouse: cancel it
  F2                  have a screen reader read the run's state

Environment:
  DISPLAY, WAYLAND_DISPLAY  the X display or Wayland compositor to open
  QT_QPA_PLATFORM           xcb for X11, wayland for Wayland
  QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS
                            scale the window, by factors from 0.001 to
                            1000000
  QT_QPA_PLATFORMTHEME, GTK_THEME
                            the palette: gtk3 and Adwaita:dark for a dark one
  LC_ALL, LC_NUMERIC, LANG  the decimal separator of the average
  JETTORA_STARTUP_TIMEOUT   seconds allowed to the first window (10 if not
                            set; 0 waits for ever)

Exit status: 0 once the window is closed; 1 when no display can be used,
the display is lost or start-up fails; 2 for a command line it does not take.
)";

// Qt's options, as QGuiApplication, QApplication and the X11 plugin take
// them, each also with two dashes; the program lets them through to Qt.
struct TQtOption {
    std::string_view Name;
    bool TakesValue;
};

constexpr TQtOption QtOptions[] = {
    { "platform", true }, { "platformpluginpath", true }, { "platformtheme", true },
    { "plugin", true }, { "qwindowgeometry", true }, { "qwindowtitle", true },
    { "qwindowicon", true }, { "geometry", true }, { "title", true }, { "icon", true },
    { "session", true }, { "style", true }, { "stylesheet", true }, { "qmljsdebugger", true },
    { "display", true }, { "name", true }, { "visual", true },
    { "reverse", false }, { "widgetcount", false }, { "testability", false },
    { "nograb", false }, { "dograb", false }, { "qdevel", false }, { "qdebug", false },
};

// Qt takes these as -name=value as well as -name value.
bool TakesJoinedValue(std::string_view Name)
{
    return Name == "style" || Name == "stylesheet" || Name == "qmljsdebugger";
}

const TQtOption* FindQtOption(std::string_view Name)
{
    for (const TQtOption& Option : QtOptions)
        if (Option.Name == Name)
            return &Option;
    return nullptr;
}

// Decimal seconds, fractions too, up to a day: what a person writes.
bool IsSeconds(std::string_view Text)
{
    const auto Point = Text.find('.');
    const std::string_view Whole = Text.substr(0, Point);
    const std::string_view Fraction = Point == std::string_view::npos ? std::string_view() : Text.substr(Point + 1);
    const auto Digits = [](std::string_view Part) {
        return Part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (Whole.empty() && Fraction.empty())
        return false;
    if (!Digits(Whole) || !Digits(Fraction))
        return false;
    double Seconds = 0;
    std::from_chars(Text.data(), Text.data() + Text.size(), Seconds);
    return Seconds <= 86400;
}

TCommandLineAnswer Refused(std::string Line)
{
    return { 2, {}, "jettora: " + std::move(Line) + "\n" };
}

TCommandLineAnswer Unexpected(const std::string& Arg)
{
    return Refused("unexpected argument '" + Arg + "': Jettora opens no files (jettora --help lists what it takes)");
}

}

TCommandLineAnswer ReadCommandLine(const std::vector<std::string>& Args, const char* StartupTimeout)
{
    for (std::size_t I = 0; I < Args.size(); ++I) {
        const std::string& Arg = Args[I];
        if (Arg == "--") {
            if (I + 1 < Args.size())
                return Unexpected(Args[I + 1]);
            break;
        }
        if (Arg == "--help" || Arg == "-h")
            return { 0, std::string(Usage), {} };
        if (Arg == "--version")
            return { 0, "jettora " JETTORA_VERSION "\n", {} };
        if (Arg.size() < 2 || Arg[0] != '-')
            return Unexpected(Arg);
        std::string_view Name(Arg);
        Name.remove_prefix(Name.starts_with("--") ? 2 : 1);
        const auto Equals = Name.find('=');
        if (Equals != std::string_view::npos && TakesJoinedValue(Name.substr(0, Equals)))
            continue;
        const TQtOption* Option = FindQtOption(Name);
        if (!Option)
            return Refused("unknown option '" + Arg + "' (jettora --help lists the options)");
        if (Option->TakesValue && ++I == Args.size())
            return Refused("the option '" + Arg + "' needs a value");
    }
    if (StartupTimeout && *StartupTimeout && !IsSeconds(StartupTimeout))
        return { 1, {},
            std::string("jettora: JETTORA_STARTUP_TIMEOUT=") + StartupTimeout
                + " is no number of seconds from 0 to 86400 (0 waits for ever)\n" };
    return {};
}

std::optional<int> AnswerCommandLine(int Argc, const char* const* Argv)
{
    const std::vector<std::string> Args(Argv + (Argc > 0 ? 1 : 0), Argv + Argc);
    const TCommandLineAnswer Answer = ReadCommandLine(Args, std::getenv("JETTORA_STARTUP_TIMEOUT"));
    std::cout << Answer.Out << std::flush;
    std::cerr << Answer.Err << std::flush;
    return Answer.ExitStatus;
}
