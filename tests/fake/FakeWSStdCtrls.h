/*
 * Stands in for buttons, text boxes and static texts without a window system. Setters keep
 * captions, text and the tab wish in public fields for a test to read, while a click or new text
 * goes back to the control as a message. TFakeWSStdCtrls creates the windows.
 */
#pragma once

#include "FakeWindow.h"

#include "platform/WSStdCtrls.h"

#include <string>

class TFakeButton : public TFakeWindow<TButtonHandle> {
public:
    void SetCaption(const std::string& Value) override { Caption = Value; }
    void Click() override;

    std::string Caption;
};

class TFakeMemo : public TFakeWindow<TMemoHandle> {
public:
    // Typed in, or set: the text box tells its control.
    void SetText(const std::string& Value) override;
    // Colours, scroll bars and wrapping are accepted and dropped, so a test cannot read them back
    // from this window.
    void SetColors(TColor, TColor) override { }
    void SetScrollBars(bool, bool) override { }
    void SetWordWrap(bool) override { }
    void SetWantTabs(bool Value) override { WantTabs = Value; }

    std::string Text;
    bool WantTabs = false;
};

class TFakeStaticText : public TFakeWindow<TStaticTextHandle> {
public:
    void SetCaption(const std::string& Value) override { Caption = Value; }
    void SetAlignment(TAlignment) override { }
    void SetColors(TColor, TColor) override { }

    std::string Caption;
};

class TFakeWSStdCtrls : public TWSStdCtrls {
public:
    TButtonHandle* CreateButton(TButton* Control) override;
    TMemoHandle* CreateMemo(TMemo* Control) override;
    TStaticTextHandle* CreateStaticText(TStaticText* Control) override;
};
