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

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    friend class TGraphicsStop;
    TSurfaceClient* Client_;
    QWidget* GraphicsStop_ = nullptr;
};
