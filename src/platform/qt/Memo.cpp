#include "Memo.h"

#include "../StdCtrls.h"

#include <QKeyEvent>

TMemoWidget::TMemoWidget(TMemo* Control)
    : TQtWindow(Control)
{
    QObject::connect(this, &QPlainTextEdit::textChanged, [this] {
        if (!this->Control())
            return;
        TLMessage Message { LM_CHANGED };
        Message.Text = toPlainText().toStdString();
        DeliverMessage(this->Control(), Message);
    });
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TMemoWidget::SetColors(TColor Back, TColor Text)
{
    QPalette P = palette();
    P.setColor(QPalette::Base, ToQColor(Back));
    P.setColor(QPalette::Text, ToQColor(Text));
    setPalette(P);
}

void TMemoWidget::SetScrollBars(bool Horizontal, bool Vertical)
{
    setVerticalScrollBarPolicy(Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemoWidget::SetWordWrap(bool Value)
{
    setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemoWidget::keyPressEvent(QKeyEvent* Event)
{
    const bool Tab = Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab;
    if (Tab && Event->modifiers() & Qt::ControlModifier) {
        // Past the text box's own refusal to let go while it wants tabs.
        QAbstractScrollArea::focusNextPrevChild(Event->key() == Qt::Key_Tab
                                                && !(Event->modifiers() & Qt::ShiftModifier));
        return;
    }
    QPlainTextEdit::keyPressEvent(Event);
}
