#pragma once

#include "../WSExtCtrls.h"

#include <QPointer>
#include <QTimer>
#include <map>
#include <vector>

// The timers on Qt's event loop: one precise QTimer for each timer armed.
class TQtTimerClock : public TWSTimerClock {
public:
    void Arm(TTimer* Timer, int Interval) override;
    void Disarm(TTimer* Timer) override;
    void TimerDestroyed(TTimer* Timer) override;

private:
    std::map<TTimer*, QPointer<QTimer>> Timers_;
    // The Qt timers whose timeouts are running, innermost last.
    std::vector<QTimer*> Firing_;
};
