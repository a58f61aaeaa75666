#include "platform/SysUtils.h"

#include <gtest/gtest.h>

namespace {

class SeparatorGuard {
public:
    explicit SeparatorGuard(char Separator) : Saved_(DecimalSeparator()) { SetDecimalSeparator(Separator); }
    ~SeparatorGuard() { SetDecimalSeparator(Saved_); }

private:
    char Saved_;
};

struct FractionCase {
    std::int64_t Numerator;
    std::int64_t Denominator;
    char Separator;
    const char* Expected;
};

class FormatFraction : public testing::TestWithParam<FractionCase> { };

} // namespace

TEST_P(FormatFraction, RoundsHalvesAwayFromZeroInAFieldOfFive)
{
    const auto& C = GetParam();
    SeparatorGuard Guard(C.Separator);
    EXPECT_EQ(Format("Avg. Nbr. On: %5.2f", { TFraction { C.Numerator, C.Denominator } }), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Averages, FormatFraction,
    testing::Values(
        FractionCase { 1, 1, '.', "Avg. Nbr. On:  1.00" },
        FractionCase { 2, 3, '.', "Avg. Nbr. On:  0.67" },
        FractionCase { 18, 16, '.', "Avg. Nbr. On:  1.13" },
        FractionCase { 10, 16, '.', "Avg. Nbr. On:  0.63" },
        FractionCase { 3, 40, '.', "Avg. Nbr. On:  0.08" },
        FractionCase { 1, 8, '.', "Avg. Nbr. On:  0.13" },
        FractionCase { 7, 6, '.', "Avg. Nbr. On:  1.17" },
        FractionCase { 10, 1, '.', "Avg. Nbr. On: 10.00" },
        FractionCase { 0, 5, '.', "Avg. Nbr. On:  0.00" },
        FractionCase { 1234, 1, '.', "Avg. Nbr. On: 1234.00" },
        FractionCase { 7, 6, ',', "Avg. Nbr. On:  1,17" },
        FractionCase { -1, 8, '.', "Avg. Nbr. On: -0.13" }));

TEST(Format, IntegersStringsAndPercent)
{
    EXPECT_EQ(Format("%d nozzles, %s%%", { std::int64_t { 10 }, std::string("on") }), "10 nozzles, on%");
    EXPECT_EQ(Format("[%4d][%-4d]", { std::int64_t { 7 }, std::int64_t { -7 } }), "[   7][-7  ]");
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(Format, DoubleUsesTheSeparatorToo)
{
    SeparatorGuard Guard(',');
    EXPECT_EQ(Format("%5.2f", { 2.5 }), " 2,50");
}

TEST(Format, MismatchedDirectivesAreErrors)
{
    EXPECT_THROW(Format("%d", {}), EConvertError);
    EXPECT_THROW(Format("%d", { std::string("x") }), EConvertError);
    EXPECT_THROW(Format("%q", { std::int64_t { 1 } }), EConvertError);
    EXPECT_THROW(Format("%5.2f", { TFraction { 1, 0 } }), EConvertError);
}

TEST(DecimalSeparator, FollowsTheLocaleName)
{
    struct {
        const char* Locale;
        char Expected;
    } Cases[] = {
        { "de_DE.UTF-8", ',' },
        { "fr_FR", ',' },
        { "en_US.UTF-8", '.' },
        { "en_GB.UTF-8@euro", '.' },
        { "C.UTF-8", '.' },
        { "POSIX", '.' },
        { "", '.' },
        { "xx_NOWHERE", '.' },
    };
    for (const auto& C : Cases)
        EXPECT_EQ(DecimalSeparatorOf(C.Locale), C.Expected) << C.Locale;
}

TEST(DecimalSeparator, ReadsLcAllThenLcNumericThenLang)
{
    SeparatorGuard Guard('.');
    auto Restore = [](const char* Name, const char* Value) {
        if (Value)
            setenv(Name, Value, 1);
        else
            unsetenv(Name);
    };
    std::string SavedAll = getenv("LC_ALL") ? getenv("LC_ALL") : "";
    std::string SavedNumeric = getenv("LC_NUMERIC") ? getenv("LC_NUMERIC") : "";
    std::string SavedLang = getenv("LANG") ? getenv("LANG") : "";
    bool HadAll = getenv("LC_ALL"), HadNumeric = getenv("LC_NUMERIC"), HadLang = getenv("LANG");

    unsetenv("LC_ALL");
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    ReadLocaleSettings();
    EXPECT_EQ(DecimalSeparator(), ',');

    setenv("LC_ALL", "en_US.UTF-8", 1);
    ReadLocaleSettings();
    EXPECT_EQ(DecimalSeparator(), '.');

    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    setenv("LANG", "fr_FR.UTF-8", 1);
    ReadLocaleSettings();
    EXPECT_EQ(DecimalSeparator(), ',');

    unsetenv("LANG");
    ReadLocaleSettings();
    EXPECT_EQ(DecimalSeparator(), '.');

    Restore("LC_ALL", HadAll ? SavedAll.c_str() : nullptr);
    Restore("LC_NUMERIC", HadNumeric ? SavedNumeric.c_str() : nullptr);
    Restore("LANG", HadLang ? SavedLang.c_str() : nullptr);
}
