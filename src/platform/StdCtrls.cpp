/*
 * Gives the label, button, memo and static text their behaviour. The label measures and paints its
 * text on its own canvas; the other three create a handle in their constructor and pass captions,
 * colours and options on to it through Window(). Input comes back as messages: keys in WMKeyDown,
 * clicks in WMClick, and a memo's text in WMChanged, which alone fills Lines_.
 */
#include "StdCtrls.h"

#include "WSStdCtrls.h"

TLabel::TLabel(TComponent* AOwner)
    : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetCaption(const std::string& Value)
{
    if (Caption_ == Value)
        return;
    Caption_ = Value;
    Invalidate();
    AdjustSize();
    // A label named otherwise than by its caption keeps its accessible name here, so there is
    // nothing to announce.
    if (AccessibleName() == Caption_)
        AccessibleChanged(acName);
}

void TLabel::SetAutoSize(bool Value)
{
    AutoSize_ = Value;
    AdjustSize();
}

void TLabel::FontChanged()
{
    Canvas()->Font()->Assign(*Font());
    Invalidate();
    AdjustSize();
}

void TLabel::AdjustSize()
{
    if (!AutoSize_)
        return;
    // The canvas measures with its own font, so it takes the label's first; otherwise the bounds
    // could fit a font set earlier.
    Canvas()->Font()->Assign(*Font());
    SetBounds(Left(), Top(), Canvas()->TextWidth(Caption_), Canvas()->TextHeight(Caption_));
}

void TLabel::Paint()
{
    TCanvas* C = Canvas();
    C->Font()->Assign(*Font());
    auto* Surface = dynamic_cast<TCustomControl*>(Parent());
    C->Brush()->SetColor(ColorPairedWith(Surface ? Surface->Color() : clBtnFace, Font()->Color()));
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(Bounds(0, 0, Width(), Height()));
    C->TextOut(0, 0, Caption_);
}

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetHandle(TWSStdCtrls::Current()->CreateButton(this));
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

TButtonHandle* TButton::Window() const
{
    return static_cast<TButtonHandle*>(Handle());
}

void TButton::SetCaption(const std::string& Value)
{
    if (Caption_ == Value)
        return;
    Caption_ = Value;
    Window()->SetCaption(Value);
}

void TButton::Click()
{
    // OnClick is not called here; it runs from WMClick.
    Window()->Click();
}

// Enter presses a focused button as Space does, once however long it is held.
void TButton::WMKeyDown(TLMessage& Message)
{
    // Repeats of a held Enter go to the base class and do not click again.
    if (Message.Key == vkReturn && !Message.Repeat) {
        Click();
        Message.Handled = true;
    } else
        TWinControl::WMKeyDown(Message);
}

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner)
{
    TMemoHandle* Edit = TWSStdCtrls::Current()->CreateMemo(this);
    Edit->SetWantTabs(WantTabs_);
    SetHandle(Edit);
    SetTabStop(true);
    // From here on the handle must be set: SetColor reaches it through ApplyColors.
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
}

TMemoHandle* TMemo::Window() const
{
    return static_cast<TMemoHandle*>(Handle());
}

void TMemo::SetLines(const TStrings& Value)
{
    std::string Text;
    for (const auto& Line : Value.Lines()) {
        // Compared by address and not by text, so that a later line equal to the first still gets
        // its break: "a", "a" becomes "a\na".
        if (&Line != &Value.Lines().front())
            Text += '\n';
        Text += Line;
    }
    // Lines_ is left alone here; WMChanged rebuilds it from the text box's text.
    Window()->SetText(Text);
}

void TMemo::WMChanged(TLMessage& Message)
{
    Lines_.Clear();
    const std::string& Text = Message.Text;
    if (Text.empty())
        return;
    std::size_t From = 0;
    for (;;) {
        // A break at the end leaves an empty last line: "a\n" gives "a" and "". Empty text has
        // returned above with no lines at all.
        const std::size_t End = Text.find('\n', From);
        Lines_.Add(Text.substr(From, End == std::string::npos ? std::string::npos : End - From));
        if (End == std::string::npos)
            break;
        From = End + 1;
    }
}

// Ctrl+Tab goes on to the next control even in a text box that wants tabs.
void TMemo::WMKeyDown(TLMessage& Message)
{
    if (Message.Key != vkTab || Message.Shift & ssAlt)
        return;
    // With WantTabs_ set, Tab and Shift+Tab stop here with Handled untouched. With Ctrl, or with
    // WantTabs_ off, the focus moves on, backwards under Shift.
    if (!(Message.Shift & ssCtrl) && WantTabs_)
        return;
    SelectNext(!(Message.Shift & ssShift));
    Message.Handled = true;
}

void TMemo::SetColor(TColor Value)
{
    Color_ = Value;
    ApplyColors();
}

void TMemo::FontChanged()
{
    TWinControl::FontChanged();
    ApplyColors();
}

void TMemo::ApplyColors()
{
    // Background first, then text, each resolved against the other, so a change of either has to
    // send both again.
    Window()->SetColors(ColorPairedWith(Color_, Font()->Color()), ColorPairedWith(Font()->Color(), Color_));
}

void TMemo::SetScrollBars(TScrollStyle Value)
{
    ScrollBars_ = Value;
    Window()->SetScrollBars(Value == ssHorizontal || Value == ssBoth, Value == ssVertical || Value == ssBoth);
}

void TMemo::SetWantTabs(bool Value)
{
    WantTabs_ = Value;
    Window()->SetWantTabs(Value);
}

void TMemo::SetWordWrap(bool Value)
{
    WordWrap_ = Value;
    Window()->SetWordWrap(Value);
}

TStaticText::TStaticText(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetHandle(TWSStdCtrls::Current()->CreateStaticText(this));
    SetBounds(0, 0, 65, 17);
}

TStaticTextHandle* TStaticText::Window() const
{
    return static_cast<TStaticTextHandle*>(Handle());
}

void TStaticText::SetCaption(const std::string& Value)
{
    if (Caption_ == Value)
        return;
    Caption_ = Value;
    Window()->SetCaption(Value);
}

void TStaticText::SetAlignment(TAlignment Value)
{
    Alignment_ = Value;
    Window()->SetAlignment(Value);
}

void TStaticText::Click()
{
    OnClick(this);
}

void TStaticText::WMKeyDown(TLMessage& Message)
{
    // Space is taken here as well, which TButton leaves to its base class.
    if ((Message.Key == vkReturn || Message.Key == vkSpace) && !Message.Repeat) {
        Click();
        Message.Handled = true;
    } else
        TWinControl::WMKeyDown(Message);
}

void TStaticText::SetParent(TWinControl* Value)
{
    // The base call comes first, because ApplyColors reads the background off Parent().
    TWinControl::SetParent(Value);
    ApplyColors();
}

void TStaticText::FontChanged()
{
    TWinControl::FontChanged();
    ApplyColors();
}

void TStaticText::ApplyColors()
{
    // Without a parent, or with one that is no TCustomControl, the cast gives null and clBtnFace
    // stands in.
    auto* Surface = dynamic_cast<TCustomControl*>(Parent());
    TColor Back = Surface ? Surface->Color() : clBtnFace;
    Window()->SetColors(ColorPairedWith(Back, Font()->Color()), ColorPairedWith(Font()->Color(), Back));
}
