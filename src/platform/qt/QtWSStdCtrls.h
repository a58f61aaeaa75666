/*
 * Declares the factory that gives buttons, memos and static texts their Qt widgets.
 */
#pragma once

#include "../WSStdCtrls.h"

class TQtWSStdCtrls : public TWSStdCtrls {
public:
    TButtonHandle* CreateButton(TButton* Control) override;
    TMemoHandle* CreateMemo(TMemo* Control) override;
    TStaticTextHandle* CreateStaticText(TStaticText* Control) override;
};
