#include "StdCtrls.h"

#include "Button.h"
#include "Memo.h"
#include "QtConvert.h"
#include "StaticText.h"

#include <QPalette>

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
    SetHandle(new TButtonWidget(this));
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

TButtonWidget* TButton::Widget() const
{
    return static_cast<TButtonWidget*>(Handle());
}

void TButton::SetCaption(const std::string& Value)
{
    if (Caption_ == Value)
        return;
    Caption_ = Value;
    Widget()->setText(QString::fromStdString(Value));
}

void TButton::Click()
{
    Widget()->click();
}

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* Edit = new TMemoWidget(this);
    Edit->setTabChangesFocus(!WantTabs_);
    SetHandle(Edit);
    SetTabStop(true);
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
}

TMemoWidget* TMemo::Widget() const
{
    return static_cast<TMemoWidget*>(Handle());
}

void TMemo::SetLines(const TStrings& Value)
{
    QStringList Lines;
    for (const auto& Line : Value.Lines())
        Lines << QString::fromStdString(Line);
    Widget()->setPlainText(Lines.join(QLatin1Char('\n')));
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
    QPalette P = Widget()->palette();
    P.setColor(QPalette::Base, ToQColor(ColorPairedWith(Color_, Font()->Color())));
    P.setColor(QPalette::Text, ToQColor(ColorPairedWith(Font()->Color(), Color_)));
    Widget()->setPalette(P);
}

void TMemo::SetScrollBars(TScrollStyle Value)
{
    ScrollBars_ = Value;
    TMemoWidget* Edit = Widget();
    bool Vertical = Value == ssVertical || Value == ssBoth;
    bool Horizontal = Value == ssHorizontal || Value == ssBoth;
    Edit->setVerticalScrollBarPolicy(Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Edit->setHorizontalScrollBarPolicy(Horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWantTabs(bool Value)
{
    WantTabs_ = Value;
    Widget()->setTabChangesFocus(!Value);
}

void TMemo::SetWordWrap(bool Value)
{
    WordWrap_ = Value;
    Widget()->setLineWrapMode(
        Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

TStaticText::TStaticText(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetHandle(new TStaticTextWidget(this));
    SetBounds(0, 0, 65, 17);
}

TStaticTextWidget* TStaticText::Widget() const
{
    return static_cast<TStaticTextWidget*>(Handle());
}

void TStaticText::SetCaption(const std::string& Value)
{
    if (Caption_ == Value)
        return;
    Caption_ = Value;
    Widget()->setText(QString::fromStdString(Value));
}

void TStaticText::SetAlignment(TAlignment Value)
{
    Alignment_ = Value;
    Qt::Alignment A = Value == taCenter ? Qt::AlignHCenter : Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    Widget()->setAlignment(A | Qt::AlignTop);
}

void TStaticText::Click()
{
    OnClick(this);
}

void TStaticText::SetParent(TWinControl* Value)
{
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
    auto* Surface = dynamic_cast<TCustomControl*>(Parent());
    TColor Back = Surface ? Surface->Color() : clBtnFace;
    QPalette P = Widget()->palette();
    P.setColor(QPalette::Window, ToQColor(ColorPairedWith(Back, Font()->Color())));
    P.setColor(QPalette::WindowText, ToQColor(ColorPairedWith(Font()->Color(), Back)));
    Widget()->setPalette(P);
    Widget()->setAutoFillBackground(true);
}
