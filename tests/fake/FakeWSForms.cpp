/*
 * Keeps the fake form windows in one shared list and tells their controls about size changes. A
 * window joins the list when made and leaves it when destroyed. SetEdges and SetGeometry pass
 * through Resized, which sends LM_SIZE, only when a value differs.
 */
#include "FakeWSForms.h"

#include "platform/Forms.h"

#include <algorithm>

std::vector<TFakeScrolling*>& FakeTopLevels()
{
    static std::vector<TFakeScrolling*> Windows;
    return Windows;
}

TFakeScrolling::TFakeScrolling(TWinControl* Control)
    : Surface_(std::make_unique<TFakeSurface>(Control, this))
{
    FakeControl = Control;
    // The surface's screen origin is worked out through this parent.
    Surface_->FakeParent = this;
    FakeTopLevels().push_back(this);
}

TFakeScrolling::~TFakeScrolling()
{
    std::erase(FakeTopLevels(), this);
}

void TFakeScrolling::SetEdges(int Top, int Bottom)
{
    if (Top == Top_ && Bottom == Bottom_)
        return;
    Top_ = Top;
    Bottom_ = Bottom;
    Resized();
}

void TFakeScrolling::SetExtent(int Width, int Height)
{
    ExtentWidth = Width;
    ExtentHeight = Height;
}

void TFakeScrolling::Show(TWindowState Value)
{
    Shown = true;
    State = Value;
}

void TFakeScrolling::SetGeometry(int Left, int Top, int ClientWidth, int ClientHeight)
{
    // Compared before FakeBounds is overwritten; a mere move sends no LM_SIZE.
    const bool Sized = ClientWidth != FakeBounds.Width() || ClientHeight != FakeBounds.Height();
    FakeBounds = Bounds(Left, Top, ClientWidth, ClientHeight);
    if (Sized)
        Resized();
}

void TFakeScrolling::Resized()
{
    if (!FakeControl)
        return;
    TLMessage Message { LM_SIZE };
    DeliverMessage(FakeControl, Message);
}
