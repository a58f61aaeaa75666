#pragma once

#include "platform/ExtCtrls.h"

#include <cstdint>
#include <map>

// A clock that moves only when the test says so: Advance fires every timer
// whose interval has passed, in time order, as often as it has passed.
class TManualClock : public TTimerClock {
public:
    TManualClock() { TTimerClock::SetCurrent(this); }
    ~TManualClock() override { TTimerClock::SetCurrent(nullptr); }

    void Arm(TTimer* Timer, int Interval) override { Armed_[Timer] = { Now_ + Interval, Interval }; }
    void Disarm(TTimer* Timer) override { Armed_.erase(Timer); }

    std::int64_t Now() const override { return Now_; }
    bool IsArmed(TTimer* Timer) const { return Armed_.count(Timer) != 0; }
    // Milliseconds until Timer fires; -1 when it is not armed.
    std::int64_t DueIn(TTimer* Timer) const
    {
        auto It = Armed_.find(Timer);
        return It == Armed_.end() ? -1 : It->second.Deadline - Now_;
    }

    void Advance(std::int64_t Milliseconds)
    {
        const std::int64_t Until = Now_ + Milliseconds;
        for (;;) {
            auto Next = Armed_.end();
            for (auto It = Armed_.begin(); It != Armed_.end(); ++It)
                if (It->second.Deadline <= Until && (Next == Armed_.end() || It->second.Deadline < Next->second.Deadline))
                    Next = It;
            if (Next == Armed_.end())
                break;
            TTimer* Timer = Next->first;
            Now_ = Next->second.Deadline;
            Next->second.Deadline += Next->second.Interval;
            Timer->Elapsed();
        }
        Now_ = Until;
    }

private:
    struct TArmed {
        std::int64_t Deadline;
        int Interval;
    };
    std::map<TTimer*, TArmed> Armed_;
    std::int64_t Now_ = 0;
};
