#pragma once

#include "WindowHandle.h"

#include <QPushButton>

class TButton;

// The window of a button: Qt's push button, which Enter presses too, as
// Space does.
class TButtonWidget : public QPushButton, public TWindowHandle {
public:
    explicit TButtonWidget(TButton* Control);

    QWidget* Widget() override { return this; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};
