/*
 * Paints a label with a dotted frame while it has the focus, which is why both focus handlers ask
 * for a repaint, and sends its control LM_CLICK after a left press and release inside it.
 */
#include "StaticText.h"

#include "../StdCtrls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

TStaticTextWidget::TStaticTextWidget(TStaticText* Control)
    : TQtWindow(Control)
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TStaticTextWidget::SetAlignment(TAlignment Value)
{
    const Qt::Alignment A = Value == taCenter ? Qt::AlignHCenter : Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(A | Qt::AlignTop);
}

void TStaticTextWidget::SetColors(TColor Back, TColor Text)
{
    QPalette P = palette();
    P.setColor(QPalette::Window, ToQColor(Back));
    P.setColor(QPalette::WindowText, ToQColor(Text));
    setPalette(P);
    setAutoFillBackground(true);
}

void TStaticTextWidget::focusInEvent(QFocusEvent* Event)
{
    QLabel::focusInEvent(Event);
    update();
}

void TStaticTextWidget::focusOutEvent(QFocusEvent* Event)
{
    QLabel::focusOutEvent(Event);
    update();
}

void TStaticTextWidget::paintEvent(QPaintEvent* Event)
{
    QLabel::paintEvent(Event);
    if (!hasFocus())
        return;
    QPainter Painter(this);
    QRect Text = QStyle::alignedRect(layoutDirection(), alignment(), fontMetrics().size(0, text()), contentsRect());
    QPen Pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    Painter.setPen(Pen);
    // Text 50 wide at x 10 gets its side lines at x 8 and 61, with one clear pixel between line
    // and text on each side. drawRect reaches one pixel past the rectangle's width and height, so
    // the intersection stops short of the widget's last column and row.
    Painter.drawRect(Text.adjusted(-2, 0, 1, -1) & rect().adjusted(0, 0, -1, -1));
}

void TStaticTextWidget::mousePressEvent(QMouseEvent* Event)
{
    Pressed_ = Event->button() == Qt::LeftButton;
}

void TStaticTextWidget::mouseReleaseEvent(QMouseEvent* Event)
{
    bool Click = Pressed_ && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
    // Cleared before the message goes out, so one press gives at most one click.
    Pressed_ = false;
    if (Click && Control()) {
        TLMessage Message { LM_CLICK };
        DeliverMessage(Control(), Message);
    }
}
