#include "Button.h"

#include "../StdCtrls.h"
#include "QtConvert.h"

#include <QKeyEvent>

TButtonWidget::TButtonWidget(TButton* Control)
{
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, [Control] { Control->OnClick(Control); });
}

void TButtonWidget::keyPressEvent(QKeyEvent* Event)
{
    if (ToKeyCode(Event->key()) == vkReturn && !Event->isAutoRepeat())
        click();
    else
        QPushButton::keyPressEvent(Event);
}
