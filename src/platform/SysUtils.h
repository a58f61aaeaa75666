#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <variant>

// An exact quotient, for %f where halves must round away from zero without
// the error of a floating-point division.
struct TFraction {
    std::int64_t Numerator = 0;
    std::int64_t Denominator = 1;
};

using TFormatArg = std::variant<std::int64_t, double, TFraction, std::string>;

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest width or precision a directive may give; a larger one throws
// EConvertError rather than building a field of that size.
inline constexpr int FormatFieldLimit = 4096;

// printf-like formatting for %d, %s and %[-][width][.precision]f (and %%),
// with the user's decimal separator. %f shows the exact value of its number
// (a TFraction, an integer or a double) at any precision, halves rounded
// away from zero, two digits when no precision is given; a result that
// rounds to zero has no sign. A directive without a matching argument, a
// zero denominator or a field above the limit throws EConvertError.
std::string Format(const std::string& Fmt, std::initializer_list<TFormatArg> Args);
std::string IntToStr(std::int64_t Value);

// How numbers are written: a point and a comma unless the user's regional
// settings say otherwise. A thousands separator may be more than one byte
// of UTF-8, as a narrow no-break space is.
struct TFormatSettings {
    char DecimalSeparator = '.';
    std::string ThousandSeparator = ",";
    friend bool operator==(const TFormatSettings&, const TFormatSettings&) = default;
};

// The separators of the user's regional settings, as the widgetset reads
// them: on Linux the locale LC_ALL, else LC_NUMERIC, else LANG names; on
// Windows the user's regional format. A point where none can be read.
char DecimalSeparator();
const std::string& ThousandSeparator();
void SetDecimalSeparator(char Value);
// Reads the user's regional settings again.
void ReadLocaleSettings();
// The separators of a locale name such as "de_DE.UTF-8"; a point and a comma
// for C, POSIX or a name not known.
TFormatSettings FormatSettingsOf(const std::string& LocaleName);
char DecimalSeparatorOf(const std::string& LocaleName);

// A warning for the program's log, where the platform keeps it.
void LogWarning(const std::string& Text);
