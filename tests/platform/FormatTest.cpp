/*
 * Checks Format's directives, rounding and field limits, and the decimal separator that its
 * fixed-point output uses. That separator is state shared by the whole process, read through
 * DecimalSeparator and replaced by SetDecimalSeparator or ReadLocaleSettings, so tests that depend
 * on it hold a guard which puts the old value back. The later tests follow the separator to its
 * source: from a locale name, from environment variables in order of precedence, and from a Qt
 * locale event that makes a running application read them again.
 */
#include "platform/Forms.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

// Saves the current separator in the initialiser list, before the constructor body overwrites it.
// Nested guards unwind correctly because destruction runs in reverse order.
class SeparatorGuard {
public:
    explicit SeparatorGuard(char Separator) : Saved_(DecimalSeparator()) { SetDecimalSeparator(Separator); }
    ~SeparatorGuard() { SetDecimalSeparator(Saved_); }

private:
    char Saved_;
};

// An environment variable set (or unset) for as long as the guard lives.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* Name, const char* Value) : Name_(Name)
    {
        // The value is copied into a string because the pointer from getenv may stop being valid
        // once setenv or unsetenv runs. An empty optional records that the variable was unset,
        // which differs from being set to empty text.
        if (const char* Old = std::getenv(Name))
            Saved_ = Old;
        Set(Value);
    }
    ~EnvironmentGuard() { Set(Saved_ ? Saved_->c_str() : nullptr); }
    // A null Value removes the variable. The destructor relies on this to return a variable that
    // did not exist before to that state.
    void Set(const char* Value)
    {
        if (Value)
            setenv(Name_, Value, 1);
        else
            unsetenv(Name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the callers here pass string
    // literals.
    const char* Name_;
    std::optional<std::string> Saved_;
};

struct FractionCase {
    std::int64_t Numerator;
    std::int64_t Denominator;
    char Separator;
    const char* Expected;
};

class FormatFraction : public testing::TestWithParam<FractionCase> { };

} // namespace

// The guard must be in place before Format runs, since the separator is taken from shared state
// and not from the arguments.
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
    // The minus sign counts towards the width, so -7 gets two trailing spaces in a field of four,
    // while 7 gets three leading ones.
    EXPECT_EQ(Format("[%4d][%-4d]", { std::int64_t { 7 }, std::int64_t { -7 } }), "[   7][-7  ]");
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(Format, DoubleUsesTheSeparatorToo)
{
    SeparatorGuard Guard(',');
    EXPECT_EQ(Format("%5.2f", { 2.5 }), " 2,50");
}

// Four separate causes: no argument for the directive, an argument of the wrong type, an unknown
// directive letter, and a fraction whose denominator is zero.
TEST(Format, MismatchedDirectivesAreErrors)
{
    EXPECT_THROW(Format("%d", {}), EConvertError);
    EXPECT_THROW(Format("%d", { std::string("x") }), EConvertError);
    EXPECT_THROW(Format("%q", { std::int64_t { 1 } }), EConvertError);
    EXPECT_THROW(Format("%5.2f", { TFraction { 1, 0 } }), EConvertError);
}

namespace {

// The magnitude of this value is one more than Int64Max, so negating it as a signed 64-bit integer
// would overflow. The cases below use it as numerator, as denominator and as both.
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

std::string Repeat(char C, int Count) { return std::string(Count, C); }

} // namespace

// Every digit %f shows is the number's own, at any precision up to the limit,
// rounded once, halves away from zero; the ends of the integer range have a
// magnitude too.
TEST(Format, FixedIsExactAtEveryPrecision)
{
    SeparatorGuard Guard('.');
    // Some cases guard a carry or a sign. 999999/1000000 at no decimals carries into the whole
    // part and gives 1. For -1/7, 21 groups of six digits plus "14" make 128, and the next digit,
    // 2, leaves them unchanged. 1/Int64Min is about -1.08e-19: 20 decimals show it as ...11 with
    // its minus, but at two decimals it rounds to zero and the minus goes. The double 2.675 is
    // stored slightly below that value, hence 2.67. A bare %f shows two decimals, not the six of
    // C's printf.
    struct {
        const char* Fmt;
        // One argument type holds fractions, integers and doubles, so a single table can send all
        // three through the same directive.
        TFormatArg Arg;
        std::string Expected;
    } Cases[] = {
        { "%.40f", TFraction { 1, 3 }, "0." + Repeat('3', 40) },
        { "%.40f", TFraction { 2, 3 }, "0." + Repeat('6', 39) + "7" },
        { "%.128f", TFraction { 1, 3 }, "0." + Repeat('3', 128) },
        { "%.128f", TFraction { -1, 7 }, "-0." + [] { std::string S; for (int I = 0; I < 21; ++I) S += "142857"; return S; }() + "14" },
        { "%.4096f", TFraction { 1, 2 }, "0.5" + Repeat('0', 4095) },
        { "%.0f", TFraction { 999999, 1000000 }, "1" },
        { "%.3f", TFraction { -99995, 100000 }, "-1.000" },
        { "%.2f", TFraction { Int64Min, 1 }, "-9223372036854775808.00" },
        { "%.2f", TFraction { Int64Max, -1 }, "-9223372036854775807.00" },
        { "%.2f", TFraction { Int64Min, Int64Min }, "1.00" },
        { "%.3f", TFraction { Int64Min, 3 }, "-3074457345618258602.667" },
        { "%.20f", TFraction { 1, Int64Min }, "-0.00000000000000000011" },
        { "%.2f", TFraction { 1, Int64Min }, "0.00" },
        { "%.2f", TFraction { -5, 1000 }, "-0.01" },
        { "%.2f", std::int64_t { Int64Min }, "-9223372036854775808.00" },
        // A double shows its exact binary value, rounded the same way.
        { "%.40f", 0.1, "0.1000000000000000055511151231257827021182" },
        { "%.2f", 0.125, "0.13" },
        { "%.2f", 2.675, "2.67" },
        { "%.0f", 2.5, "3" },
        { "%.0f", -2.5, "-3" },
        { "%.2f", -0.001, "0.00" },
        { "%.2f", 0x1p100, "1267650600228229401496703205376.00" },
        { "%f", 1.0 / 3, "0.33" },
        // The smallest double ends in ...625 at its 1074th digit: beyond it
        // come zeros, and one digit short of it is a half, which goes up.
        { "%.1080f", 0x1p-1074, "0." + Repeat('0', 323) + "4940656458412465441765687928682213723650598026143247644255856825006755072702087518652998363616359923797965646954457177309266567103559397963987747960107818781263007131903114045278458171678489821036887186360569987307230500063874091535649843873124733972731696151400317153853980741262385655911710266585566867681870395603106249319452715914924553293054565444011274801297099995419319894090804165633245247571478690147267801593552386115501348035264934720193790268107107491703332226844753335720832431936092382893458368060106011506169809753078342277318329247904982524730776375927247874656084778203734469699533647017972677717585125660551199131504891101451037862738167250955837389733598993664809941164205702637090279242767544565229087538682506419718265533447265625000000" },
        { "%.1073f", 0x1p-1074, "0." + Repeat('0', 323) + "494065645841246544176568792868221372365059802614324764425585682500675507270208751865299836361635992379796564695445717730926656710355939796398774796010781878126300713190311404527845817167848982103688718636056998730723050006387409153564984387312473397273169615140031715385398074126238565591171026658556686768187039560310624931945271591492455329305456544401127480129709999541931989409080416563324524757147869014726780159355238611550134803526493472019379026810710749170333222684475333572083243193609238289345836806010601150616980975307834227731832924790498252473077637592724787465608477820373446969953364701797267771758512566055119913150489110145103786273816725095583738973359899366480994116420570263709027924276754456522908753868250641971826553344726563" },
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Format(C.Fmt, { C.Arg }), C.Expected) << C.Fmt;
}

// What cannot be shown is an error, never a crash or a field cut short.
TEST(Format, FieldsAboveTheLimitAreErrors)
{
    // The limit is spliced into the format strings as text, so these cases move with
    // FormatFieldLimit when it changes.
    const std::string Limit = std::to_string(FormatFieldLimit);
    const std::string Above = std::to_string(FormatFieldLimit + 1);
    // Width and precision are each tested one above the limit, alone and beside an ordinary
    // partner. The eleven-digit numbers are also too large for a 32-bit integer, so reading the
    // digits must not wrap round to a small, acceptable value.
    for (const std::string& Fmt : { std::string("%99999999999d"), "%" + Above + "d", "%-" + Above + "s", std::string("%.99999999999f"),
             "%." + Above + "f", "%1." + Above + "f", "%" + Above + ".2f" })
        EXPECT_THROW(Format(Fmt, { std::int64_t { 1 } }), EConvertError) << Fmt;
    EXPECT_EQ(Format("%" + Limit + "d", { std::int64_t { 1 } }), Repeat(' ', FormatFieldLimit - 1) + "1");
    // The limit applies to width and precision separately, not to the finished text: a zero with
    // Limit decimals also has its leading digit and the separator, hence two characters more.
    EXPECT_EQ(Format("%-" + Limit + "." + Limit + "f", { std::int64_t { 0 } }).size(), FormatFieldLimit + 2u);
}

// The codeset and the modifier after the name do not affect the result, and a name that is not
// known falls back to a point.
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
    // ReadLocaleSettings overwrites the shared separator, so this guard restores it while the code
    // at the end restores the variables.
    SeparatorGuard Guard('.');
    auto Restore = [](const char* Name, const char* Value) {
        if (Value)
            setenv(Name, Value, 1);
        else
            unsetenv(Name);
    };
    // Values are copied before the first change to the environment. The flags below keep an unset
    // variable apart from one set to empty text.
    std::string SavedAll = getenv("LC_ALL") ? getenv("LC_ALL") : "";
    std::string SavedNumeric = getenv("LC_NUMERIC") ? getenv("LC_NUMERIC") : "";
    std::string SavedLang = getenv("LANG") ? getenv("LANG") : "";
    bool HadAll = getenv("LC_ALL"), HadNumeric = getenv("LC_NUMERIC"), HadLang = getenv("LANG");

    // With LC_ALL out of the way, LC_NUMERIC and LANG disagree, so a comma proves that LC_NUMERIC
    // wins.
    unsetenv("LC_ALL");
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    ReadLocaleSettings();
    EXPECT_EQ(DecimalSeparator(), ',');

    // LC_NUMERIC still asks for a comma, so the point can only come from LC_ALL.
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

    // The checks above are EXPECT, which carries on after a failure, so this restoration is still
    // reached. An ASSERT above would return early and leak the changed variables into later tests.
    Restore("LC_ALL", HadAll ? SavedAll.c_str() : nullptr);
    Restore("LC_NUMERIC", HadNumeric ? SavedNumeric.c_str() : nullptr);
    Restore("LANG", HadLang ? SavedLang.c_str() : nullptr);
}

// Regional settings changed while the program runs reach the numbers it
// shows once the desktop announces them to the application, not before.
TEST(DecimalSeparator, FollowsTheDesktopsAnnouncementOfNewRegionalSettings)
{
    // Declared first and so destroyed last, after the application and both environment guards are
    // gone.
    SeparatorGuard Guard('.');
    // LC_ALL outranks LC_NUMERIC, so it has to be unset or the changes below would have no effect.
    EnvironmentGuard All("LC_ALL", nullptr);
    EnvironmentGuard Numeric("LC_NUMERIC", "en_US.UTF-8");
    int Argc = 0;
    TApplication App(Argc, nullptr);
    App.Initialize();
    ASSERT_EQ(Format("%.2f", { 1.5 }), "1.50");

    Numeric.Set("de_DE.UTF-8");
    EXPECT_EQ(Format("%.2f", { 1.5 }), "1.50") << "the separator changed before the announcement";
    // sendEvent delivers synchronously and does not take ownership, so the event can live on the
    // stack and the very next Format call already shows the result.
    QEvent Change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &Change);
    EXPECT_EQ(Format("%.2f", { 1.5 }), "1,50");

    // Switching back shows that later announcements are followed too, not just the first.
    Numeric.Set("en_US.UTF-8");
    QCoreApplication::sendEvent(QCoreApplication::instance(), &Change);
    EXPECT_EQ(Format("%.2f", { 1.5 }), "1.50");
}
