/*
 * Paints shapes and pictures on their controls' canvases and runs timers through a replaceable
 * clock. A timer arms itself on the clock current at that moment and keeps it in ArmedOn_, so that
 * disarming reaches the same clock later. The current clock is the one given to SetCurrent, else
 * the widgetset's, else one that never fires.
 */
#include "ExtCtrls.h"

#include "WSExtCtrls.h"

#include <chrono>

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
    // The rectangle moves in by half the pen, so that a thick outline stays inside the control: at
    // a width of 65, a pen of 3 gives X = 1 and W = 63, from 1 to 64. A clear pen counts as 0 and
    // gives the full 0 to 65.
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

// With no window system to run them, timers wait for ever.
class TStoppedClock : public TTimerClock {
public:
    void Arm(TTimer*, int) override { }
    void Disarm(TTimer*) override { }
};

TTimerClock& SystemClock()
{
    if (TWSTimerClock* Clock = TWSTimerClock::Current())
        return *Clock;
    static TStoppedClock Stopped;
    return Stopped;
}

TTimerClock* CurrentClock = nullptr;

} // namespace

TTimerClock& TTimerClock::Current()
{
    return CurrentClock ? *CurrentClock : SystemClock();
}

std::int64_t TTimerClock::Now() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Timers already armed stay on their old clock until their next Rearm, so that clock must outlive
// their time on it.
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
    // The system clock may still keep what it made for this timer while a
    // test's clock ran it.
    if (TWSTimerClock* System = TWSTimerClock::Current(); System && System != ArmedOn_)
        System->TimerDestroyed(this);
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
    // With an interval of zero or less the timer stays unarmed, even while enabled.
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
