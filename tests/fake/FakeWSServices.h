#pragma once

#include "platform/WSExtCtrls.h"
#include "platform/WSResources.h"
#include "platform/WSShell.h"
#include "platform/WSSysUtils.h"

#include <map>
#include <string>
#include <vector>

// Regional settings and locales as a test sets them; the locales asked for
// and the warnings given, written down.
class TFakeWSSysUtils : public TWSSysUtils {
public:
    TFormatSettings UserFormatSettings() override { return User; }
    std::optional<TFormatSettings> LocaleFormatSettings(const std::string& Name) override;
    void Warning(const std::string& Text) override { Warnings.push_back(Text); }

    TFormatSettings User;
    std::map<std::string, TFormatSettings> Locales;
    std::vector<std::string> Asked;
    std::vector<std::string> Warnings;
};

// The addresses opened, in order.
class TFakeWSShell : public TWSShell {
public:
    bool OpenUrl(const std::string& Url) override;

    std::vector<std::string> Opened;
};

class TFakeWSResources : public TWSResources {
public:
    std::optional<std::vector<unsigned char>> Bytes(const std::string& Name) override;

    std::map<std::string, std::string> Files;
    std::vector<std::string> Asked;
};

// A system clock that never moves; it writes down which timers it was told
// of.
class TFakeTimerClock : public TWSTimerClock {
public:
    void Arm(TTimer* Timer, int Interval) override { Armed[Timer] = Interval; }
    void Disarm(TTimer* Timer) override { Armed.erase(Timer); }
    void TimerDestroyed(TTimer* Timer) override;

    std::map<TTimer*, int> Armed;
    std::vector<TTimer*> Destroyed;
};
