#pragma once

#include "../WSStdCtrls.h"
#include "WindowHandle.h"

#include <QPushButton>

// The window of a button: Qt's push button, which tells its control each
// click.
class TButtonWidget : public TQtWindow<QPushButton, TButtonHandle> {
public:
    explicit TButtonWidget(TButton* Control);

    void SetCaption(const std::string& Value) override { setText(QString::fromStdString(Value)); }
    void Click() override { click(); }
};
