/*
 * Makes the Qt widget behind each standard control and returns it as the layer's handle, a new one
 * every call.
 */
#include "QtWSStdCtrls.h"

#include "Button.h"
#include "Memo.h"
#include "StaticText.h"

TButtonHandle* TQtWSStdCtrls::CreateButton(TButton* Control)
{
    return new TButtonWidget(Control);
}

TMemoHandle* TQtWSStdCtrls::CreateMemo(TMemo* Control)
{
    return new TMemoWidget(Control);
}

TStaticTextHandle* TQtWSStdCtrls::CreateStaticText(TStaticText* Control)
{
    return new TStaticTextWidget(Control);
}
