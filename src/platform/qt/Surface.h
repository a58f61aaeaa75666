#pragma once

#include "../SurfaceClient.h"

#include <QWidget>

// The Qt widget behind a custom control: it hands paint and mouse events to
// the control, which paints its graphic controls and routes presses to them.
class TSurface : public QWidget {
public:
    explicit TSurface(TSurfaceClient* Client, QWidget* Parent = nullptr);
    ~TSurface() override;

    // The keyboard's way to the graphic controls: one stop in the tab order
    // for all of them, made when first asked for.
    QWidget* GraphicsStop();
    bool HasGraphicsStop() const { return GraphicsStop_ != nullptr; }
    // Where a drag from the keyboard would land a graphic control: shown over
    // Area above every child widget, painted by the client, or hidden.
    void ShowCarried(const TRect& Area);
    void HideCarried();
    // The widget that shows it, which is no control of its own.
    bool IsCarried(const QObject* Object) const { return Object && Object == Carried_; }

    // For tests and measurements only.
    // Area painted since the last call, in pixels.
    qint64 TakePaintedPixels();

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
    QWidget* GraphicsStop_ = nullptr;
    QWidget* Carried_ = nullptr;
    qint64 PaintedPixels_ = 0;
};
