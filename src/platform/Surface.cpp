#include "Surface.h"

#include "Accessibility.h"
#include "Controls.h"
#include "QtConvert.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

TSurface::TSurface(TCustomControl* Control, QWidget* Parent)
    : QWidget(Parent)
    , Control_(Control)
{
    InstallAccessibleSurfaces();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

qint64 TSurface::TakePaintedPixels()
{
    return std::exchange(PaintedPixels_, 0);
}

void TSurface::paintEvent(QPaintEvent* Event)
{
    QPainter Painter(this);
    for (const QRect& R : Event->region())
        PaintedPixels_ += static_cast<qint64>(R.width()) * R.height();
    TPoint Origin = Control_->ScrollOrigin();
    Control_->PaintClient(Painter, FromQRect(Event->rect().translated(Origin.X, Origin.Y)));
}

namespace {

// In the control's client coordinates, which a scrolled client shifts from
// the surface's own.
TPoint PointOf(const TCustomControl* Control, const QMouseEvent* Event)
{
    TPoint P = FromQPoint(Event->position().toPoint());
    TPoint Origin = Control->ScrollOrigin();
    return { P.X + Origin.X, P.Y + Origin.Y };
}

} // namespace

void TSurface::mousePressEvent(QMouseEvent* Event)
{
    Control_->MouseDown(Event->button() == Qt::LeftButton, PointOf(Control_, Event));
}

void TSurface::mouseDoubleClickEvent(QMouseEvent* Event)
{
    Control_->MouseDown(Event->button() == Qt::LeftButton, PointOf(Control_, Event));
}

void TSurface::mouseMoveEvent(QMouseEvent* Event)
{
    Control_->MouseMove(ToShiftState(Event->modifiers(), Event->buttons()), PointOf(Control_, Event));
}

void TSurface::resizeEvent(QResizeEvent*)
{
    Control_->Realign();
}
