#pragma once

#include "WindowHandle.h"

#include <QWidget>

class TSurface;

// Takes the focus for the surface's graphic controls, which have no widget
// to take it: a widget of one pixel in the corner that shows nothing and lets
// the mouse through, so the surface paints and gets presses as before. Its
// focus and keys are its control's.
class TGraphicsStop : public TQtWindow<QWidget, TWindowHandle> {
public:
    explicit TGraphicsStop(TSurface* Surface);

protected:
    void paintEvent(QPaintEvent*) override { }
};

// The Qt widget behind a custom control's client area: it hands paint, mouse
// and size events to the control, which paints its graphic controls and
// routes presses to them.
class TSurface : public TQtWindow<QWidget, TSurfaceHandle> {
public:
    explicit TSurface(TWinControl* Control, QWidget* Parent = nullptr);
    ~TSurface() override;

    TGraphicsStop* GraphicsStop() override;
    bool HasGraphicsStop() const override { return GraphicsStop_ != nullptr; }
    bool HoldsFocus() const override { return false; }
    void ShowLandingFrame(const TRect& Area) override;
    void HideLandingFrame() override;
    // The widget that shows the landing frame, which is no control of its own.
    bool IsLandingFrame(const QObject* Object) const { return Object && Object == LandingFrame_; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void DeliverMouse(TMessageId Id, QMouseEvent* Event);

    TGraphicsStop* GraphicsStop_ = nullptr;
    QWidget* LandingFrame_ = nullptr;
};
