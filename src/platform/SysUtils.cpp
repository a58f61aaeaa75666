/*
 * Formats text and numbers, and keeps the number format settings of the process. Format reads one
 * directive at a time, takes the next argument and pads the result. Its %f goes through
 * FixedOfDouble or FixedOfFraction, which work out exact digits and leave rounding up, sign and
 * decimal separator to Fixed. The settings come from TWSSysUtils at first use and stay until
 * ReadLocaleSettings reads them again or SetDecimalSeparator changes one.
 */
#include "SysUtils.h"

#include "WSSysUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

TFormatSettings& Settings()
{
    static TFormatSettings Current;
    return Current;
}

bool SettingsRead = false;

std::string Pad(std::string Text, int Width, bool LeftAlign)
{
    // Width is a minimum and cuts nothing. It counts bytes, so a two-byte UTF-8 letter counts
    // twice.
    if (static_cast<int>(Text.size()) >= Width)
        return Text;
    std::string Fill(Width - Text.size(), ' ');
    return LeftAlign ? Text + Fill : Fill + Text;
}

// For -2^63 the cast gives 2^63, and 0 minus that wraps round to 2^63 again.
std::uint64_t Magnitude(std::int64_t Value)
{
    // In unsigned arithmetic, so that the most negative value has one too.
    return Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
}

bool AllZeros(const std::string& Digits)
{
    return Digits.find_first_not_of('0') == std::string::npos;
}

// The digits of a magnitude cut after its last fraction digit; RoundUp says
// that what was cut is at least half a unit of that digit, so that halves
// go away from zero.
std::string Fixed(bool Negative, std::string Whole, std::string Fraction, bool RoundUp)
{
    // Adds one to the last digit and answers whether the carry ran out at the front: "199" becomes
    // "200" and gives false, "99" becomes "00" and gives true. An empty string gives true, so
    // without fraction digits the carry goes straight to the whole part.
    auto Carry = [](std::string& Digits) {
        for (auto Digit = Digits.rbegin(); Digit != Digits.rend(); ++Digit) {
            if (*Digit != '9') {
                ++*Digit;
                return false;
            }
            *Digit = '0';
        }
        return true;
    };
    // Whole is touched only once Fraction has overflowed. For "9" and "99" both do, leaving "0"
    // and "00", and the 1 put in front makes it 10.00.
    if (RoundUp && Carry(Fraction) && Carry(Whole))
        Whole.insert(Whole.begin(), '1');
    // Tested after the rounding, so that -0.004 at two digits reads 0.00 without a sign.
    std::string Text = Negative && !(AllZeros(Whole) && AllZeros(Fraction)) ? "-" : "";
    Text += Whole;
    if (!Fraction.empty())
        Text += DecimalSeparator() + Fraction;
    return Text;
}

std::string FixedOfFraction(TFraction F, int Precision)
{
    if (F.Denominator == 0)
        throw EConvertError("Format: division by zero");
    // 0 over a negative number counts as negative here; Fixed drops the sign of a zero.
    const bool Negative = (F.Numerator < 0) != (F.Denominator < 0);
    const std::uint64_t Num = Magnitude(F.Numerator);
    const std::uint64_t Den = Magnitude(F.Denominator);
    // Long division: every digit is exact, however many are asked for. The
    // rest stays below the divisor, at most 2^63, so ten times it fits.
    std::string Fraction;
    Fraction.reserve(Precision);
    unsigned __int128 Rest = Num % Den;
    for (int I = 0; I < Precision; ++I) {
        Rest *= 10;
        Fraction.push_back(static_cast<char>('0' + static_cast<int>(Rest / Den)));
        Rest %= Den;
    }
    // Rest is what the digits leave over. For -7/4 at one digit, Rest goes from 3 to 30, gives the
    // digit 7 and leaves 2; twice 2 reaches 4, so 1.7 goes up and the result is -1.8.
    return Fixed(Negative, std::to_string(Num / Den), std::move(Fraction), 2 * Rest >= Den);
}

// Enough fraction digits for the exact value of any double: the smallest
// one, 2^-1074, has that many.
constexpr int ExactDoubleDigits = 1074;

std::string FixedOfDouble(double Value, int Precision)
{
    if (std::isnan(Value))
        return "nan";
    if (std::isinf(Value))
        return Value < 0 ? "-inf" : "inf";
    // The C library prints the exact binary value at this precision, with
    // nothing left to round, so that the cut below is the one rounding. The
    // largest double has 309 whole digits. The point between them is the C
    // library's, which follows the process's locale, so only the digits are
    // read.
    char Exact[310 + 8 + ExactDoubleDigits + 1];
    std::snprintf(Exact, sizeof Exact, "%.*f", ExactDoubleDigits, std::fabs(Value));
    const std::string_view Text(Exact);
    std::string Whole(Text.substr(0, Text.find_first_not_of("0123456789")));
    // Counted from the end, so that a decimal point of more than one byte is skipped too.
    std::string Fraction(Text.substr(Text.size() - ExactDoubleDigits));
    bool RoundUp = false;
    if (Precision < ExactDoubleDigits) {
        // The digits are exact, so the first one cut decides alone: 0.125 at two digits gives
        // 0.13, but 1.005, stored slightly below that, gives 1.00.
        RoundUp = Fraction[Precision] >= '5';
        Fraction.resize(Precision);
    } else {
        // The expansion has ended by here, so the zeros are exact.
        Fraction.append(Precision - ExactDoubleDigits, '0');
    }
    return Fixed(std::signbit(Value), std::move(Whole), std::move(Fraction), RoundUp);
}

} // namespace

std::string Format(const std::string& Fmt, std::initializer_list<TFormatArg> Args)
{
    std::string Out;
    auto Next = Args.begin();
    // Only too few arguments are an error; those left over are ignored.
    auto Take = [&]() -> const TFormatArg& {
        if (Next == Args.end())
            throw EConvertError("Format '" + Fmt + "': too few arguments");
        return *Next++;
    };
    for (size_t I = 0; I < Fmt.size(); ++I) {
        if (Fmt[I] != '%') {
            Out += Fmt[I];
            continue;
        }
        if (++I >= Fmt.size())
            throw EConvertError("Format '" + Fmt + "': directive at the end");
        if (Fmt[I] == '%') {
            Out += '%';
            continue;
        }
        bool LeftAlign = false;
        if (Fmt[I] == '-') {
            LeftAlign = true;
            ++I;
        }
        auto Field = [&](const char* What) {
            int Value = 0;
            while (I < Fmt.size() && Fmt[I] >= '0' && Fmt[I] <= '9') {
                Value = Value * 10 + (Fmt[I++] - '0');
                if (Value > FormatFieldLimit)
                    throw EConvertError("Format '" + Fmt + "': " + What + " above "
                        + std::to_string(FormatFieldLimit));
            }
            return Value;
        };
        int Width = Field("width");
        // -1 means that no precision was given: %f then shows two digits and %s the whole string.
        // A point without digits means 0.
        int Precision = -1;
        if (I < Fmt.size() && Fmt[I] == '.') {
            ++I;
            Precision = Field("precision");
        }
        if (I >= Fmt.size())
            throw EConvertError("Format '" + Fmt + "': directive at the end");
        const TFormatArg& Arg = Take();
        std::string Text;
        switch (Fmt[I]) {
        case 'd':
            if (auto* V = std::get_if<std::int64_t>(&Arg))
                Text = std::to_string(*V);
            else
                throw EConvertError("Format '" + Fmt + "': %d needs an integer");
            break;
        // An integer goes through as a fraction over 1, since a double would lose digits above
        // 2^53.
        case 'f': {
            int P = Precision < 0 ? 2 : Precision;
            if (auto* V = std::get_if<double>(&Arg))
                Text = FixedOfDouble(*V, P);
            else if (auto* F = std::get_if<TFraction>(&Arg))
                Text = FixedOfFraction(*F, P);
            else if (auto* N = std::get_if<std::int64_t>(&Arg))
                Text = FixedOfFraction({ *N, 1 }, P);
            else
                throw EConvertError("Format '" + Fmt + "': %f needs a number");
            break;
        }
        case 's':
            if (auto* V = std::get_if<std::string>(&Arg))
                Text = Precision >= 0 ? V->substr(0, Precision) : *V;
            else
                throw EConvertError("Format '" + Fmt + "': %s needs a string");
            break;
        default:
            throw EConvertError("Format '" + Fmt + "': unknown directive %" + std::string(1, Fmt[I]));
        }
        // "%-6.1f" with 2.25 gets here with LeftAlign, Width 6 and the text "2.3", and three
        // spaces follow it.
        Out += Pad(Text, Width, LeftAlign);
    }
    return Out;
}

std::string IntToStr(std::int64_t Value)
{
    return std::to_string(Value);
}

TFormatSettings FormatSettingsOf(const std::string& LocaleName)
{
    // "de_DE.UTF-8" and "de_DE@euro" both become "de_DE".
    std::string Name = LocaleName.substr(0, LocaleName.find_first_of(".@"));
    if (Name.empty() || Name == "C" || Name == "POSIX")
        return {};
    TWSSysUtils* WS = TWSSysUtils::Current();
    return WS ? WS->LocaleFormatSettings(Name).value_or(TFormatSettings {}) : TFormatSettings {};
}

char DecimalSeparatorOf(const std::string& LocaleName)
{
    return FormatSettingsOf(LocaleName).DecimalSeparator;
}

void ReadLocaleSettings()
{
    TWSSysUtils* WS = TWSSysUtils::Current();
    Settings() = WS ? WS->UserFormatSettings() : TFormatSettings {};
    // Set even when there was no TWSSysUtils to ask, so the defaults then stay until this is
    // called again.
    SettingsRead = true;
}

char DecimalSeparator()
{
    if (!SettingsRead)
        ReadLocaleSettings();
    return Settings().DecimalSeparator;
}

// The reference is to the shared settings, so a later ReadLocaleSettings changes the text behind
// it.
const std::string& ThousandSeparator()
{
    if (!SettingsRead)
        ReadLocaleSettings();
    return Settings().ThousandSeparator;
}

void SetDecimalSeparator(char Value)
{
    // Read first, or the next getter would do so and overwrite Value.
    if (!SettingsRead)
        ReadLocaleSettings();
    Settings().DecimalSeparator = Value;
}

void LogWarning(const std::string& Text)
{
    if (TWSSysUtils* WS = TWSSysUtils::Current())
        WS->Warning(Text);
    else
        std::fprintf(stderr, "%s\n", Text.c_str());
}
