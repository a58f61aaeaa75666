/*
 * Models windows without a window system: focus moves and size changes become messages to the
 * controls. One process-wide pointer holds the focus. A surface takes its size from its scroll
 * area, if it has one, or else from its own bounds.
 */
#include "FakeWSControls.h"

#include "FakeWSForms.h"

#include "platform/Controls.h"

#include <algorithm>
#include <utility>

TFakeWindowBase*& FakeFocus()
{
    static TFakeWindowBase* Focus = nullptr;
    return Focus;
}

void MoveFakeFocus(TFakeWindowBase* To)
{
    TFakeWindowBase* From = FakeFocus();
    if (From == To)
        return;
    // Stored before the messages go out, so a handler asking for the focused control gets the new
    // one.
    FakeFocus() = To;
    for (auto [Window, Id] : { std::pair { From, LM_KILLFOCUS }, { To, LM_SETFOCUS } })
        if (Window && Window->FakeControl) {
            TLMessage Message { Id };
            DeliverMessage(Window->FakeControl, Message);
        }
}

void TFakeSurface::SetBounds(const TRect& Bounds)
{
    const bool Sized = Bounds.Width() != FakeBounds.Width() || Bounds.Height() != FakeBounds.Height();
    FakeBounds = Bounds;
    // A move alone sends nothing.
    if (Sized && FakeControl) {
        TLMessage Message { LM_SIZE };
        DeliverMessage(FakeControl, Message);
    }
}

TWindowHandle* TFakeSurface::GraphicsStop()
{
    if (!Stop_) {
        Stop_ = std::make_unique<TFakeWindow<TWindowHandle>>();
        Stop_->FakeParent = this;
        Stop_->FakeControl = FakeControl;
        Stop_->FakeBounds = Bounds(0, 0, 1, 1);
    }
    return Stop_.get();
}

int TFakeSurface::Width() const
{
    // An extent of 300 in a viewport of 500 gives 500.
    return Area_ ? std::max(Area_->ExtentWidth, Area_->ViewportWidth()) : FakeBounds.Width();
}

int TFakeSurface::Height() const
{
    return Area_ ? std::max(Area_->ExtentHeight, Area_->ViewportHeight()) : FakeBounds.Height();
}

// The surface lies inside the viewport, below the top edge, moved by the
// scroll.
TPoint TFakeSurface::Scrolled() const
{
    if (!Area_)
        return {};
    const TPoint Origin = Area_->ScrollOrigin();
    // With the top edge at 20, Y is -20 unscrolled and 30 when scrolled by 50.
    return { Origin.X, Origin.Y - Area_->EdgeTop() };
}

TSurfaceHandle* TFakeWSControls::CreateSurface(TCustomControl* Control)
{
    return new TFakeSurface(Control);
}

TWinControl* TFakeWSControls::FocusedControl() const
{
    return FakeFocus() ? FakeFocus()->FakeControl : nullptr;
}
