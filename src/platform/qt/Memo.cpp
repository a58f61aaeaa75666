#include "Memo.h"

#include "../StdCtrls.h"

#include <QKeyEvent>
#include <QMimeData>

TMemoWidget::TMemoWidget(TMemo* Control)
{
    QObject::connect(this, &QPlainTextEdit::textChanged, [this, Control] {
        TStrings Lines;
        const QString Text = toPlainText();
        if (!Text.isEmpty())
            for (const QString& Line : Text.split(QLatin1Char('\n')))
                Lines.Add(Line.toStdString());
        Control->LinesChanged(std::move(Lines));
    });
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

void TMemoWidget::insertFromMimeData(const QMimeData* Source)
{
    // X11 and Wayland hand an empty clipboard over as data of no format.
    if (Source && !Source->formats().isEmpty())
        QPlainTextEdit::insertFromMimeData(Source);
}
