/*
 * Answers locale, address, resource and timer calls from containers a test can fill or read.
 */
#include "FakeWSServices.h"

std::optional<TFormatSettings> TFakeWSSysUtils::LocaleFormatSettings(const std::string& Name)
{
    // Noted before the lookup, so names that are not found are listed too.
    Asked.push_back(Name);
    auto It = Locales.find(Name);
    return It == Locales.end() ? std::nullopt : std::optional(It->second);
}

bool TFakeWSShell::OpenUrl(const std::string& Url)
{
    Opened.push_back(Url);
    return true;
}

std::optional<std::vector<unsigned char>> TFakeWSResources::Bytes(const std::string& Name)
{
    Asked.push_back(Name);
    auto It = Files.find(Name);
    if (It == Files.end())
        return std::nullopt;
    // An empty file gives an empty vector, a missing one nullopt.
    return std::vector<unsigned char>(It->second.begin(), It->second.end());
}

void TFakeTimerClock::TimerDestroyed(TTimer* Timer)
{
    Armed.erase(Timer);
    Destroyed.push_back(Timer);
}
