/*
 * Turns Qt's key and focus events into the layer's messages, and finds the widget behind a control
 * or the control behind a widget. TQtWindow::event asks ForwardInput first and handles the event
 * itself when that returns false. Otherwise the widget's own handling is passed to DeliverMessage
 * as a step.
 */
#include "WindowHandle.h"

#include "../Controls.h"

#include <QKeyEvent>

namespace {

QWidget* Widget(TWindowHandle* Handle)
{
    // A cast across to a sibling base of TQtWindow; a null handle gives null.
    auto* Window = dynamic_cast<TQtWindowBase*>(Handle);
    return Window ? Window->Widget() : nullptr;
}

TLMessage KeyMessage(TMessageId Id, const QKeyEvent& Event)
{
    TLMessage Message { Id };
    // Shift+Tab comes as a key of its own, with Shift held.
    const bool Tab = Event.key() == Qt::Key_Tab || Event.key() == Qt::Key_Backtab;
    Message.Key = Tab ? vkTab : ToKeyCode(Event.key());
    Message.Shift = ToShiftState(Event.modifiers(), Qt::NoButton);
    Message.Repeat = Event.isAutoRepeat();
    return Message;
}

} // namespace

bool ForwardInput(TQtWindowBase& Window, QEvent* Event, const std::function<bool()>& Own, bool& Result)
{
    TWinControl* Control = Window.Control();
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* Key = static_cast<QKeyEvent*>(Event);
        TLMessage Message = KeyMessage(Event->type() == QEvent::KeyPress ? LM_KEYDOWN : LM_KEYUP, *Key);
        // What event() returns if DeliverMessage does not run Own.
        Result = true;
        DeliverMessage(Control, Message, [&] {
            // Accepted beforehand, because Qt's handlers call ignore() on a key they do not use;
            // isAccepted() then tells whether the widget took it.
            Key->accept();
            Result = Own();
            return Key->isAccepted();
        });
        // The road went up to the form already: the key goes no further, to
        // no parent widget that would hand it on again.
        Key->accept();
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // False leaves the event to the widget's own event(), with no focus message to the
        // control.
        if (!Window.HoldsFocus())
            return false;
        TLMessage Message { Event->type() == QEvent::FocusIn ? LM_SETFOCUS : LM_KILLFOCUS };
        Result = true;
        DeliverMessage(Control, Message, [&] {
            Result = Own();
            return true;
        });
        return true;
    }
    default:
        return false;
    }
}

Qt::FocusReason ToQtFocusReason(TFocusReason Reason)
{
    switch (Reason) {
    case frActivation: return Qt::ActiveWindowFocusReason;
    case frTab: return Qt::TabFocusReason;
    case frBacktab: return Qt::BacktabFocusReason;
    default: return Qt::OtherFocusReason;
    }
}

QWidget* WidgetOf(const TWinControl& Control)
{
    return Widget(Control.Handle());
}

QWidget* ClientWidgetOf(const TWinControl& Control)
{
    return Widget(Control.ClientHandle());
}

TWinControl* ControlOfWidget(QWidget* Widget)
{
    // A window whose control has gone is passed over, and the search goes on from its parent.
    for (; Widget; Widget = Widget->parentWidget())
        if (auto* Window = dynamic_cast<TQtWindowBase*>(Widget); Window && Window->Control())
            return Window->Control();
    return nullptr;
}
