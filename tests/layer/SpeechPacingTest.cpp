#include "ManualClock.h"
#include "platform/SpeechPacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Nine words: the role, four, and the average's four.
const std::string Cycle = "Nozzle 3 firing, average 2.54";
constexpr std::int64_t CycleMs = 9 * 600;
// What follows the screen reader's own reading of a focused switch.
const std::string FocusedCycle = "firing, average 2.54";

struct THappening {
    enum TKind { Switch, LastSwitch, ReadingSwitch, FocusedSwitch, AwaitingSwitch, Key, Answer, Announcement };
    std::int64_t At;
    TKind Kind;
    // What the screen reader says of a focused switch, answers to a key, or
    // is given to announce.
    std::string Text = {};
};
using THappenings = std::vector<THappening>;

// A switch every second from From to To, in the kind given.
THappenings Switches(std::int64_t From, std::int64_t To, THappening::TKind Kind = THappening::Switch)
{
    THappenings Events;
    for (std::int64_t At = From; At <= To; At += 1000)
        Events.push_back({ At, Kind });
    return Events;
}

THappenings operator+(THappenings A, const THappenings& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Plays the events in time order (those at one moment in the order given)
// and tells when a switch's own line was announced.
std::vector<std::int64_t> Announced(THappenings Events)
{
    std::stable_sort(Events.begin(), Events.end(), [](const THappening& A, const THappening& B) { return A.At < B.At; });
    TManualClock Clock;
    TSpeechPacing Pacing;
    std::vector<std::int64_t> Times;
    for (const THappening& Event : Events) {
        Clock.Advance(Event.At - Clock.Now());
        TSpeechPacing::TSwitch Switch;
        switch (Event.Kind) {
        case THappening::Key: Pacing.Interrupted(); continue;
        case THappening::Answer: Pacing.Answered(Event.Text); continue;
        case THappening::Announcement: Pacing.Announced(Event.Text); continue;
        case THappening::LastSwitch: Switch.Last = true; break;
        case THappening::ReadingSwitch: Switch.Reading = true; break;
        case THappening::FocusedSwitch: Switch.ReaderSays = Event.Text; break;
        case THappening::AwaitingSwitch: Switch.Awaiting = true; break;
        case THappening::Switch: break;
        }
        if (Pacing.Switched(Switch.ReaderSays.empty() ? Cycle : FocusedCycle, Switch))
            Times.push_back(Event.At);
    }
    return Times;
}

struct TCase {
    const char* Name;
    THappenings Events;
    std::vector<std::int64_t> Expected;
};

} // namespace

// When a listener hears a run's switches, and which: each line is a
// switch's own, given at that switch, once what came before can have been
// heard at the assumed slow voice and the listener has had as long again.
TEST(SpeechPacing, ARunIsHeardAsOftenAsAListenerCanHearIt)
{
    const std::vector<TCase> Cases = {
        { "a free listener hears the first switch at once, then one as soon as the last was heard twice over",
            Switches(1000, 30000), { 1000, 12000, 23000 } },
        { "the run's last switch is heard at once, however busy the listener",
            Switches(1000, 4000) + THappenings { { 5000, THappening::LastSwitch } }, { 1000, 5000 } },
        { "a key the screen reader does not answer frees the listener, as a click does",
            Switches(1000, 10000) + THappenings { { 3500, THappening::Key } }, { 1000, 4000 } },
        { "a focused switch of a busy listener is the screen reader's reading alone, which takes their time",
            Switches(1000, 8000) + THappenings { { 6500, THappening::Answer, "e" }, { 9000, THappening::FocusedSwitch, "Nozzle 1 image" } }
                + Switches(10000, 12000),
            // The letter keeps the listener until 9700, the reading until
            // 11400; without the reading counted, 10000 would follow.
            { 1000, 12000 } },
        { "a focused switch of a free listener adds its state after the reading, and both take their time",
            Switches(1000, 11000) + THappenings { { 12000, THappening::FocusedSwitch, "Nozzle 1 image" } } + Switches(13000, 30000),
            // The reading is heard by 14400, the state by 18600, and as long
            // again to the listener lasts until 22800.
            { 1000, 12000, 23000 } },
        { "the newest state is not given behind a long announcement, where it would be old when heard",
            Switches(1000, 25000) + THappenings { { 11500, THappening::Announcement, "Nozzle 2 at x 379, y 130 on the plan" } },
            // The resting place is heard by 20500.
            { 1000, 19000 } },
        { "a line a key cut before it began is owed: the newest state follows what the key made the window say",
            Switches(1000, 25000) + THappenings { { 11500, THappening::Announcement, "Drag of nozzle 2 cancelled" },
                { 14500, THappening::Key }, { 14500, THappening::Announcement, "Nozzle 2 picked up" } },
            // The newest state at 14000 waits behind the cancel, heard by
            // 15100, and the key cuts it; the pick-up keeps the listener
            // until 17500, but the state is owed since 1000 and waits only
            // the last two seconds of it.
            { 1000, 14000, 16000 } },
        { "no line goes before what the window is about to say, but the last",
            Switches(1000, 11000) + THappenings { { 12000, THappening::AwaitingSwitch }, { 13000, THappening::AwaitingSwitch } }
                + Switches(14000, 15000) + THappenings { { 16000, THappening::AwaitingSwitch }, { 26000, THappening::AwaitingSwitch } }
                + THappenings { { 27000, THappening::LastSwitch } },
            { 1000, 14000, 27000 } },
        { "a caret move the screen reader reads keeps the listener busy, until the keys rest",
            Switches(1000, 20000) + THappenings { { 3000, THappening::Answer, "e" }, { 4200, THappening::Answer, "x" },
                { 5400, THappening::Answer, "a" }, { 6600, THappening::Answer, "m" } },
            // The last key's letter is heard by 7800, its rest lasts to 9800.
            { 1000, 10000 } },
        { "say-all's first line keeps the listener busy, and after it the run is heard between its lines",
            Switches(1000, 20000) + THappenings { { 2500, THappening::Answer, "This demonstration shows how to give a" } },
            // Seven words and the role: heard by 7300, read on until 9300.
            { 1000, 10000 } },
        { "an announcement keeps the listener busy as long as it takes to hear",
            Switches(1000, 20000) + THappenings { { 4500, THappening::Key },
                { 4500, THappening::Announcement, "Average 2.54, 3 nozzles firing, running" } },
            // Ten words: heard by 10500, where the key alone would free the
            // listener at once.
            { 1000, 11000 } },
        { "in a text box the listener has three times as long, but the newest state at least every 12 s",
            Switches(1000, 32000, THappening::ReadingSwitch), { 1000, 13000, 25000 } },
        { "the newest state comes every 12 s also while the listener reads the answers to their keys",
            Switches(1000, 24000) + THappenings { { 1500, THappening::Answer, "a" }, { 4500, THappening::Answer, "b" },
                    { 7500, THappening::Answer, "c" }, { 10500, THappening::Answer, "d" }, { 13500, THappening::Answer, "e" },
                    { 16500, THappening::Answer, "f" } },
            // The last letter is heard by 17700 and read on until 19700.
            { 1000, 13000, 20000 } },
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(Announced(Case.Events), Case.Expected) << Case.Name;
}

// A slower voice than the assumed one still never falls behind: each line
// leaves at least as long again before the next, so a voice at half the
// assumed rate has said one line before the next begins.
TEST(SpeechPacing, AVoiceAtHalfTheAssumedRateNeverFallsBehind)
{
    const std::vector<std::int64_t> Times = Announced(Switches(1000, 120000));
    ASSERT_GE(Times.size(), 10u);
    const std::int64_t HalfRateMs = TSpeechPacing::SpokenMilliseconds(Cycle, TSpeechPacing::AssumedWordsPerMinute / 2);
    for (std::size_t I = 1; I < Times.size(); ++I)
        EXPECT_GE(Times[I] - Times[I - 1], HalfRateMs) << "line " << I;
    EXPECT_EQ(HalfRateMs, 2 * CycleMs);
}

TEST(SpeechPacing, TimeToHearCountsTheRoleAndNumbersAsTheyAreRead)
{
    const struct {
        const char* Text;
        std::int64_t Words;
    } Cases[] = {
        { "Nozzle 3 firing, average 2.54", 9 },
        { "Nozzle 3 firing, average 2,54", 9 },
        { "Nozzle 2 at x 379, y 130 on the plan", 15 },
        { "Drag of nozzle 2 cancelled", 6 },
        { "", 1 },
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TSpeechPacing::SpokenMilliseconds(Case.Text, 100), Case.Words * 600) << Case.Text;
    EXPECT_EQ(TSpeechPacing::SpokenMilliseconds("Drag of nozzle 2 cancelled", 180), 6 * 60000 / 180);
}
