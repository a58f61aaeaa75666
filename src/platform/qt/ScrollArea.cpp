#include "ScrollArea.h"

#include "../Forms.h"
#include "Surface.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

TScrollArea::TScrollArea(TScrollingWinControl* Control)
    : Control_(Control)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    for (QScrollBar* Bar : { horizontalScrollBar(), verticalScrollBar() })
        Bar->setFocusPolicy(Qt::NoFocus);
}

TSurface* TScrollArea::Surface() const
{
    return static_cast<TSurface*>(widget());
}

void TScrollArea::SetEdges(int Top, int Bottom)
{
    if (viewportMargins() != QMargins(0, Top, 0, Bottom))
        setViewportMargins(0, Top, 0, Bottom);
}

void TScrollArea::ScrollInView(const TRect& R)
{
    auto Fit = [](int From, int Low, int High, int Visible) {
        if (High > From + Visible)
            From = High - Visible;
        return std::min(From, Low);
    };
    horizontalScrollBar()->setValue(Fit(horizontalScrollBar()->value(), R.Left, R.Right, viewport()->width()));
    verticalScrollBar()->setValue(Fit(verticalScrollBar()->value(), R.Top, R.Bottom, viewport()->height()));
}

bool TScrollArea::viewportEvent(QEvent* Event)
{
    // The bars came or went, or the window changed size: the aligned
    // controls follow the visible edges.
    if (Event->type() == QEvent::Resize) {
        for (QScrollBar* Bar : { horizontalScrollBar(), verticalScrollBar() })
            Bar->setSingleStep(20);
        if (Control_)
            Control_->Realign();
    }
    return QScrollArea::viewportEvent(Event);
}

void TScrollArea::wheelEvent(QWheelEvent* Event)
{
    QPoint Delta = Event->angleDelta();
    bool Across = std::abs(Delta.x()) > std::abs(Delta.y()) || verticalScrollBar()->maximum() == 0;
    QScrollBar* Bar = Across ? horizontalScrollBar() : verticalScrollBar();
    if (Bar->maximum() > 0)
        QCoreApplication::sendEvent(Bar, Event);
    else
        Event->ignore();
}

bool TScrollArea::focusNextPrevChild(bool Next)
{
    bool Moved = QWidget::focusNextPrevChild(Next);
    TWinControl* Control = Moved ? ControlOfWidget(focusWidget()) : nullptr;
    if (Control && Control_ && Control->Parent() == Control_ && Control->Align() == alNone)
        ScrollInView(Control->BoundsRect());
    return Moved;
}
