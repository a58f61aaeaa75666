#pragma once

#include "WindowHandle.h"

#include <QPlainTextEdit>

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
};
