#pragma once

#include "Controls.h"

#include <string>
#include <utility>

class TButtonHandle;
class TMemoHandle;
class TStaticTextHandle;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A caption painted by its parent. With AutoSize on, a new caption resizes the
// label to its text and keeps its left edge.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);

    const std::string& Caption() const { return Caption_; }
    void SetCaption(const std::string& Value);
    bool AutoSize() const { return AutoSize_; }
    void SetAutoSize(bool Value);
    TAccessibleRole AccessibleRole() const override { return arStaticText; }

protected:
    void Paint() override;
    void FontChanged() override;
    // A screen reader reads the caption, and each new one as it comes.
    std::string DefaultAccessibleName() const override { return Caption_; }

private:
    void AdjustSize();

    std::string Caption_;
    bool AutoSize_ = true;
};

// Enter presses a focused button, as Space does.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);

    const std::string& Caption() const { return Caption_; }
    void SetCaption(const std::string& Value);
    // Presses the button as a click of the user would.
    void Click();

    TNotifyEvent OnClick;

protected:
    void WMKeyDown(TLMessage& Message) override;
    void WMClick(TLMessage&) override { OnClick(this); }

private:
    TButtonHandle* Window() const;

    std::string Caption_;
};

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);

    // What the text box holds, typed in or set, a line each.
    const TStrings& Lines() const { return Lines_; }
    void SetLines(const TStrings& Value);
    TColor Color() const { return Color_; }
    void SetColor(TColor Value);
    TScrollStyle ScrollBars() const { return ScrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return WordWrap_; }
    void SetWordWrap(bool Value);
    // Tab types a tab character only while set; otherwise Tab, as Ctrl+Tab
    // always, goes on to the next control.
    bool WantTabs() const { return WantTabs_; }
    void SetWantTabs(bool Value);

protected:
    void FontChanged() override;
    void WMKeyDown(TLMessage& Message) override;
    // The text box's text changed, by the user's typing or by SetLines.
    void WMChanged(TLMessage& Message) override;

private:
    TMemoHandle* Window() const;
    void ApplyColors();

    TStrings Lines_;
    TColor Color_ = clWindow;
    TScrollStyle ScrollBars_ = ssNone;
    bool WordWrap_ = true;
    bool WantTabs_ = false;
};

class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* AOwner);

    const std::string& Caption() const { return Caption_; }
    void SetCaption(const std::string& Value);
    TAlignment Alignment() const { return Alignment_; }
    void SetAlignment(TAlignment Value);
    // Enter and Space click it too while it has the focus.
    void Click();
    void SetParent(TWinControl* Value) override;
    // A static text that takes clicks reads as a link.
    TAccessibleRole AccessibleRole() const override { return OnClick ? arLink : arStaticText; }

    TNotifyEvent OnClick;

protected:
    void FontChanged() override;
    void ParentColorChanged() override { ApplyColors(); }
    void WMKeyDown(TLMessage& Message) override;
    void WMClick(TLMessage&) override { Click(); }

private:
    TStaticTextHandle* Window() const;
    // The text shows on its parent's colour, filled in by the control itself
    // so that the pair can be resolved together.
    void ApplyColors();

    std::string Caption_;
    TAlignment Alignment_ = taLeftJustify;
};
