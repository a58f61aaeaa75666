#pragma once

#include "Classes.h"
#include "SysUtils.h"

#include <optional>
#include <string>

// What SysUtils needs of the platform: where the user's regional settings
// are kept, what a locale's numbers look like, and where a warning goes.
class TWSSysUtils : public TService<TWSSysUtils> {
public:
    // The separators of the user's regional settings.
    virtual TFormatSettings UserFormatSettings() = 0;
    // The separators of a locale named as "de_DE"; none for a name not known.
    virtual std::optional<TFormatSettings> LocaleFormatSettings(const std::string& Name) = 0;
    // A line for the program's log.
    virtual void Warning(const std::string& Text) = 0;
};
