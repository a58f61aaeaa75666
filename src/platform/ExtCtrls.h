#pragma once

#include "Controls.h"

#include <cstdint>
#include <memory>

enum TShapeType { stRectangle, stEllipse };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* AOwner);

    TBrush* Brush() { return &Brush_; }
    TPen* Pen() { return &Pen_; }
    TShapeType Shape() const { return Shape_; }
    void SetShape(TShapeType Value);
    TAccessibleRole AccessibleRole() const override { return arGraphic; }

protected:
    void Paint() override;

private:
    void StyleChanged(TObject*) { Invalidate(); }

    TBrush Brush_;
    TPen Pen_;
    TShapeType Shape_ = stRectangle;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);

    TPicture* Picture() { return &Picture_; }
    bool Stretch() const { return Stretch_; }
    void SetStretch(bool Value);
    TAccessibleRole AccessibleRole() const override { return arGraphic; }

protected:
    void Paint() override;

private:
    TPicture Picture_;
    bool Stretch_ = false;
};

// Time as the timers see it. The desktop's clock runs them for real; a test
// puts in a clock of its own and moves it by hand.
class TTimer;
class TTimerClock {
public:
    virtual ~TTimerClock() = default;
    virtual void Arm(TTimer* Timer, int Interval) = 0;
    virtual void Disarm(TTimer* Timer) = 0;
    // The timer is gone.
    virtual void TimerDestroyed(TTimer* Timer) { Disarm(Timer); }
    // Milliseconds on a clock that only goes forward, from a start of its own.
    virtual std::int64_t Now() const;

    // The clock in use; SetCurrent(nullptr) brings back the real one.
    static TTimerClock& Current();
    static void SetCurrent(TTimerClock* Clock);
};

// Fires OnTimer every Interval milliseconds while enabled.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return Enabled_; }
    void SetEnabled(bool Value);
    int Interval() const { return Interval_; }
    void SetInterval(int Value);

    // Called by the clock when the interval has passed.
    void Elapsed();

    TNotifyEvent OnTimer;

private:
    void Rearm();

    bool Enabled_ = true;
    int Interval_ = 1000;
    TTimerClock* ArmedOn_ = nullptr;
};
