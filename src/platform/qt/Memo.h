#pragma once

#include "../WSStdCtrls.h"
#include "WindowHandle.h"

#include <QPlainTextEdit>

class QMimeData;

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

protected:
    // Every paste comes here (keys, menu, middle button, drop); Qt 6.4 reads
    // the first format of the data without asking whether there is one.
    void insertFromMimeData(const QMimeData* Source) override;
};
