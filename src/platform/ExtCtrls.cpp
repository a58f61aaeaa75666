#include "ExtCtrls.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 65, 65);
    Brush_.OnChange = TNotifyEvent(this, &TShape::StyleChanged);
    Pen_.OnChange = TNotifyEvent(this, &TShape::StyleChanged);
}

void TShape::SetShape(TShapeType Value)
{
    SetProperty(Shape_, Value, &TShape::Invalidate);
}

void TShape::Paint()
{
    TCanvas* C = Canvas();
    C->Pen()->Assign(Pen_);
    C->Brush()->Assign(Brush_);
    int PenWidth = Pen_.Style() == psClear ? 0 : Pen_.Width();
    int X = PenWidth / 2;
    int W = Width() - PenWidth + 1;
    int H = Height() - PenWidth + 1;
    if (PenWidth == 0) {
        --W;
        --H;
    }
    if (Shape_ == stEllipse)
        C->Ellipse(X, X, X + W, X + H);
    else
        C->Rectangle(X, X, X + W, X + H);
}

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 105, 105);
}

void TImage::SetStretch(bool Value)
{
    SetProperty(Stretch_, Value, &TImage::Invalidate);
}

void TImage::Paint()
{
    TGraphic* G = Picture_.Graphic();
    if (!G)
        return;
    if (Stretch_)
        Canvas()->StretchDraw(Bounds(0, 0, Width(), Height()), G);
    else
        Canvas()->StretchDraw(Bounds(0, 0, G->Width(), G->Height()), G);
}

namespace {

class TQtTimerClock : public TTimerClock {
public:
    void Arm(TTimer* Timer, int Interval) override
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

    void Disarm(TTimer* Timer) override
    {
        if (auto It = Timers_.find(Timer); It != Timers_.end() && It->second)
            It->second->stop();
    }

    void TimerDestroyed(TTimer* Timer) override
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

private:
    std::map<TTimer*, QPointer<QTimer>> Timers_;
    // The Qt timers whose timeouts are running, innermost last.
    std::vector<QTimer*> Firing_;
};

TQtTimerClock& RealClock()
{
    static TQtTimerClock Clock;
    return Clock;
}

TTimerClock* CurrentClock = nullptr;

} // namespace

TTimerClock& TTimerClock::Current()
{
    return CurrentClock ? *CurrentClock : RealClock();
}

std::int64_t TTimerClock::Now() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TTimerClock::SetCurrent(TTimerClock* Clock)
{
    CurrentClock = Clock;
}

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner)
{
    Rearm();
}

TTimer::~TTimer()
{
    if (ArmedOn_)
        ArmedOn_->TimerDestroyed(this);
    RealClock().TimerDestroyed(this);
}

void TTimer::SetEnabled(bool Value)
{
    SetProperty(Enabled_, Value, &TTimer::Rearm);
}

void TTimer::SetInterval(int Value)
{
    SetProperty(Interval_, Value, &TTimer::Rearm);
}

void TTimer::Rearm()
{
    if (ArmedOn_) {
        ArmedOn_->Disarm(this);
        ArmedOn_ = nullptr;
    }
    if (Enabled_ && Interval_ > 0) {
        ArmedOn_ = &TTimerClock::Current();
        ArmedOn_->Arm(this, Interval_);
    }
}

void TTimer::Elapsed()
{
    if (Enabled_)
        OnTimer(this);
}
