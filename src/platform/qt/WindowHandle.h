#pragma once

#include "../Messages.h"
#include "../WSControls.h"
#include "QtConvert.h"

#include <QWidget>
#include <functional>
#include <utility>

class TWinControl;

// What every window of the Qt widgetset is: a Qt widget that stands for a
// windowed control, whose input it hands on to the control.
class TQtWindowBase {
public:
    explicit TQtWindowBase(TWinControl* Control) : Control_(Control) { }
    virtual ~TQtWindowBase() = default;

    virtual QWidget* Widget() = 0;
    // Null once the control has gone and the window outlives it for a moment.
    TWinControl* Control() const { return Control_; }
    void ControlGone() { Control_ = nullptr; }
    // A window that stands for its control's focus: not a client surface or
    // a scrolled window, which take none of their own.
    virtual bool HoldsFocus() const { return true; }

private:
    TWinControl* Control_;
};

// Hands a key or focus event that came to a window of Control on along the
// layer's road (DeliverMessage), with the widget's own handling, Own, as its
// step; true when Event was one of those, with Result what event() returns.
bool ForwardInput(TQtWindowBase& Window, QEvent* Event, const std::function<bool()>& Own, bool& Result);

Qt::FocusReason ToQtFocusReason(TFocusReason Reason);

// The Qt widget TWidget as the window of a control: the layer's window
// interface TInterface over it, and its keys and focus handed to the control.
template <class TWidget, class TInterface>
class TQtWindow : public TWidget, public TInterface, public TQtWindowBase {
public:
    template <class... TArgs>
    explicit TQtWindow(TWinControl* Control, TArgs&&... Args)
        : TWidget(std::forward<TArgs>(Args)...)
        , TQtWindowBase(Control)
    {
    }

    QWidget* Widget() override { return this; }

    void SetParent(TWindowHandle* Parent) override
    {
        auto* Window = dynamic_cast<TQtWindowBase*>(Parent);
        this->setParent(Window ? Window->Widget() : nullptr);
    }
    void SetBounds(const TRect& Bounds) override { this->setGeometry(ToQRect(Bounds)); }
    void SetVisible(bool Value) override { this->setVisible(Value); }
    void SetEnabled(bool Value) override { this->setEnabled(Value); }
    void SetFont(const TFont& Font) override { this->setFont(ToQFont(Font)); }
    void SetCursor(TCursor Value) override { this->setCursor(ToQtCursor(Value)); }
    void SetTabStop(bool Value) override
    {
        const Qt::FocusPolicy Policy = this->focusPolicy();
        this->setFocusPolicy(static_cast<Qt::FocusPolicy>(Value ? Policy | Qt::TabFocus : Policy & ~Qt::TabFocus));
    }
    void SetFocus(TFocusReason Reason) override
    {
        // As Qt's own Tab does: the window shows the keyboard's cue from now on.
        if (Reason == frTab || Reason == frBacktab)
            this->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        this->setFocus(ToQtFocusReason(Reason));
    }
    bool Focused() const override { return this->hasFocus(); }
    int Width() const override { return this->width(); }
    int Height() const override { return this->height(); }
    TPoint ScreenOrigin() const override { return FromQPoint(this->mapToGlobal(QPoint(0, 0))); }
    void Invalidate(const TRect& Rect) override { this->update(ToQRect(Rect)); }

protected:
    bool event(QEvent* Event) override
    {
        bool Result = false;
        if (Control() && ForwardInput(*this, Event, [&] { return TWidget::event(Event); }, Result))
            return Result;
        return TWidget::event(Event);
    }
};

// The widget a control's handle is, and the one its client area is shown on.
QWidget* WidgetOf(const TWinControl& Control);
QWidget* ClientWidgetOf(const TWinControl& Control);
inline QWidget* WidgetOf(const TWinControl* Control) { return WidgetOf(*Control); }
inline QWidget* ClientWidgetOf(const TWinControl* Control) { return ClientWidgetOf(*Control); }

// The windowed control whose widget is Widget or holds it, or null.
TWinControl* ControlOfWidget(QWidget* Widget);
