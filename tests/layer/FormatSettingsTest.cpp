/*
 * Checks that number formatting uses separators read from the widgetset, and how a locale name is
 * looked up there. The separators are program-wide state: ReadLocaleSettings fills them,
 * SetDecimalSeparator overrides one, and Format uses what is current. A change in the widgetset
 * therefore shows only after the next read.
 */
#include "FakeWidgetSet.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

// Numbers follow the regional settings the widgetset reads, whichever
// platform keeps them.
TEST(FormatSettings, NumbersUseTheSeparatorsTheWidgetsetReads)
{
    struct {
        TFormatSettings User;
        const char* Average;
    } Cases[] = {
        { { ',', "." }, "0,67" },
        { { '.', "," }, "0.67" },
        { { ',', "\u202F" }, "0,67" },
    };
    for (const auto& Case : Cases) {
        TFakeWidgetSet Widgets;
        Widgets.SysUtils.User = Case.User;
        ReadLocaleSettings();
        EXPECT_EQ(Format("%.2f", { TFraction { 2, 3 } }), Case.Average);
        EXPECT_EQ(DecimalSeparator(), Case.User.DecimalSeparator);
        EXPECT_EQ(ThousandSeparator(), Case.User.ThousandSeparator);
    }
    // The loop's fake widgetset is gone by now, so this read falls back to the defaults and also
    // clears the last case's comma for later tests.
    ReadLocaleSettings();
    EXPECT_EQ(Format("%.2f", { TFraction { 2, 3 } }), "0.67") << "with no widgetset, a point";
}

TEST(FormatSettings, SettingsAreReadOnlyWhenAskedAgain)
{
    TFakeWidgetSet Widgets;
    Widgets.SysUtils.User = { ',', "." };
    ReadLocaleSettings();
    Widgets.SysUtils.User = { '.', "," };
    EXPECT_EQ(DecimalSeparator(), ',');
    SetDecimalSeparator(';');
    // A half is rounded away from zero: 1.25 to one decimal is 1.3, shown here with the separator
    // just set.
    EXPECT_EQ(Format("%.1f", { 1.25 }), "1;3");
    ReadLocaleSettings();
    EXPECT_EQ(DecimalSeparator(), '.');
}

// A locale name's code set and modifier say nothing of its numbers; C and
// POSIX are the defaults, and so is a name no locale has.
TEST(FormatSettings, ALocaleNameIsAskedForWithoutItsCodeSet)
{
    TFakeWidgetSet Widgets;
    Widgets.SysUtils.Locales["de_DE"] = { ',', "." };
    struct {
        const char* Name;
        // Null where the widgetset must not be asked at all, as opposed to being asked for a
        // locale it lacks.
        const char* Asked;
        char Decimal;
    } Cases[] = {
        { "de_DE.UTF-8", "de_DE", ',' },
        { "de_DE@euro", "de_DE", ',' },
        { "de_DE", "de_DE", ',' },
        { "xx_NOWHERE.UTF-8", "xx_NOWHERE", '.' },
        { "C.UTF-8", nullptr, '.' },
        { "POSIX", nullptr, '.' },
        { "", nullptr, '.' },
    };
    for (const auto& Case : Cases) {
        Widgets.SysUtils.Asked.clear();
        EXPECT_EQ(DecimalSeparatorOf(Case.Name), Case.Decimal) << Case.Name;
        EXPECT_EQ(Widgets.SysUtils.Asked, Case.Asked ? std::vector<std::string> { Case.Asked } : std::vector<std::string> {})
            << Case.Name;
    }
    EXPECT_EQ(FormatSettingsOf("de_DE.UTF-8").ThousandSeparator, ".");
    EXPECT_EQ(FormatSettingsOf("C").ThousandSeparator, ",");
}
