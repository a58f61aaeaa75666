#pragma once

#include "../WSStdCtrls.h"
#include "WindowHandle.h"

#include <QLabel>

// The window of a static text: Qt's label, which tells its control of a
// click (a press and a release of the left button inside it) and shows its
// focus as desktop links do, with a dotted rectangle round its text.
class TStaticTextWidget : public TQtWindow<QLabel, TStaticTextHandle> {
public:
    explicit TStaticTextWidget(TStaticText* Control);

    void SetCaption(const std::string& Value) override { setText(QString::fromStdString(Value)); }
    void SetAlignment(TAlignment Value) override;
    void SetColors(TColor Back, TColor Text) override;

protected:
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    bool Pressed_ = false;
};
