#include "UNozzle.h"

#include "platform/Forms.h"
#include "platform/SysUtils.h"

#include <algorithm>

TNozzle::TNozzle(std::int32_t Id, TShape* Shape)
    : TShape(Shape->Parent())
{
    SetLeft(Shape->Left());
    SetTop(Shape->Top());
    SetHeight(Shape->Height());
    SetWidth(Shape->Width());
    Brush()->Assign(*Shape->Brush());
    SetShape(Shape->Shape());
    SetParent(Shape->Parent());
    SetDragMode(dmAutomatic);
    delete Shape;
    IsOn = false;
    Canvas()->Font()->SetStyle(fsBold);
    IdText_ = IntToStr(Id);
    SetTag(Id);
    ShowId = true;
}

TRect TNozzle::IdBox() const
{
    auto* Form = dynamic_cast<TForm*>(Parent());
    if (!Form || !ShowId)
        return {};
    TCanvas* C = Form->Canvas();
    int H = C->TextHeight(IdText_);
    int W = C->TextWidth(IdText_);
    return Bounds(Left() + (Width() - W) / 2, Top() + (Height() - H) / 2, W, H);
}

TRect TNozzle::PaintRect() const
{
    // One rectangle round both, so that a repaint of the square alone marks
    // no more than it did.
    TRect R = BoundsRect();
    TRect Box = IdBox();
    if (Box.IsEmpty())
        return R;
    return { std::min(R.Left, Box.Left), std::min(R.Top, Box.Top), std::max(R.Right, Box.Right),
        std::max(R.Bottom, Box.Bottom) };
}

void TNozzle::Paint()
{
    TShape::Paint();
    if (auto* Form = dynamic_cast<TForm*>(Parent()); Form && ShowId) {
        // The number goes on the window's own surface, in the window's font.
        TCanvas* C = Form->Canvas();
        C->Brush()->SetColor(Brush()->Color());
        TRect Box = IdBox();
        C->TextOut(Box.Left, Box.Top, IdText_);
    }
    OnPaint(this);
}

void TNozzle::IsOnChanged()
{
    AccessibleChanged(acState);
    AccessibleChanged(acDescription);
}
