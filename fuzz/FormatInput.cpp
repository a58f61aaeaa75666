/*
 * Turns a byte string into a separator, a format and up to eight arguments, and checks what Format
 * makes of them. The arguments first go through the decoded format together, where a text and an
 * EConvertError are both acceptable. Then each number with an exact value is formatted again by
 * itself with %f, and the text is compared with that value in big-integer arithmetic, so no
 * floating-point rounding enters the comparison. The order of the reads is the input layout, so
 * changing it gives saved inputs another meaning.
 */
#include "FuzzInputs.h"

#include "platform/SysUtils.h"

#include <bit>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Reads the input front to back; past its end every byte is zero.
class TReader {
public:
    TReader(const std::uint8_t* Data, std::size_t Size) : Data_(Data), Size_(Size) { }

    // Tests with >= because Text() can leave Pos_ one past Size_ when no zero byte ends the text.
    bool AtEnd() const { return Pos_ >= Size_; }
    std::uint8_t Byte() { return AtEnd() ? 0 : Data_[Pos_++]; }

    // The first byte read is the lowest, whatever the host's byte order: 01 02 gives 0x0201. Bytes
    // may be at most 8, or the shift would exceed the 64-bit value.
    std::uint64_t Bits(int Bytes)
    {
        std::uint64_t Value = 0;
        for (int I = 0; I < Bytes; ++I)
            Value |= std::uint64_t { Byte() } << (8 * I);
        return Value;
    }

    // The text up to the next zero byte, which is skipped.
    std::string Text()
    {
        std::string Out;
        while (!AtEnd() && Data_[Pos_] != 0)
            Out.push_back(static_cast<char>(Data_[Pos_++]));
        ++Pos_;
        return Out;
    }

    // Zero bytes are kept and no terminator is skipped; the result is shorter than Length when the
    // input ends first.
    std::string Text(std::size_t Length)
    {
        std::string Out;
        while (!AtEnd() && Out.size() < Length)
            Out.push_back(static_cast<char>(Data_[Pos_++]));
        return Out;
    }

private:
    const std::uint8_t* Data_;
    std::size_t Size_;
    std::size_t Pos_ = 0;
};

// A natural number of any size, for checking digits without trusting the
// arithmetic under test: in base 10^9, lowest limb first.
class TBig {
public:
    explicit TBig(std::string_view Digits)
    {
        // Cuts groups of nine from the right, so only the highest limb can be short: "12345678901"
        // becomes 345678901, then 12.
        for (std::size_t End = Digits.size(); End > 0; End = End > 9 ? End - 9 : 0) {
            std::size_t Begin = End > 9 ? End - 9 : 0;
            std::uint32_t Limb = 0;
            for (std::size_t I = Begin; I < End; ++I)
                Limb = Limb * 10 + static_cast<std::uint32_t>(Digits[I] - '0');
            Limbs_.push_back(Limb);
        }
        Trim();
    }

    TBig& operator*=(std::uint64_t Factor)
    {
        unsigned __int128 Carry = 0;
        for (std::uint32_t& Limb : Limbs_) {
            // A limb times a 64-bit factor can pass 64 bits, hence the 128-bit product.
            unsigned __int128 Product = static_cast<unsigned __int128>(Limb) * Factor + Carry;
            Limb = static_cast<std::uint32_t>(Product % Base);
            Carry = Product / Base;
        }
        // The carry left over is below Factor but can still exceed one limb, so it is split until
        // nothing remains.
        for (; Carry > 0; Carry /= Base)
            Limbs_.push_back(static_cast<std::uint32_t>(Carry % Base));
        Trim();
        return *this;
    }

    // Exponent must not be negative. It goes in steps of 30, so 70 multiplies by 2^30 twice and
    // then by 2^10.
    TBig& TimesPowerOfTwo(int Exponent)
    {
        for (; Exponent >= 30; Exponent -= 30)
            *this *= std::uint64_t { 1 } << 30;
        return *this *= std::uint64_t { 1 } << Exponent;
    }

    friend int Compare(const TBig& A, const TBig& B)
    {
        // Comparing lengths first is valid only because Trim() leaves no zero limbs at the top.
        if (A.Limbs_.size() != B.Limbs_.size())
            return A.Limbs_.size() < B.Limbs_.size() ? -1 : 1;
        for (std::size_t I = A.Limbs_.size(); I-- > 0;)
            if (A.Limbs_[I] != B.Limbs_[I])
                return A.Limbs_[I] < B.Limbs_[I] ? -1 : 1;
        return 0;
    }

    // Larger minus Smaller.
    friend TBig Difference(const TBig& Larger, const TBig& Smaller)
    {
        // Larger must be at least Smaller, or a borrow would be lost at the top. 1000000000 minus
        // 1 has limbs 0, 1 against 1: the low limb borrows and becomes 999999999, the high one
        // becomes 0 and is trimmed.
        TBig Out = Larger;
        std::int64_t Borrow = 0;
        for (std::size_t I = 0; I < Out.Limbs_.size(); ++I) {
            std::int64_t Limb = std::int64_t { Out.Limbs_[I] } - Borrow
                - (I < Smaller.Limbs_.size() ? std::int64_t { Smaller.Limbs_[I] } : 0);
            Borrow = Limb < 0;
            Out.Limbs_[I] = static_cast<std::uint32_t>(Limb + (Borrow ? Base : 0));
        }
        Out.Trim();
        return Out;
    }

private:
    static constexpr std::int64_t Base = 1000000000;

    // Gives every number one form, with zero as no limbs at all; Compare relies on it.
    void Trim()
    {
        while (!Limbs_.empty() && Limbs_.back() == 0)
            Limbs_.pop_back();
    }

    std::vector<std::uint32_t> Limbs_;
};

// A number's exact magnitude as Num * 2^Exp / Den, and its sign.
struct TExact {
    std::uint64_t Num = 0;
    int Exp = 0;
    std::uint64_t Den = 1;
    bool Negative = false;
};

// Negates in unsigned arithmetic, so the lowest int64 value gives 2^63 instead of overflowing.
std::uint64_t Magnitude(std::int64_t Value)
{
    return Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
}

// Whether Digits, the shown magnitude without its point and with Precision
// digits after it, is the exact one rounded there, halves away from zero:
// |Digits * Unit - Num * 10^Precision * 2^Exp| at most half a Unit, with
// Unit = Den * 2^-Exp, and at exactly half the larger of the two.
bool RoundedExactly(const std::string& Digits, int Precision, const TExact& Value)
{
    TBig Shown(Digits);
    TBig Unit(std::to_string(Value.Den));
    TBig Exact(std::to_string(Value.Num) + std::string(Precision, '0'));
    Shown *= Value.Den;
    // Both sides are scaled to stay whole numbers. A positive exponent multiplies the exact side;
    // otherwise the power of two goes to the shown side and to the unit it is measured in.
    if (Value.Exp > 0) {
        Exact.TimesPowerOfTwo(Value.Exp);
    } else {
        Shown.TimesPowerOfTwo(-Value.Exp);
        Unit.TimesPowerOfTwo(-Value.Exp);
    }
    const int Order = Compare(Shown, Exact);
    TBig Twice = Order >= 0 ? Difference(Shown, Exact) : Difference(Exact, Shown);
    // Doubles the difference rather than halving Unit, which may be odd.
    Twice *= 2;
    const int Half = Compare(Twice, Unit);
    // For 5/2 at precision 0, "3" gives 6 against 5 and "2" gives 4 against 5. Both are exactly
    // half a unit of 2 away, and only "3" passes because it lies above.
    return Half < 0 || (Half == 0 && Order > 0);
}

// True for empty text too, which is what the fraction is at precision 0.
bool IsDigits(std::string_view Text)
{
    return Text.find_first_not_of("0123456789") == std::string_view::npos;
}

class TFormatCheck {
public:
    explicit TFormatCheck(char Separator) : Separator_(Separator) { }

    const std::string& Fault() const { return Fault_; }

    // Formats Arg with %.Precisionf and with Width too, and checks every
    // character against the number.
    void Fixed(const TFormatArg& Arg, const TExact& Value, int Precision, int Width)
    {
        const std::string Directive = "%." + std::to_string(Precision) + "f";
        std::string Text;
        if (!Formatted(Directive, Arg, Precision <= FormatFieldLimit, Text))
            return;
        const std::size_t Sign = !Text.empty() && Text[0] == '-';
        // The separator counts as one character. "-12.50" at precision 2 has Sign 1, Tail 3 and
        // Point 3, so Whole is "12" and Fraction "50".
        const std::size_t Tail = Precision > 0 ? Precision + 1 : 0;
        const std::string_view Shown(Text);
        if (Text.size() < Sign + 1 + Tail)
            return Say(Directive + " gave '" + Text + "', too short for its digits");
        const std::size_t Point = Text.size() - Tail;
        const std::string_view Whole = Shown.substr(Sign, Point - Sign);
        const std::string_view Fraction = Shown.substr(Point + (Precision > 0));
        if (!IsDigits(Whole) || (Whole.size() > 1 && Whole[0] == '0') || !IsDigits(Fraction)
            || (Precision > 0 && Text[Point] != Separator_))
            return Say(Directive + " gave '" + Text + "', not a number with that many digits after the separator");
        const std::string Digits = std::string(Whole) + std::string(Fraction);
        if (!RoundedExactly(Digits, Precision, Value))
            return Say(Directive + " gave wrong digits: " + Text);
        // A negative number that rounds to zero must show no minus: -0.001 at precision 2 is
        // "0.00".
        const bool Zero = Digits.find_first_not_of('0') == std::string::npos;
        if (Sign != (Value.Negative && !Zero))
            return Say(Directive + " gave the wrong sign: " + Text);

        // The unpadded text has passed by now, so each padded one need only equal it plus spaces
        // on the proper side.
        for (bool Left : { false, true }) {
            const std::string Padded = "%" + std::string(Left ? "-" : "") + std::to_string(Width) + Directive.substr(1);
            std::string InField;
            if (!Formatted(Padded, Arg, Width <= FormatFieldLimit, InField))
                return;
            // The size test keeps the unsigned subtraction from wrapping when the text already
            // fills the width.
            std::string Fill(Text.size() < static_cast<std::size_t>(Width) ? Width - Text.size() : 0, ' ');
            if (InField != (Left ? Text + Fill : Fill + Text))
                return Say(Padded + " gave '" + InField + "' for '" + Text + "'");
        }
    }

private:
    // Formats Arg alone; false, having said so when it is a fault, when it
    // gives no text.
    bool Formatted(const std::string& Fmt, const TFormatArg& Arg, bool WithinLimits, std::string& Text)
    {
        try {
            Text = Format(Fmt, { Arg });
        } catch (const EConvertError&) {
            if (WithinLimits)
                Say(Fmt + " was refused within the limits");
            return false;
        }
        // Above the limits EConvertError is the expected outcome, so here text coming back is the
        // fault, and it is not examined further.
        if (!WithinLimits)
            Say(Fmt + " was not refused above the limits");
        return WithinLimits;
    }

    // Keeps the first fault only; later ones are dropped.
    void Say(const std::string& What)
    {
        if (Fault_.empty())
            Fault_ = What;
    }

    char Separator_;
    std::string Fault_;
};

// The separator is the layer's one setting; each input sets its own and
// leaves the one it found.
class TSeparatorScope {
public:
    // The old separator is saved before the new one is set, and the destructor restores it on
    // every way out, early returns included.
    explicit TSeparatorScope(char Separator) : Saved_(DecimalSeparator()) { SetDecimalSeparator(Separator); }
    ~TSeparatorScope() { SetDecimalSeparator(Saved_); }
    // A copy would restore the separator a second time, at the end of its own life.
    TSeparatorScope(const TSeparatorScope&) = delete;
    TSeparatorScope& operator=(const TSeparatorScope&) = delete;

private:
    char Saved_;
};

} // namespace

TFuzzResult FormatNumbers(const std::uint8_t* Data, std::size_t Size)
{
    TFuzzResult Result;
    TReader In(Data, Size);
    const char Separator = In.Byte() & 1 ? ',' : '.';
    TSeparatorScope Scope(Separator);
    const std::string Fmt = In.Text();

    // Each argument: its kind, its value, then for a number the precision and
    // width to check it at: mostly short ones, where the carries and halves
    // are quickly found, else up to a little past the limit.
    struct TChecked {
        // Index into Args, since arguments without an exact value have no entry in Numbers.
        std::size_t Arg;
        TExact Value;
        int Precision;
        int Width;
    };
    std::vector<TFormatArg> Args;
    std::vector<TChecked> Numbers;
    // The top bit of two bytes picks the range: 0x0032 gives 50 % 48 = 2, while 0x8032 takes 50
    // modulo the limit plus 64.
    auto Field = [&] {
        const auto Bits = In.Bits(2);
        return static_cast<int>(Bits & 0x8000 ? (Bits & 0x7FFF) % (FormatFieldLimit + 64) : Bits % 48);
    };
    while (!In.AtEnd() && Args.size() < 8) {
        switch (In.Byte() % 4) {
        case 0: {
            const auto N = static_cast<std::int64_t>(In.Bits(8));
            Args.emplace_back(N);
            // Braced initialisers run left to right, so the precision is read before the width.
            Numbers.push_back({ Args.size() - 1, { Magnitude(N), 0, 1, N < 0 }, Field(), Field() });
            break;
        }
        case 1: {
            const double D = std::bit_cast<double>(In.Bits(8));
            Args.emplace_back(D);
            // Infinities and NaN still go through the decoded format, but have no exact magnitude
            // to check, and no precision or width is read for them.
            if (std::isfinite(D)) {
                int Exp = 0;
                // frexp gives a fraction from 0.5 up to 1, or 0, and 2^53 makes it whole without
                // loss. 6.0 is 0.75 * 2^3, so it is kept as 0.75 * 2^53 with exponent -50.
                const auto Mantissa = static_cast<std::uint64_t>(std::ldexp(std::fabs(std::frexp(D, &Exp)), 53));
                Numbers.push_back({ Args.size() - 1, { Mantissa, Exp - 53, 1, D < 0 }, Field(), Field() });
            }
            break;
        }
        case 2: {
            const TFraction F { static_cast<std::int64_t>(In.Bits(8)), static_cast<std::int64_t>(In.Bits(8)) };
            Args.emplace_back(F);
            // A zero denominator has no value to compare with, so such a fraction is only passed
            // to the decoded format.
            if (F.Denominator != 0)
                Numbers.push_back({ Args.size() - 1,
                    { Magnitude(F.Numerator), 0, Magnitude(F.Denominator),
                        F.Numerator != 0 && (F.Numerator < 0) != (F.Denominator < 0) },
                    Field(), Field() });
            break;
        }
        default:
            // One length byte, then up to 255 bytes of text.
            Args.emplace_back(In.Text(In.Byte()));
            break;
        }
    }

    // Whatever the format, a result or EConvertError, nothing else.
    try {
        // A braced list has its length fixed at compile time, so the switch maps the run-time
        // count to one call for each size.
        auto List = [&](auto... I) { return Format(Fmt, { Args[I]... }); };
        switch (Args.size()) {
        case 0: Format(Fmt, {}); break;
        case 1: List(0); break;
        case 2: List(0, 1); break;
        case 3: List(0, 1, 2); break;
        case 4: List(0, 1, 2, 3); break;
        case 5: List(0, 1, 2, 3, 4); break;
        case 6: List(0, 1, 2, 3, 4, 5); break;
        case 7: List(0, 1, 2, 3, 4, 5, 6); break;
        default: List(0, 1, 2, 3, 4, 5, 6, 7); break;
        }
        Result.Accepted = true;
    } catch (const EConvertError&) {
    } catch (const std::exception& Error) {
        Result.Fault = std::string("Format threw something other than EConvertError: ") + Error.what();
        return Result;
    }

    TFormatCheck Check(Separator);
    // Runs even when the decoded format was refused, as these checks build their own directives;
    // Scope still holds the separator they expect.
    for (const TChecked& N : Numbers)
        Check.Fixed(Args[N.Arg], N.Value, N.Precision, N.Width);
    if (Result.Fault.empty())
        Result.Fault = Check.Fault();
    return Result;
}
