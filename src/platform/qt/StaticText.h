#pragma once

#include "WindowHandle.h"

#include <QLabel>

class TStaticText;

// The window of a static text: Qt's label, which reports a click (a press
// and a release of the left button inside it, or Enter or Space while it has
// the focus) and shows its focus as desktop links do, with a dotted
// rectangle round its text.
class TStaticTextWidget : public QLabel, public TWindowHandle {
public:
    explicit TStaticTextWidget(TStaticText* Control);

    QWidget* Widget() override { return this; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TStaticText* Control_;
    bool Pressed_ = false;
};
