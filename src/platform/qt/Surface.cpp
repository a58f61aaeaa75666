#include "Surface.h"

#include "Painter.h"
#include "QtConvert.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>

TGraphicsStop::TGraphicsStop(TSurface* Surface)
    : QWidget(Surface)
    , Surface_(Surface)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, 1, 1);
}

void TGraphicsStop::focusInEvent(QFocusEvent*)
{
    Surface_->Client_->GraphicsFocusChanged(true);
}

void TGraphicsStop::focusOutEvent(QFocusEvent*)
{
    Surface_->Client_->GraphicsFocusChanged(false);
}

void TGraphicsStop::keyPressEvent(QKeyEvent* Event)
{
    TKeyCode Key = ToKeyCode(Event->key());
    // A held Space picks up once, as a held Enter presses a button once.
    if (Key == vkSpace && Event->isAutoRepeat())
        return;
    if (Key == vkNone || !Surface_->Client_->GraphicsKey(Key, ToShiftState(Event->modifiers(), Qt::NoButton)))
        QWidget::keyPressEvent(Event);
}

TGraphicsStop* TSurface::GraphicsStop()
{
    if (!GraphicsStop_) {
        // Known as the stop before it is shown, which is when assistive
        // technology first asks what it is.
        GraphicsStop_ = new TGraphicsStop(this);
        GraphicsStop_->show();
    }
    return GraphicsStop_;
}

TSurface::TSurface(TSurfaceClient* Client, QWidget* Parent)
    : QWidget(Parent)
    , Client_(Client)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The stop goes while the surface and its control are still whole: left to
// Qt's own clean-up of the children, a stop with the focus would hear that
// it lost it once the surface was half gone, and tell the surface's client.
TSurface::~TSurface()
{
    delete GraphicsStop_;
}

void TSurface::paintEvent(QPaintEvent* Event)
{
    TPainter Painter(this);
    Client_->PaintSurface(Painter, FromQRect(Event->rect()));
}

void TSurface::mousePressEvent(QMouseEvent* Event)
{
    Client_->SurfaceMouseDown(Event->button() == Qt::LeftButton, FromQPoint(Event->position().toPoint()));
}

void TSurface::mouseDoubleClickEvent(QMouseEvent* Event)
{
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
