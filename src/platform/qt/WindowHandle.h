#pragma once

#include <QWidget>

class TWinControl;

// The window of a windowed control, as the platform makes it: each of the
// layer's Qt widgets that stands for a control (the surface, the scroll area,
// the button, the memo, the static text) is one of these as well. The
// control owns it and tells it what it is to show; the program sees only the
// name.
class TWindowHandle {
public:
    virtual ~TWindowHandle() = default;
    virtual QWidget* Widget() = 0;
};

// The widget a control's handle is, and the one its client area is shown on.
QWidget* WidgetOf(const TWinControl& Control);
QWidget* ClientWidgetOf(const TWinControl& Control);
inline QWidget* WidgetOf(const TWinControl* Control) { return WidgetOf(*Control); }
inline QWidget* ClientWidgetOf(const TWinControl* Control) { return ClientWidgetOf(*Control); }

// The windowed control whose widget is Widget or holds it, or null.
TWinControl* ControlOfWidget(QWidget* Widget);
