#pragma once

#include "WindowHandle.h"

#include <QPlainTextEdit>

// The window of a memo: Qt's plain text box, which leaves Tab to the focus
// unless it wants tabs, and Ctrl+Tab to the focus always.
class TMemoWidget : public QPlainTextEdit, public TWindowHandle {
public:
    TMemoWidget();

    QWidget* Widget() override { return this; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};
