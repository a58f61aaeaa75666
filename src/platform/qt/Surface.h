#pragma once

#include "../SurfaceClient.h"

#include <QWidget>

// The Qt widget behind a custom control: it hands paint and mouse events to
// the control, which paints its graphic controls and routes presses to them.
class TSurface : public QWidget {
public:
    explicit TSurface(TSurfaceClient* Client, QWidget* Parent = nullptr);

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
    TSurfaceClient* Client_;
    qint64 PaintedPixels_ = 0;
};
