/*
 * Answers the layer's questions about focus and the pointer from Qt's application-wide state, and
 * makes a new surface for a control.
 */
#include "QtWSControls.h"

#include "../Controls.h"
#include "Surface.h"

#include <QApplication>
#include <QCursor>

TSurfaceHandle* TQtWSControls::CreateSurface(TCustomControl* Control)
{
    return new TSurface(Control);
}

void TQtWSControls::SetTabOrder(const std::vector<TWindowHandle*>& List)
{
    auto Widget = [](TWindowHandle* Handle) { return dynamic_cast<TQtWindowBase&>(*Handle).Widget(); };
    // Links neighbours pair by pair: A, B, C gives A to B, then B to C; fewer than two handles
    // link nothing.
    for (std::size_t I = 1; I < List.size(); ++I)
        QWidget::setTabOrder(Widget(List[I - 1]), Widget(List[I]));
}

TWinControl* TQtWSControls::FocusedControl() const
{
    return ControlOfWidget(QApplication::focusWidget());
}

TPoint TQtWSControls::CursorPos() const
{
    return FromQPoint(QCursor::pos());
}

void TQtWSControls::SetCursorPos(TPoint Value)
{
    QCursor::setPos(Value.X, Value.Y);
}
