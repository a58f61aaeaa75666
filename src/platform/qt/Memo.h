#pragma once

#include "../WSStdCtrls.h"
#include "WindowHandle.h"

#include <QPlainTextEdit>

// The window of a memo: Qt's plain text box, which types the Tab its memo
// leaves it. It tells the memo each change of its text, which the memo keeps.
class TMemoWidget : public TQtWindow<QPlainTextEdit, TMemoHandle> {
public:
    explicit TMemoWidget(TMemo* Control);

    void SetText(const std::string& Value) override { setPlainText(QString::fromStdString(Value)); }
    void SetColors(TColor Back, TColor Text) override;
    void SetScrollBars(bool Horizontal, bool Vertical) override;
    void SetWordWrap(bool Value) override;
    void SetWantTabs(bool Value) override { setTabChangesFocus(!Value); }
};
