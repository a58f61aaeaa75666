#pragma once

#include "FakeWSControls.h"

#include "platform/WSForms.h"

#include <memory>
#include <string>

// A form's window on a screen of its own: the viewport is the window less the
// aligned controls' edges.
class TFakeScrolling : public TFakeWindow<TFormHandle> {
public:
    explicit TFakeScrolling(TWinControl* Control);
    ~TFakeScrolling() override;

    TFakeSurface* Surface() const override { return Surface_.get(); }
    void DestroySurface() override { Surface_.reset(); }
    int ViewportWidth() const override { return FakeBounds.Width(); }
    int ViewportHeight() const override { return FakeBounds.Height() - Top_ - Bottom_; }
    void SetEdges(int Top, int Bottom) override;
    int EdgeTop() const override { return Top_; }
    int EdgeBottom() const override { return Bottom_; }
    void SetExtent(int Width, int Height) override;
    TPoint ScrollOrigin() const override { return Origin_; }
    void SetScrollOrigin(TPoint Value) override { Origin_ = Value; }
    bool Showing() const override { return Shown; }
    void LayOutWhileHidden() override { }

    void SetCaption(const std::string& Value) override { Caption = Value; }
    TWindowState WindowState() const override { return State; }
    void Show(TWindowState Value) override;
    void SetWindowState(TWindowState Value) override { State = Value; }
    void Activate() override { }
    void SetGeometry(int Left, int Top, int ClientWidth, int ClientHeight) override;
    TRect FrameMargins() const override { return {}; }
    void Close() override { }

    int ExtentWidth = 0;
    int ExtentHeight = 0;
    bool Shown = false;
    TWindowState State = wsNormal;
    std::string Caption;

private:
    // The viewport changed size, as Qt's scroll area tells its control.
    void Resized();

    std::unique_ptr<TFakeSurface> Surface_;
    int Top_ = 0;
    int Bottom_ = 0;
    TPoint Origin_;
};

// The forms' windows, top-level each, the last made on top.
std::vector<TFakeScrolling*>& FakeTopLevels();

class TFakeWSForms : public TWSForms {
public:
    TFormHandle* CreateForm(TForm* Form) override { return new TFakeScrolling(Form); }
};
