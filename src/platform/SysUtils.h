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

// printf-like formatting for %d, %s and %[width][.precision]f (and %%), with
// the user's decimal separator. A directive without a matching argument
// throws EConvertError.
std::string Format(const std::string& Fmt, std::initializer_list<TFormatArg> Args);
std::string IntToStr(std::int64_t Value);

// The decimal separator of the user's locale: LC_ALL, else LC_NUMERIC, else
// LANG; a point where none names a known locale.
char DecimalSeparator();
void SetDecimalSeparator(char Value);
// Reads the separator from the environment again.
void ReadLocaleSettings();
// The separator for a locale name such as "de_DE.UTF-8".
char DecimalSeparatorOf(const std::string& LocaleName);
