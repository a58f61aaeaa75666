/*
 * Checks when TTimer ticks, first on a TManualClock, where time moves only by Advance and counts
 * are exact to the millisecond, then on the real event loop. TCounter counts the ticks and can
 * switch its timer off from inside one; TFreeer deletes another timer from a tick. The clock is
 * declared before the timer, so it outlives it.
 */
#include "ManualClock.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <utility>
#include <gtest/gtest.h>

namespace {

struct TCounter {
    int Ticks = 0;
    // Null lets the timer run on.
    TTimer* DisableOnTick = nullptr;
    void Tick(TObject*)
    {
        ++Ticks;
        if (DisableOnTick)
            DisableOnTick->SetEnabled(false);
    }
};

} // namespace

TEST(Timer, FiresEveryIntervalWhileEnabled)
{
    TManualClock Clock;
    TCounter Counter;
    // Enabled from the start: nothing here switches it on.
    TTimer Timer(nullptr);
    Timer.OnTimer = TNotifyEvent(&Counter, &TCounter::Tick);
    Timer.SetInterval(1000);
    Clock.Advance(999);
    EXPECT_EQ(Counter.Ticks, 0);
    Clock.Advance(1);
    EXPECT_EQ(Counter.Ticks, 1);
    // One long step must give both ticks it spans, at 2000 and at 3000.
    Clock.Advance(2000);
    EXPECT_EQ(Counter.Ticks, 3);

    Timer.SetEnabled(false);
    Clock.Advance(5000);
    EXPECT_EQ(Counter.Ticks, 3);
    EXPECT_FALSE(Clock.IsArmed(&Timer));
}

TEST(Timer, ReenablingStartsAFullInterval)
{
    TManualClock Clock;
    TCounter Counter;
    TTimer Timer(nullptr);
    Timer.SetEnabled(false);
    Timer.OnTimer = TNotifyEvent(&Counter, &TCounter::Tick);
    Counter.DisableOnTick = &Timer;
    // Time spent disabled must not count: the timer is then due in 1000, its interval when none is
    // set, and not in 700.
    Clock.Advance(300);
    Timer.SetEnabled(true);
    EXPECT_EQ(Clock.DueIn(&Timer), 1000);
    Clock.Advance(1000);
    EXPECT_EQ(Counter.Ticks, 1);
    EXPECT_FALSE(Timer.Enabled());
    Clock.Advance(3000);
    EXPECT_EQ(Counter.Ticks, 1) << "a timer that disables itself fires once";
}

TEST(Timer, RealClockWaitsTheIntervalOnTheEventLoop)
{
    TCounter Counter;
    TTimer Timer(nullptr);
    Timer.SetEnabled(false);
    Timer.SetInterval(20);
    Timer.OnTimer = TNotifyEvent(&Counter, &TCounter::Tick);
    Counter.DisableOnTick = &Timer;
    QElapsedTimer Elapsed;
    Elapsed.start();
    Timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Counter.Ticks == 1; }, 5000));
    // One below the interval, since elapsed() counts whole milliseconds.
    EXPECT_GE(Elapsed.elapsed(), 19);
}

namespace {

// Frees another timer from its own tick, as a window closed from a timer's
// handler frees the timers it owns.
struct TFreeer {
    TTimer* Victim = nullptr;
    void Tick(TObject*)
    {
        // Victim is null before the delete runs, so later ticks of this timer delete nothing, and
        // the test can wait for the null.
        delete std::exchange(Victim, nullptr);
    }
};

} // namespace

TEST(Timer, FreedByAnotherTimersTickWhileItsOwnIsDueNeverFires)
{
    TFreeer Freeer;
    TCounter Counter;
    TTimer First(nullptr);
    First.SetEnabled(false);
    First.SetInterval(10);
    First.OnTimer = TNotifyEvent(&Freeer, &TFreeer::Tick);
    Freeer.Victim = new TTimer(nullptr);
    Freeer.Victim->SetEnabled(false);
    Freeer.Victim->SetInterval(10);
    Freeer.Victim->OnTimer = TNotifyEvent(&Counter, &TCounter::Tick);
    // Started before the victim with the same interval, so that its timeout comes first.
    First.SetEnabled(true);
    Freeer.Victim->SetEnabled(true);
    // Both come due in the same pass of the event loop; the first frees the
    // second before the second's timeout is handled.
    QThread::msleep(30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Freeer.Victim == nullptr; }, 5000));
    // Three more intervals, in which a stray tick of the freed timer would show.
    QTest::qWait(30);
    EXPECT_EQ(Counter.Ticks, 0);
}
