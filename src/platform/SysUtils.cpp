#include "SysUtils.h"

#include <QLocale>
#include <cstdio>
#include <cstdlib>

namespace {

char Separator = 0;

std::string Pad(std::string Text, int Width, bool LeftAlign)
{
    if (static_cast<int>(Text.size()) >= Width)
        return Text;
    std::string Fill(Width - Text.size(), ' ');
    return LeftAlign ? Text + Fill : Fill + Text;
}

std::string FixedOfFraction(TFraction F, int Precision)
{
    if (F.Denominator == 0)
        throw EConvertError("Format: division by zero");
    bool Negative = (F.Numerator < 0) != (F.Denominator < 0) && F.Numerator != 0;
    unsigned __int128 Num = static_cast<unsigned __int128>(F.Numerator < 0 ? -F.Numerator : F.Numerator);
    unsigned __int128 Den = static_cast<unsigned __int128>(F.Denominator < 0 ? -F.Denominator : F.Denominator);
    unsigned __int128 Scale = 1;
    for (int I = 0; I < Precision; ++I)
        Scale *= 10;
    // Halves round away from zero: floor(x * scale + 1/2) on the magnitude.
    unsigned __int128 Scaled = (2 * Num * Scale + Den) / (2 * Den);
    unsigned __int128 Whole = Scaled / Scale;
    unsigned __int128 Frac = Scaled % Scale;
    auto Digits = [](unsigned __int128 V, int MinWidth) {
        std::string S;
        do {
            S.push_back(static_cast<char>('0' + static_cast<int>(V % 10)));
            V /= 10;
        } while (V > 0);
        if (static_cast<int>(S.size()) < MinWidth)
            S.append(MinWidth - S.size(), '0');
        return std::string(S.rbegin(), S.rend());
    };
    std::string Text = (Negative && Scaled != 0 ? "-" : "") + Digits(Whole, 1);
    if (Precision > 0)
        Text += DecimalSeparator() + Digits(Frac, Precision);
    return Text;
}

std::string FixedOfDouble(double Value, int Precision)
{
    char Buffer[512];
    std::snprintf(Buffer, sizeof Buffer, "%.*f", Precision, Value);
    std::string Text = Buffer;
    if (auto Dot = Text.find('.'); Dot != std::string::npos)
        Text[Dot] = DecimalSeparator();
    return Text;
}

} // namespace

std::string Format(const std::string& Fmt, std::initializer_list<TFormatArg> Args)
{
    std::string Out;
    auto Next = Args.begin();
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
        int Width = 0;
        while (I < Fmt.size() && Fmt[I] >= '0' && Fmt[I] <= '9')
            Width = Width * 10 + (Fmt[I++] - '0');
        int Precision = -1;
        if (I < Fmt.size() && Fmt[I] == '.') {
            Precision = 0;
            ++I;
            while (I < Fmt.size() && Fmt[I] >= '0' && Fmt[I] <= '9')
                Precision = Precision * 10 + (Fmt[I++] - '0');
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
        Out += Pad(Text, Width, LeftAlign);
    }
    return Out;
}

std::string IntToStr(std::int64_t Value)
{
    return std::to_string(Value);
}

char DecimalSeparatorOf(const std::string& LocaleName)
{
    std::string Name = LocaleName.substr(0, LocaleName.find_first_of(".@"));
    if (Name.empty() || Name == "C" || Name == "POSIX")
        return '.';
    QLocale Locale(QString::fromStdString(Name));
    if (Locale.language() == QLocale::C)
        return '.';
    QString Point = Locale.decimalPoint();
    return Point.size() == 1 && Point[0].unicode() < 128 ? static_cast<char>(Point[0].unicode()) : '.';
}

void ReadLocaleSettings()
{
    for (const char* Variable : { "LC_ALL", "LC_NUMERIC", "LANG" }) {
        const char* Value = std::getenv(Variable);
        if (Value && *Value) {
            Separator = DecimalSeparatorOf(Value);
            return;
        }
    }
    Separator = '.';
}

char DecimalSeparator()
{
    if (!Separator)
        ReadLocaleSettings();
    return Separator;
}

void SetDecimalSeparator(char Value)
{
    Separator = Value;
}
