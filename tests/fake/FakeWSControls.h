#pragma once

#include "FakeWindow.h"

#include "platform/WSControls.h"

#include <memory>
#include <optional>

class TFakeScrolling;

class TFakeSurface : public TFakeWindow<TSurfaceHandle> {
public:
    // Inside a scrolling window: as large as the extent, or its viewport.
    explicit TFakeSurface(TWinControl* Control, TFakeScrolling* Area = nullptr) : Area_(Area) { FakeControl = Control; }

    // A new size is told to the control, as a window system does.
    void SetBounds(const TRect& Bounds) override;
    TWindowHandle* GraphicsStop() override;
    bool HasGraphicsStop() const override { return Stop_ != nullptr; }
    void ShowLandingFrame(const TRect& Area) override { LandingFrame = Area; }
    void HideLandingFrame() override { LandingFrame.reset(); }
    int Width() const override;
    int Height() const override;
    TPoint Scrolled() const override;

    std::optional<TRect> LandingFrame;

private:
    TFakeScrolling* Area_;
    std::unique_ptr<TFakeWindow<TWindowHandle>> Stop_;
};

class TFakeWSControls : public TWSControls {
public:
    TSurfaceHandle* CreateSurface(TCustomControl* Control) override;
    void SetTabOrder(const std::vector<TWindowHandle*>& List) override { TabOrder = List; }
    TWinControl* FocusedControl() const override;
    TPoint CursorPos() const override { return Cursor; }
    void SetCursorPos(TPoint Value) override { Cursor = Value; }

    // The last order the layer gave.
    std::vector<TWindowHandle*> TabOrder;
    TPoint Cursor;
};
