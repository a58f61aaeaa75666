#pragma once

#include "platform/Graphics.h"
#include "platform/WSControls.h"

#include <vector>

class TWinControl;

// A window of the fake widgetset: it holds what it is told, and answers from
// that. A window without a parent lies on the screen where its bounds say.
class TFakeWindowBase {
public:
    virtual ~TFakeWindowBase() = default;
    // The control the window stands for.
    TWinControl* FakeControl = nullptr;
    TFakeWindowBase* FakeParent = nullptr;
    TRect FakeBounds;
    bool FakeVisible = true;
    bool FakeEnabled = true;
    bool FakeTabStop = false;
    TCursor FakeCursor = crDefault;
    TFocusReason FakeFocusReason = frOther;
    std::vector<TRect> FakeInvalidated;

    TPoint FakeScreenOrigin() const
    {
        TPoint Origin = FakeParent ? FakeParent->FakeScreenOrigin() : TPoint {};
        const TPoint Shift = Scrolled();
        return { Origin.X + FakeBounds.Left - Shift.X, Origin.Y + FakeBounds.Top - Shift.Y };
    }
    // How far the window's parent has scrolled it.
    virtual TPoint Scrolled() const { return {}; }
};

// The one window with the keyboard focus, or null.
TFakeWindowBase*& FakeFocus();
// Gives To the focus, the window that had it LM_KILLFOCUS and To LM_SETFOCUS.
void MoveFakeFocus(TFakeWindowBase* To);

template <class TInterface>
class TFakeWindow : public TInterface, public TFakeWindowBase {
public:
    ~TFakeWindow() override
    {
        if (FakeFocus() == this)
            FakeFocus() = nullptr;
    }
    void SetParent(TWindowHandle* Parent) override { FakeParent = dynamic_cast<TFakeWindowBase*>(Parent); }
    void SetBounds(const TRect& Bounds) override { FakeBounds = Bounds; }
    void SetVisible(bool Value) override { FakeVisible = Value; }
    void SetEnabled(bool Value) override { FakeEnabled = Value; }
    void SetFont(const TFont&) override { }
    void SetCursor(TCursor Value) override { FakeCursor = Value; }
    void SetTabStop(bool Value) override { FakeTabStop = Value; }
    // Tells the windows' controls, as a window system does.
    void SetFocus(TFocusReason Reason) override
    {
        FakeFocusReason = Reason;
        MoveFakeFocus(this);
    }
    bool Focused() const override { return FakeFocus() == this; }
    int Width() const override { return FakeBounds.Width(); }
    int Height() const override { return FakeBounds.Height(); }
    TPoint ScreenOrigin() const override { return FakeScreenOrigin(); }
    void Invalidate(const TRect& Rect) override { FakeInvalidated.push_back(Rect); }
};
