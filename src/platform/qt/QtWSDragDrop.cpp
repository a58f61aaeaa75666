#include "QtWSDragDrop.h"

#include "WindowHandle.h"

#include <QApplication>
#include <QMouseEvent>

void TQtWSDragDrop::CaptureInput(TControl* Capture)
{
    Capture_ = Capture;
    if (!std::exchange(Capturing_, true))
        QCoreApplication::instance()->installEventFilter(this);
}

// Called from inside the filter too, as a drag ends at the input it hands
// on, which Qt allows.
void TQtWSDragDrop::ReleaseInput()
{
    Capture_ = nullptr;
    if (std::exchange(Capturing_, false))
        QCoreApplication::instance()->removeEventFilter(this);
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
