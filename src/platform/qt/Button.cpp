/*
 * A click reaches the control as LM_CLICK, and is dropped when the widget has no control.
 */
#include "Button.h"

#include "../StdCtrls.h"

TButtonWidget::TButtonWidget(TButton* Control)
    : TQtWindow(Control)
{
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, [this] {
        if (!this->Control())
            return;
        TLMessage Message { LM_CLICK };
        DeliverMessage(this->Control(), Message);
    });
}
