#include "Surface.h"

#include "../Controls.h"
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

// Lies above the surface's child widgets, a text box too, so that where a
// drag from the keyboard would land shows wherever the keys carry it; it lets
// the mouse through and paints only the ring.
class TCarriedPlace : public QWidget {
public:
    explicit TCarriedPlace(TSurface* Surface) : QWidget(Surface), Surface_(Surface)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter OnWidget(this);
        OnWidget.translate(-pos());
        TQtPainter Painter(OnWidget);
        Surface_->Client_->PaintCarried(Painter);
    }

private:
    TSurface* Surface_;
};

void TSurface::ShowCarried(const TRect& Area)
{
    if (!Carried_)
        Carried_ = new TCarriedPlace(this);
    Carried_->setGeometry(ToQRect(Area));
    Carried_->raise();
    Carried_->show();
    Carried_->update();
}

void TSurface::HideCarried()
{
    if (Carried_)
        Carried_->hide();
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
    QPainter OnWidget(this);
    TQtPainter Painter(OnWidget);
    Client_->PaintSurface(Painter, FromQRect(Event->rect()));
}

void TSurface::mousePressEvent(QMouseEvent* Event)
{
    TMouse::TEventPoint Pressed(FromQPoint(Event->globalPosition().toPoint()));
    Client_->SurfaceMouseDown(Event->button() == Qt::LeftButton, FromQPoint(Event->position().toPoint()));
}

void TSurface::mouseDoubleClickEvent(QMouseEvent* Event)
{
    TMouse::TEventPoint Pressed(FromQPoint(Event->globalPosition().toPoint()));
    Client_->SurfaceMouseDown(Event->button() == Qt::LeftButton, FromQPoint(Event->position().toPoint()));
}

void TSurface::mouseMoveEvent(QMouseEvent* Event)
{
    TMouse::TEventPoint Moved(FromQPoint(Event->globalPosition().toPoint()));
    Client_->SurfaceMouseMove(ToShiftState(Event->modifiers(), Event->buttons()), FromQPoint(Event->position().toPoint()));
}

void TSurface::resizeEvent(QResizeEvent*)
{
    Client_->SurfaceResized();
}
