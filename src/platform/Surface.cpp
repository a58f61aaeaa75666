/*
 * Hands a Qt widget's paint, mouse and resize events on to its TSurfaceClient in the program's own
 * types, and counts the pixels Qt asks for. Client_ is used unchecked, so it must be there
 * whenever an event comes.
 */
#include "Surface.h"

#include "QtConvert.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

TSurface::TSurface(TSurfaceClient* Client, QWidget* Parent)
    : QWidget(Parent)
    , Client_(Client)
{
    setMouseTracking(true);
    // Qt no longer clears the area before a paint, so PaintSurface has to cover all of it.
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
    Client_->PaintSurface(Painter, FromQRect(Event->rect()));
}

void TSurface::mousePressEvent(QMouseEvent* Event)
{
    Client_->SurfaceMouseDown(Event->button() == Qt::LeftButton, FromQPoint(Event->position().toPoint()));
}

void TSurface::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // Qt sends this in place of the second press, which would otherwise be lost to the client.
    Client_->SurfaceMouseDown(Event->button() == Qt::LeftButton, FromQPoint(Event->position().toPoint()));
}

void TSurface::mouseMoveEvent(QMouseEvent* Event)
{
    Client_->SurfaceMouseMove(ToShiftState(Event->modifiers(), Event->buttons()), FromQPoint(Event->position().toPoint()));
}

void TSurface::resizeEvent(QResizeEvent*)
{
    Client_->SurfaceResized();
}
