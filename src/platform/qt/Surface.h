#pragma once

#include "../SurfaceClient.h"
#include "WindowHandle.h"

#include <QWidget>

class TSurface;

// Takes the focus for the surface's graphic controls, which have no widget
// to take it: a widget of one pixel in the corner that shows nothing and lets
// the mouse through, so the surface paints and gets presses as before.
class TGraphicsStop : public QWidget, public TWindowHandle {
public:
    explicit TGraphicsStop(TSurface* Surface);

    QWidget* Widget() override { return this; }

protected:
    void paintEvent(QPaintEvent*) override { }
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    TSurface* Surface_;
};

// The Qt widget behind a custom control's client area: it hands paint and
// mouse events to the control, which paints its graphic controls and routes
// presses to them.
class TSurface : public QWidget, public TWindowHandle {
public:
    explicit TSurface(TSurfaceClient* Client, QWidget* Parent = nullptr);
    ~TSurface() override;

    QWidget* Widget() override { return this; }

    // The keyboard's way to the graphic controls: one stop in the tab order
    // for all of them, made when first asked for.
    TGraphicsStop* GraphicsStop();
    bool HasGraphicsStop() const { return GraphicsStop_ != nullptr; }
    // Where a drag from the keyboard would land a graphic control: shown over
    // Area above every child widget, painted by the client, or hidden.
    void ShowCarried(const TRect& Area);
    void HideCarried();
    // The widget that shows it, which is no control of its own.
    bool IsCarried(const QObject* Object) const { return Object && Object == Carried_; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    friend class TGraphicsStop;
    friend class TCarriedPlace;
    TSurfaceClient* Client_;
    TGraphicsStop* GraphicsStop_ = nullptr;
    QWidget* Carried_ = nullptr;
};
