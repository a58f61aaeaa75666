#include "StartupChecks.h"

#include "StartupFailure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace {

bool Set(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value && *Value;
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

std::string Scale(double Value)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "%g", Value);
    return Text;
}

// The scale variables the user set, as the lines name them.
std::string ScaleSettings(std::initializer_list<const char*> Names)
{
    std::string Settings;
    for (const char* Name : Names)
        if (const char* Value = std::getenv(Name); Value && *Value)
            Settings += (Settings.empty() ? "" : " and ") + std::string(Name) + "=" + Value;
    return Settings;
}

} // namespace

void TStartupChecks::RequireDisplay(int Argc, const char* const* Argv)
{
    for (int I = 1; I + 1 < Argc; ++I) {
        const std::string_view Arg(Argv[I]);
        for (const std::string_view Option : { "-platform", "-display" })
            if (Arg == Option || (Arg.starts_with("--") && Arg.substr(1) == Option))
                return;
    }
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM"))
        TStartupFailure::Fail(
            TStartupFailure::Line(std::string("cannot open a display; ") + TStartupFailure::NeedsASession + " (DISPLAY is not set)"));
}

void TStartupChecks::RequireScaleFactors()
{
    for (const char* Name : { "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS" })
        if (const char* Value = std::getenv(Name))
            if (std::string Line = ScaleFactorFault(Name, Value); !Line.empty())
                TStartupFailure::Fail(Line);
    if (std::string Line = ScaleProductFault(std::getenv("QT_SCALE_FACTOR"), std::getenv("QT_SCREEN_SCALE_FACTORS"));
        !Line.empty())
        TStartupFailure::Fail(Line);
}

void TStartupChecks::RequireScreenScale(const std::string& Screen, double Factor)
{
    if (std::string Line = ScreenScaleFault(Screen, Factor, ScaleSettings({ "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS" }));
        !Line.empty())
        TStartupFailure::Fail(Line);
}

void TStartupChecks::RequireScreenRoom(const std::string& Screen, int Width, int Height, double LogicalDpi)
{
    const std::string Settings = ScaleSettings({ "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI" });
    if (std::string Line = ScreenRoomFault(Screen, Width, Height, LogicalDpi, Settings); !Line.empty())
        TStartupFailure::Fail(Line);
}

// The layout is 982x652 at 96 dpi, its text 8 points. A screen of 640x480,
// or of 1920x1080 at a scale of 2, shows it with scroll bars; one of a few
// dozen logical pixels, or a density at which a letter is taller than the
// screen, shows nothing the user can use, and the window falls off it.
std::string TStartupChecks::ScreenRoomFault(
    const std::string& Screen, int Width, int Height, double LogicalDpi, const std::string& Settings)
{
    constexpr int LayoutWidth = 982;
    constexpr int LayoutHeight = 652;
    constexpr int Shrink = 8;
    constexpr double TextPoints = 8;
    const std::string By = Settings.empty() ? std::string() : " by " + Settings;
    const std::string Size = std::to_string(Width) + "x" + std::to_string(Height);
    if (Width * Shrink < LayoutWidth || Height * Shrink < LayoutHeight)
        return TStartupFailure::Line("cannot lay out the window" + By + ": the screen \"" + Screen + "\" is " + Size
            + " logical pixels, less than an eighth of the window's " + std::to_string(LayoutWidth) + "x"
            + std::to_string(LayoutHeight));
    const double TextPixels = TextPoints * LogicalDpi / 72;
    if (!std::isfinite(TextPixels) || TextPixels > Height)
        return TStartupFailure::Line("cannot lay out the window" + By + ": at " + Scale(LogicalDpi)
            + " dpi its text is taller than the screen \"" + Screen + "\" (" + Size + " logical pixels)");
    return {};
}

// Measured with a clean descriptor table: on sway the window came with 13
// free (ulimit -n 16) and not with 12, where GLib aborts or Qt's Wayland
// plugin cannot load its shell integration; on X11 it came with 7 free
// (ulimit -n 10), and with 6 Qt could not read its fonts' configuration.
int TStartupChecks::DescriptorsNeeded(bool Wayland)
{
    return Wayland ? 13 : 7;
}

std::string TStartupChecks::DescriptorFault(int Free, bool Wayland)
{
    const int Needed = DescriptorsNeeded(Wayland);
    if (Free < 0 || Free >= Needed)
        return {};
    return TStartupFailure::Line("too few file descriptors: " + std::to_string(Free) + " free, and Qt needs "
        + std::to_string(Needed) + " to open a window on " + (Wayland ? "Wayland" : "X11")
        + "; raise the limit (ulimit -n)");
}

std::string TStartupChecks::OutOfDescriptorsLine(const std::string& What)
{
    return TStartupFailure::Line(
        "ran out of file descriptors on " + What + " (Too many open files); raise the limit (ulimit -n)");
}

// An empty variable is one the user has cleared.
std::string TStartupChecks::ScaleFactorFault(const std::string& Name, const std::string& Value)
{
    const bool Usable = Name == "QT_SCREEN_SCALE_FACTORS" ? EachScreenFactor(Value, UsableScale)
                                                          : Trimmed(Value).empty() || UsableScale(Value);
    if (Usable)
        return {};
    return TStartupFailure::Line("cannot scale the window by " + Name + "=" + Value + ": " + Bounds);
}

// Qt multiplies the factor for all screens by each screen's own; the window
// is laid out at the product. Each factor has passed ScaleFactorFault.
std::string TStartupChecks::ScaleProductFault(const char* ScaleFactor, const char* ScreenScaleFactors)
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
    return TStartupFailure::Line(std::string("cannot scale the window by QT_SCALE_FACTOR=") + ScaleFactor
        + " and QT_SCREEN_SCALE_FACTORS=" + ScreenScaleFactors + ": together they scale it by " + Scale(Product)
        + ", and " + Bounds);
}

std::string TStartupChecks::ScreenScaleFault(const std::string& Screen, double Value, const std::string& Settings)
{
    if (std::isfinite(Value) && InRange(Value))
        return {};
    return TStartupFailure::Line("cannot scale the window" + (Settings.empty() ? std::string() : " by " + Settings)
        + ": with the density of the screen " + Screen + " Qt would scale it by " + Scale(Value) + ", and "
        + Bounds);
}
