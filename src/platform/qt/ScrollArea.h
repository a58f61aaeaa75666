#pragma once

#include "../Classes.h"
#include "WindowHandle.h"

#include <QMargins>
#include <QScrollArea>

class TScrollingWinControl;
class TSurface;

// The window of a scrolling control: Qt's scroll area, which moves the client
// surface inside its viewport and shows the bars it needs. The aligned
// controls lie in the viewport's margins, outside what scrolls.
class TScrollArea : public QScrollArea, public TWindowHandle {
public:
    explicit TScrollArea(TScrollingWinControl* Control);

    QWidget* Widget() override { return this; }
    // The client surface it scrolls.
    TSurface* Surface() const;

    // The room the aligned controls take along the top and bottom edges.
    void SetEdges(int Top, int Bottom);
    QMargins Edges() const { return viewportMargins(); }
    // The control is going; the window outlives it for a moment.
    void ControlGone() { Control_ = nullptr; }

    void ScrollInView(const TRect& R);

protected:
    bool viewportEvent(QEvent* Event) override;
    // A wheel turned down scrolls across where nothing is to scroll down.
    void wheelEvent(QWheelEvent* Event) override;
    // Keys no control took scroll nothing: they are the controls' to take.
    void keyPressEvent(QKeyEvent* Event) override { QWidget::keyPressEvent(Event); }
    // The keyboard reaches every control, so the one it moves to is
    // scrolled into view; the graphic controls' stop brings the one it
    // focuses into view itself.
    bool focusNextPrevChild(bool Next) override;

private:
    TScrollingWinControl* Control_;
};
