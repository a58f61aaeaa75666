#pragma once

#include "WindowHandle.h"

#include <QPlainTextEdit>

class QMimeData;

class TMemo;

// The window of a memo: Qt's plain text box, which leaves Tab to the focus
// unless it wants tabs, and Ctrl+Tab to the focus always. It tells the memo
// each change of its text, which the memo keeps.
class TMemoWidget : public QPlainTextEdit, public TWindowHandle {
public:
    explicit TMemoWidget(TMemo* Control);

    QWidget* Widget() override { return this; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    // Every paste comes here (keys, menu, middle button, drop); Qt 6.4 reads
    // the first format of the data without asking whether there is one.
    void insertFromMimeData(const QMimeData* Source) override;
};
