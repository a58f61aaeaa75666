/*
 * Serves as a form's window, scrolling one surface and turning Qt's window events into messages
 * for the control. The constructor makes that surface, which SetExtent needs in place, and
 * DestroySurface deletes it. Activation, viewport resizes and closing reach the control as
 * messages only while there is one; a close is first asked about, then announced.
 */
#include "ScrollArea.h"

#include "../Forms.h"
#include "Surface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <cstdlib>
#ifndef Q_OS_WIN
#include <xcb/xproto.h>
#endif

TScrollArea::TScrollArea(TWinControl* Control)
    : TQtWindow(Control)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    // The bars refuse focus as the area itself does, so a click on them leaves it where it was.
    for (QScrollBar* Bar : { horizontalScrollBar(), verticalScrollBar() })
        Bar->setFocusPolicy(Qt::NoFocus);
    auto* Client = new TSurface(Control);
    setWidget(Client);
    // The surface paints all of itself; the scroll area would fill it first.
    Client->setAutoFillBackground(false);
}

TSurface* TScrollArea::Surface() const
{
    return static_cast<TSurface*>(widget());
}

void TScrollArea::DestroySurface()
{
    // takeWidget hands the surface's ownership to the caller, so it must be deleted here.
    delete takeWidget();
    ControlGone();
}

void TScrollArea::SetEdges(int Top, int Bottom)
{
    // New margins lay the viewport out again, and its resize sends LM_SIZE; unchanged edges are
    // left alone to spare that.
    if (viewportMargins() != QMargins(0, Top, 0, Bottom))
        setViewportMargins(0, Top, 0, Bottom);
}

void TScrollArea::SetExtent(int Width, int Height)
{
    // The surface fills the viewport until this minimum exceeds it: an extent 800 wide in a
    // viewport 600 wide leaves 200 to scroll.
    widget()->setMinimumSize(Width, Height);
}

TPoint TScrollArea::ScrollOrigin() const
{
    return { horizontalScrollBar()->value(), verticalScrollBar()->value() };
}

void TScrollArea::SetScrollOrigin(TPoint Value)
{
    horizontalScrollBar()->setValue(Value.X);
    verticalScrollBar()->setValue(Value.Y);
}

void TScrollArea::LayOutWhileHidden()
{
    // Qt holds back a hidden widget's resize event until it is shown, so one with the current size
    // is sent by hand.
    QResizeEvent Resized(size(), size());
    QCoreApplication::sendEvent(this, &Resized);
}

TWindowState TScrollArea::WindowState() const
{
    const Qt::WindowStates S = windowState();
    if (S & Qt::WindowMinimized)
        return wsMinimized;
    if (S & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

void TScrollArea::Show(TWindowState State)
{
    switch (State) {
    case wsMaximized: showMaximized(); break;
    case wsMinimized: showMinimized(); break;
    default: show(); break;
    }
}

void TScrollArea::SetWindowState(TWindowState State)
{
    switch (State) {
    case wsMaximized: showMaximized(); break;
    case wsMinimized: showMinimized(); break;
    // showNormal clears a maximized or minimized state, which show would keep.
    default: showNormal(); break;
    }
}

void TScrollArea::SetGeometry(int Left, int Top, int ClientWidth, int ClientHeight)
{
    move(Left, Top);
    resize(ClientWidth, ClientHeight);
}

TRect TScrollArea::FrameMargins() const
{
    const QWindow* Native = windowHandle();
    // Before the native window exists, the margins are all zero.
    const QMargins Frame = Native ? Native->frameMargins() : QMargins();
    return { Frame.left(), Frame.top(), Frame.right(), Frame.bottom() };
}

void TScrollArea::Deliver(TMessageId Id)
{
    if (!Control())
        return;
    TLMessage Message { Id };
    DeliverMessage(Control(), Message);
}

bool TScrollArea::event(QEvent* Event)
{
    if (Event->type() == QEvent::WindowActivate)
        Deliver(LM_ACTIVATE);
    return TQtWindow::event(Event);
}

bool TScrollArea::viewportEvent(QEvent* Event)
{
    // The bars came or went, or the window changed size: the aligned
    // controls follow the visible edges.
    if (Event->type() == QEvent::Resize) {
        for (QScrollBar* Bar : { horizontalScrollBar(), verticalScrollBar() })
            Bar->setSingleStep(20);
        Deliver(LM_SIZE);
    }
    return QScrollArea::viewportEvent(Event);
}

void TScrollArea::wheelEvent(QWheelEvent* Event)
{
    QPoint Delta = Event->angleDelta();
    // A mostly sideways turn goes across, and so does an upright one when there is nothing to
    // scroll vertically.
    bool Across = std::abs(Delta.x()) > std::abs(Delta.y()) || verticalScrollBar()->maximum() == 0;
    QScrollBar* Bar = Across ? horizontalScrollBar() : verticalScrollBar();
    if (Bar->maximum() > 0)
        QCoreApplication::sendEvent(Bar, Event);
    else
        Event->ignore();
}

void TScrollArea::closeEvent(QCloseEvent* Event)
{
    if (!Control()) {
        Event->accept();
        return;
    }
    TLMessage Query { LM_CLOSEQUERY };
    DeliverMessage(Control(), Query);
    // A nonzero result refuses the close: the window stays and LM_CLOSED is not sent.
    if (Query.Result) {
        Event->ignore();
        return;
    }
    Event->accept();
    Deliver(LM_CLOSED);
}

#ifndef Q_OS_WIN
// Another X client may destroy the window outright instead of asking it to
// close. Nothing is left to show or to ask then, so the form ends at once, as
// a close that cannot be refused or held.
bool TScrollArea::nativeEvent(const QByteArray& Type, void* Message, qintptr* Result)
{
    if (Type == "xcb_generic_event_t") {
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        // The high bit only marks an event sent by another client, so it is masked off before the
        // type is compared.
        if ((Event->response_type & 0x7F) == XCB_DESTROY_NOTIFY
            && static_cast<const xcb_destroy_notify_event_t*>(Message)->window == internalWinId())
            Deliver(LM_CLOSED);
    }
    return QScrollArea::nativeEvent(Type, Message, Result);
}
#endif
