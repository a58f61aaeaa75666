#include "QtWSExtCtrls.h"

#include <QCoreApplication>
#include <algorithm>

void TQtTimerClock::Arm(TTimer* Timer, int Interval)
{
    auto& Slot = Timers_[Timer];
    if (!Slot) {
        // The application owns them, so that one still left for a loop
        // that never runs again goes with it.
        Slot = new QTimer(QCoreApplication::instance());
        Slot->setTimerType(Qt::PreciseTimer);
        QObject::connect(Slot, &QTimer::timeout, [this, Timer, Self = Slot.data()] {
            Firing_.push_back(Self);
            Timer->Elapsed();
            Firing_.pop_back();
        });
    }
    Slot->start(Interval);
}

void TQtTimerClock::Disarm(TTimer* Timer)
{
    if (auto It = Timers_.find(Timer); It != Timers_.end() && It->second)
        It->second->stop();
}

void TQtTimerClock::TimerDestroyed(TTimer* Timer)
{
    auto It = Timers_.find(Timer);
    if (It == Timers_.end())
        return;
    QTimer* Gone = It->second;
    Timers_.erase(It);
    if (!Gone)
        return;
    // A timer can be freed from another timer's handler while its own
    // timeout is due in the same pass of the event loop: stopped and cut
    // loose here, the Qt timer can no longer reach it. One whose own
    // timeout is running is deleted once the loop is back; any other
    // goes now, as the loop may never run again (the last ones go in
    // the application's destructor, after its loop has returned).
    Gone->stop();
    Gone->disconnect();
    if (std::find(Firing_.begin(), Firing_.end(), Gone) != Firing_.end())
        Gone->deleteLater();
    else
        delete Gone;
}
