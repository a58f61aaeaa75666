#pragma once

#include "StdCtrls.h"
#include "WSControls.h"

#include <string>

class TButtonHandle : public TWindowHandle {
public:
    virtual void SetCaption(const std::string& Value) = 0;
    // Presses the button, which tells its control LM_CLICK.
    virtual void Click() = 0;
};

// A text box, which tells its control each change of its text (LM_CHANGED).
class TMemoHandle : public TWindowHandle {
public:
    virtual void SetText(const std::string& Value) = 0;
    virtual void SetColors(TColor Back, TColor Text) = 0;
    virtual void SetScrollBars(bool Horizontal, bool Vertical) = 0;
    virtual void SetWordWrap(bool Value) = 0;
    // Tab types a tab character only while set.
    virtual void SetWantTabs(bool Value) = 0;
};

// A text that tells its control a click of the mouse (LM_CLICK).
class TStaticTextHandle : public TWindowHandle {
public:
    virtual void SetCaption(const std::string& Value) = 0;
    virtual void SetAlignment(TAlignment Value) = 0;
    virtual void SetColors(TColor Back, TColor Text) = 0;
};

// What only the window system can do for StdCtrls.
class TWSStdCtrls : public TService<TWSStdCtrls> {
public:
    virtual TButtonHandle* CreateButton(TButton* Control) = 0;
    virtual TMemoHandle* CreateMemo(TMemo* Control) = 0;
    virtual TStaticTextHandle* CreateStaticText(TStaticText* Control) = 0;
};
