#include "FakeWidgetSet.h"
#include "ManualClock.h"

#include <gtest/gtest.h>

namespace {

struct TCounter {
    int Ticks = 0;
    void Tick(TObject*) { ++Ticks; }
};

} // namespace

// The window system's clock runs the timers, unless a test put in a clock of
// its own; a timer armed again goes to the clock in use then.
TEST(TimerClock, TimersRunOnTheSystemClockUnlessATestPutsInItsOwn)
{
    TFakeWidgetSet Widgets;
    TCounter Counter;
    TTimer Timer(nullptr);
    Timer.OnTimer = TNotifyEvent(&Counter, &TCounter::Tick);
    EXPECT_EQ(Widgets.Clock.Armed, (std::map<TTimer*, int> { { &Timer, 1000 } }));
    {
        TManualClock Manual;
        Timer.SetInterval(500);
        EXPECT_TRUE(Widgets.Clock.Armed.empty()) << "one timer runs on one clock";
        Manual.Advance(1000);
        EXPECT_EQ(Counter.Ticks, 2);
        Timer.SetEnabled(false);
    }
    Timer.SetEnabled(true);
    EXPECT_EQ(Widgets.Clock.Armed, (std::map<TTimer*, int> { { &Timer, 500 } }));
    Timer.SetInterval(0);
    EXPECT_TRUE(Widgets.Clock.Armed.empty()) << "a timer of no interval is not armed";
}

// What the system clock made for a timer is let go when the timer goes,
// even while a test's clock ran it.
TEST(TimerClock, AFreedTimerIsForgottenByTheSystemClock)
{
    TFakeWidgetSet Widgets;
    TTimer* Armed = new TTimer(nullptr);
    TTimer* Moved = new TTimer(nullptr);
    TManualClock Manual;
    Moved->SetInterval(10);
    delete Armed;
    delete Moved;
    EXPECT_EQ(Widgets.Clock.Destroyed, (std::vector<TTimer*> { Armed, Moved }));
    EXPECT_FALSE(Manual.IsArmed(Moved));
}

TEST(TimerClock, WithNoWindowSystemATimerWaits)
{
    TCounter Counter;
    TTimer Timer(nullptr);
    Timer.SetInterval(1);
    Timer.OnTimer = TNotifyEvent(&Counter, &TCounter::Tick);
    EXPECT_TRUE(Timer.Enabled());
    EXPECT_EQ(Counter.Ticks, 0);
    EXPECT_GT(TTimerClock::Current().Now(), 0) << "the clock still tells the time";
}
