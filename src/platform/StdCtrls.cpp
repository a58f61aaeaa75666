#include "StdCtrls.h"

#include "QtConvert.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace {

// A label that reports a click: a press and a release of the left button
// inside it, or Enter or Space while it has the focus, which it shows as
// desktop links do, with a dotted rectangle round its text.
class TClickLabel : public QLabel {
public:
    explicit TClickLabel(TStaticText* Control) : Control_(Control)
    {
        setTextFormat(Qt::PlainText);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        const TKeyCode Key = ToKeyCode(Event->key());
        if ((Key == vkReturn || Key == vkSpace) && !Event->isAutoRepeat())
            Control_->Click();
        else
            QLabel::keyPressEvent(Event);
    }
    void focusInEvent(QFocusEvent* Event) override
    {
        QLabel::focusInEvent(Event);
        update();
    }
    void focusOutEvent(QFocusEvent* Event) override
    {
        QLabel::focusOutEvent(Event);
        update();
    }
    void paintEvent(QPaintEvent* Event) override
    {
        QLabel::paintEvent(Event);
        if (!hasFocus())
            return;
        QPainter Painter(this);
        QRect Text = QStyle::alignedRect(layoutDirection(), alignment(), fontMetrics().size(0, text()), contentsRect());
        QPen Pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
        Painter.setPen(Pen);
        Painter.drawRect(Text.adjusted(-2, 0, 1, -1) & rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* Event) override { Pressed_ = Event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        bool Click = Pressed_ && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
        Pressed_ = false;
        if (Click)
            Control_->Click();
    }

private:
    TStaticText* Control_;
    bool Pressed_ = false;
};

// A button that Enter presses too, as Space does.
class TEnterButton : public QPushButton {
protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        if (ToKeyCode(Event->key()) == vkReturn && !Event->isAutoRepeat())
            click();
        else
            QPushButton::keyPressEvent(Event);
    }
};

// A text box that leaves Tab to the focus unless it wants tabs, and Ctrl+Tab
// to the focus always.
class TMemoEdit : public QPlainTextEdit {
protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        const bool Tab = Event->key() == Qt::Key_Tab || Event->key() == Qt::Key_Backtab;
        if (Tab && Event->modifiers() & Qt::ControlModifier) {
            // Past the text box's own refusal to let go while it wants tabs.
            QAbstractScrollArea::focusNextPrevChild(Event->key() == Qt::Key_Tab
                                                    && !(Event->modifiers() & Qt::ShiftModifier));
            return;
        }
        QPlainTextEdit::keyPressEvent(Event);
    }
};

} // namespace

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
    auto* Button = new TEnterButton;
    Button->setAutoDefault(false);
    QObject::connect(Button, &QPushButton::clicked, [this] { OnClick(this); });
    SetHandle(Button);
    SetBounds(0, 0, 75, 25);
}

QPushButton* TButton::Widget() const
{
    return static_cast<QPushButton*>(Handle());
}

std::string TButton::Caption() const
{
    return Widget()->text().toStdString();
}

void TButton::SetCaption(const std::string& Value)
{
    Widget()->setText(QString::fromStdString(Value));
}

void TButton::Click()
{
    Widget()->click();
}

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner)
{
    auto* Edit = new TMemoEdit;
    Edit->setTabChangesFocus(!WantTabs_);
    Edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetHandle(Edit);
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
}

QPlainTextEdit* TMemo::Widget() const
{
    return static_cast<QPlainTextEdit*>(Handle());
}

TStrings TMemo::Lines() const
{
    TStrings Result;
    const QString Text = Widget()->toPlainText();
    for (const QString& Line : Text.split(QLatin1Char('\n')))
        Result.Add(Line.toStdString());
    return Result;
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
    QPalette P = Handle()->palette();
    P.setColor(QPalette::Base, ToQColor(ColorPairedWith(Color_, Font()->Color())));
    P.setColor(QPalette::Text, ToQColor(ColorPairedWith(Font()->Color(), Color_)));
    Handle()->setPalette(P);
}

void TMemo::SetScrollBars(TScrollStyle Value)
{
    ScrollBars_ = Value;
    QPlainTextEdit* Edit = Widget();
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
    SetHandle(new TClickLabel(this));
    SetBounds(0, 0, 65, 17);
}

QLabel* TStaticText::Widget() const
{
    return static_cast<QLabel*>(Handle());
}

std::string TStaticText::Caption() const
{
    return Widget()->text().toStdString();
}

void TStaticText::SetCaption(const std::string& Value)
{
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

bool TStaticText::TabStop() const
{
    return Handle()->focusPolicy() & Qt::TabFocus;
}

void TStaticText::SetTabStop(bool Value)
{
    Handle()->setFocusPolicy(Value ? Qt::TabFocus : Qt::NoFocus);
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
    QPalette P = Handle()->palette();
    P.setColor(QPalette::Window, ToQColor(ColorPairedWith(Back, Font()->Color())));
    P.setColor(QPalette::WindowText, ToQColor(ColorPairedWith(Font()->Color(), Back)));
    Handle()->setPalette(P);
    Handle()->setAutoFillBackground(true);
}
