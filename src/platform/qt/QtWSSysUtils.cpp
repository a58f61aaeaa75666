/*
 * Finds number separators, from the user's settings or a named locale, and passes warnings to Qt's
 * message handler.
 */
#include "QtWSSysUtils.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <iterator>
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace {

// A separator as the layer writes it: a decimal separator is one ASCII
// character, or the point.
char DecimalOf(const QString& Text)
{
    // A comma stays a comma; empty text, or a separator beyond ASCII such as U+066B, becomes the
    // point.
    return Text.size() == 1 && Text[0].unicode() < 128 ? static_cast<char>(Text[0].unicode()) : '.';
}

#ifdef Q_OS_WIN
// One item of the user's regional format, with the user's own changes to it.
QString UserLocaleInfo(LCTYPE Item)
{
    wchar_t Buffer[16] = {};
    const int Length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, Item, Buffer, static_cast<int>(std::size(Buffer)));
    // The length counts the closing null: a comma comes back as 2 and one character is kept. Zero
    // means failure and gives a null string.
    return Length > 0 ? QString::fromWCharArray(Buffer, Length - 1) : QString();
}
#endif

} // namespace

TFormatSettings TQtWSSysUtils::UserFormatSettings()
{
#ifdef Q_OS_WIN
    TFormatSettings Settings;
    Settings.DecimalSeparator = DecimalOf(UserLocaleInfo(LOCALE_SDECIMAL));
    if (const QString Thousands = UserLocaleInfo(LOCALE_STHOUSAND); !Thousands.isNull())
        Settings.ThousandSeparator = Thousands.toStdString();
    return Settings;
#else
    // The first variable that is set and not empty wins, so LC_ALL overrides LC_NUMERIC, and that
    // overrides LANG.
    for (const char* Variable : { "LC_ALL", "LC_NUMERIC", "LANG" }) {
        const char* Value = std::getenv(Variable);
        if (Value && *Value)
            return FormatSettingsOf(Value);
    }
    return {};
#endif
}

std::optional<TFormatSettings> TQtWSSysUtils::LocaleFormatSettings(const std::string& Name)
{
    const QLocale Locale(QString::fromStdString(Name));
    // QLocale falls back to the C locale for a name it does not know.
    if (Locale.language() == QLocale::C)
        return std::nullopt;
    TFormatSettings Settings;
    Settings.DecimalSeparator = DecimalOf(Locale.decimalPoint());
    Settings.ThousandSeparator = Locale.groupSeparator().toStdString();
    return Settings;
}

void TQtWSSysUtils::Warning(const std::string& Text)
{
    qWarning("%s", Text.c_str());
}
