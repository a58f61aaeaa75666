#pragma once

#include "../WSSysUtils.h"

// The regional settings where each platform keeps them: the locale variables
// on Linux, the user's regional format on Windows; the locales' separators
// from Qt's locale data; warnings through Qt's message handler, which holds
// them while the program starts.
class TQtWSSysUtils : public TWSSysUtils {
public:
    TFormatSettings UserFormatSettings() override;
    std::optional<TFormatSettings> LocaleFormatSettings(const std::string& Name) override;
    void Warning(const std::string& Text) override;
};
