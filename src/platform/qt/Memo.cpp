/*
 * Sends each change of Qt's text box to the memo as the whole text, and applies colours, scroll
 * bars and wrapping to the box.
 */
#include "Memo.h"

#include "../StdCtrls.h"

#include <QMimeData>

TMemoWidget::TMemoWidget(TMemo* Control)
    : TQtWindow(Control)
{
    // Qt also emits this for setPlainText, so text set through SetText comes back as LM_CHANGED.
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
    // Starting from the current palette keeps the other roles, such as the selection's.
    QPalette P = palette();
    P.setColor(QPalette::Base, ToQColor(Back));
    P.setColor(QPalette::Text, ToQColor(Text));
    setPalette(P);
}

void TMemoWidget::SetScrollBars(bool Horizontal, bool Vertical)
{
    // A bar turned off is only hidden; the text still scrolls with the caret.
    setVerticalScrollBarPolicy(Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemoWidget::SetWordWrap(bool Value)
{
    setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemoWidget::insertFromMimeData(const QMimeData* Source)
{
    // X11 and Wayland hand an empty clipboard over as data of no format.
    if (Source && !Source->formats().isEmpty())
        QPlainTextEdit::insertFromMimeData(Source);
}
