#include "Surface.h"

#include "../Controls.h"
#include "Painter.h"

#include <QMouseEvent>
#include <QPaintEvent>

TGraphicsStop::TGraphicsStop(TSurface* Surface)
    : TQtWindow(Surface->Control(), Surface)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, 1, 1);
}

namespace {

// Lies above the surface's child widgets, a text box too, so that the
// keyboard move's landing frame shows wherever the keys carry it; it lets
// the mouse through and paints only the frame, which its control draws.
class TLandingFrame : public QWidget {
public:
    explicit TLandingFrame(TSurface* Surface) : QWidget(Surface), Surface_(Surface)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!Surface_->Control())
            return;
        QPainter OnWidget(this);
        TQtPainter Painter(OnWidget);
        TLMessage Message { LM_PAINTLANDINGFRAME };
        Message.Painter = &Painter;
        Message.Origin = { -x(), -y() };
        DeliverMessage(Surface_->Control(), Message);
    }

private:
    TSurface* Surface_;
};

} // namespace

void TSurface::ShowLandingFrame(const TRect& Area)
{
    if (!LandingFrame_)
        LandingFrame_ = new TLandingFrame(this);
    LandingFrame_->setGeometry(ToQRect(Area));
    LandingFrame_->raise();
    LandingFrame_->show();
    LandingFrame_->update();
}

void TSurface::HideLandingFrame()
{
    if (LandingFrame_)
        LandingFrame_->hide();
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

TSurface::TSurface(TWinControl* Control, QWidget* Parent)
    : TQtWindow(Control, Parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The stop goes while the surface and its control are still whole: left to
// Qt's own clean-up of the children, a stop with the focus would hear that
// it lost it once the surface was half gone, and tell the control.
TSurface::~TSurface()
{
    delete GraphicsStop_;
}

void TSurface::paintEvent(QPaintEvent* Event)
{
    if (!Control())
        return;
    QPainter OnWidget(this);
    TQtPainter Painter(OnWidget);
    TLMessage Message { LM_PAINT };
    Message.Painter = &Painter;
    Message.Rect = FromQRect(Event->rect());
    DeliverMessage(Control(), Message);
}

void TSurface::DeliverMouse(TMessageId Id, QMouseEvent* Event)
{
    if (!Control())
        return;
    TLMessage Message { Id };
    Message.Pos = FromQPoint(Event->position().toPoint());
    Message.ScreenPos = FromQPoint(Event->globalPosition().toPoint());
    Message.Button = ToMouseButton(Event->button());
    Message.Shift = ToShiftState(Event->modifiers(), Event->buttons());
    DeliverMessage(Control(), Message);
}

void TSurface::mousePressEvent(QMouseEvent* Event)
{
    DeliverMouse(LM_MOUSEDOWN, Event);
}

void TSurface::mouseDoubleClickEvent(QMouseEvent* Event)
{
    DeliverMouse(LM_MOUSEDOWN, Event);
}

void TSurface::mouseMoveEvent(QMouseEvent* Event)
{
    DeliverMouse(LM_MOUSEMOVE, Event);
}

void TSurface::mouseReleaseEvent(QMouseEvent* Event)
{
    DeliverMouse(LM_MOUSEUP, Event);
}

void TSurface::resizeEvent(QResizeEvent*)
{
    if (!Control())
        return;
    TLMessage Message { LM_SIZE };
    DeliverMessage(Control(), Message);
}
