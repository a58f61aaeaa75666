#include "QtWSDragDrop.h"

#include "WindowHandle.h"

#include <QApplication>
#include <QMouseEvent>

#ifndef Q_OS_WIN
namespace {

// Ours that a drop could land on, the active one first: a window placed
// over the others is activated.
std::vector<QWidget*> OurWindows()
{
    std::vector<QWidget*> Windows;
    QWidget* Active = QApplication::activeWindow();
    if (Active && Active->isVisible())
        Windows.push_back(Active);
    const QWidgetList All = QApplication::topLevelWidgets();
    for (auto It = All.rbegin(); It != All.rend(); ++It)
        if (*It != Active && (*It)->isVisible() && !(*It)->isMinimized() && ControlOfWidget(*It))
            Windows.push_back(*It);
    return Windows;
}

} // namespace
#endif

void TQtWSDragDrop::CaptureInput(TControl* Capture)
{
    Capture_ = Capture;
    if (!std::exchange(Capturing_, true))
        QCoreApplication::instance()->installEventFilter(this);
#ifndef Q_OS_WIN
    // A drag of the mouse asks the display once how the windows lie.
    if (Capture)
        Stacking_.Take(OurWindows());
#endif
}

// Called from inside the filter too, as a drag ends at the input it hands
// on, which Qt allows.
void TQtWSDragDrop::ReleaseInput()
{
    Capture_ = nullptr;
    if (std::exchange(Capturing_, false))
        QCoreApplication::instance()->removeEventFilter(this);
#ifndef Q_OS_WIN
    Stacking_.Clear();
#endif
}

void TQtWSDragDrop::SetDragCursor(TCursor Cursor)
{
    if (std::exchange(CursorSet_, true))
        QApplication::changeOverrideCursor(ToQtCursor(Cursor));
    else
        QApplication::setOverrideCursor(ToQtCursor(Cursor));
}

void TQtWSDragDrop::RestoreCursor()
{
    if (std::exchange(CursorSet_, false))
        QApplication::restoreOverrideCursor();
}

#ifdef Q_OS_WIN
// Windows answers from the window manager's own tables, at no cost.
TWinControl* TQtWSDragDrop::WindowAt(TPoint ScreenPoint, bool& OnClient) const
{
    const QPoint P = ToQPoint(ScreenPoint);
    QWidget* Under = QApplication::widgetAt(P);
    TWinControl* Window = ControlOfWidget(Under);
    if (!Window) {
        // The frame of a window of ours, title bar included, belongs to it.
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (Top->isVisible() && Top->frameGeometry().contains(P))
                Window = ControlOfWidget(Top);
    }
    OnClient = Window && (!Under || Under == ClientWidgetOf(Window));
    return Window;
}
#else
// Qt's own widgetAt asks an X server for the window under the point with a
// round trip for each level of its tree, at every move of a drag. Ours are
// known here, and where other programs' windows lay over them was asked once
// as the drag began; on Wayland the pointer is ours only over our own.
TWinControl* TQtWSDragDrop::WindowAt(TPoint ScreenPoint, bool& OnClient) const
{
    const QPoint P = ToQPoint(ScreenPoint);
    OnClient = false;
    const std::vector<QWidget*> Windows = OurWindows();
    Stacking_.Refresh(Windows);
    for (QWidget* Top : Stacking_.InOrder(Windows)) {
        if (!Top->frameGeometry().contains(P))
            continue;
        if (Stacking_.CoveredAt(Top, P))
            return nullptr;
        QWidget* Under = nullptr;
        if (Top->geometry().contains(P)) {
            const QPoint Local = Top->mapFromGlobal(P);
            Under = Top->childAt(Local);
            if (!Under)
                Under = Top;
        }
        TWinControl* Window = ControlOfWidget(Under ? Under : Top);
        OnClient = Window && (!Under || Under == ClientWidgetOf(Window));
        return Window;
    }
    return nullptr;
}
#endif

bool TQtWSDragDrop::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        if (!Watched->isWidgetType())
            return false;
        auto* Pointer = static_cast<QMouseEvent*>(Event);
        const bool Press = Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
        TLMessage Message { Press ? LM_MOUSEDOWN : Event->type() == QEvent::MouseMove ? LM_MOUSEMOVE : LM_MOUSEUP };
        Message.ScreenPos = FromQPoint(Pointer->globalPosition().toPoint());
        Message.Button = ToMouseButton(Pointer->button());
        Message.Shift = ToShiftState(Pointer->modifiers(), Pointer->buttons());
        if (!Capture_) {
            // A drag from the keyboard: the press still goes on to where it
            // happened.
            if (Press)
                DeliverMessage(nullptr, Message);
            return false;
        }
        Message.Pos = Capture_->ScreenToClient(Message.ScreenPos);
        DeliverMessage(Capture_, Message);
        return Message.Handled;
    }
    case QEvent::ApplicationStateChange:
        // The news is in the event; a sender need not have updated the
        // application's own state first.
        if (static_cast<QApplicationStateChangeEvent*>(Event)->applicationState() != Qt::ApplicationActive) {
            TLMessage Message { LM_CANCELMODE };
            DeliverMessage(nullptr, Message);
        }
        return false;
    default:
        return false;
    }
}
