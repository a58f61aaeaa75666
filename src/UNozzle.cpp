#include "UNozzle.h"

#include "platform/Forms.h"
#include "platform/SysUtils.h"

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

void TNozzle::Paint()
{
    TShape::Paint();
    if (auto* Form = dynamic_cast<TForm*>(Parent()); Form && ShowId) {
        // The number goes on the window's own surface, in the window's font.
        TCanvas* C = Form->Canvas();
        C->Brush()->SetColor(Brush()->Color());
        int H = C->TextHeight(IdText_);
        int W = C->TextWidth(IdText_);
        C->TextOut(Left() + (Width() - W) / 2, Top() + (Height() - H) / 2, IdText_);
    }
    OnPaint(this);
}

void TNozzle::IsOnChanged()
{
    AccessibleChanged(acState);
    AccessibleChanged(acDescription);
}
