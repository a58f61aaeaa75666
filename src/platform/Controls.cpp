#include "Controls.h"

#include "WSGraphics.h"
#include "QtConvert.h"
#include "Surface.h"
#include "WindowHandle.h"

#include <QCursor>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

const char* const ControlProperty = "TWinControl";

TRect Inflated(const TRect& R, int By)
{
    return { R.Left - By, R.Top - By, R.Right + By, R.Bottom + By };
}

TRect FocusRingRect(const TRect& R)
{
    return Inflated(R, FocusRingWidth);
}

void PaintRing(TPainter& Painter, const TRect& R, bool Dashed)
{
    auto Band = [&](int From, int To, TColor Color) {
        // Each band is the area between two rectangles, filled as four
        // aliased strips, so that it covers whole pixels at any scale.
        const TRect Outer = Inflated(R, To);
        const TRect Inner = Inflated(R, From);
        const TRect Strips[] = {
            { Outer.Left, Outer.Top, Outer.Right, Inner.Top },
            { Outer.Left, Inner.Bottom, Outer.Right, Outer.Bottom },
            { Outer.Left, Inner.Top, Inner.Left, Inner.Bottom },
            { Inner.Right, Inner.Top, Outer.Right, Inner.Bottom },
        };
        for (const TRect& S : Strips)
            Painter.FillRect(S, Color);
    };
    Band(2, 3, clWhite);
    Band(0, 2, clBlack);
    if (!Dashed)
        return;
    // Where no drop is taken: the black broken by white every four pixels.
    const TRect Outer = Inflated(R, 2);
    for (int X = Outer.Left + 2; X < Outer.Right; X += 4) {
        Painter.FillRect(Bounds(X, Outer.Top, 2, 2), clWhite);
        Painter.FillRect(Bounds(X, Outer.Bottom - 2, 2, 2), clWhite);
    }
    for (int Y = Outer.Top + 2; Y < Outer.Bottom; Y += 4) {
        Painter.FillRect(Bounds(Outer.Left, Y, 2, 2), clWhite);
        Painter.FillRect(Bounds(Outer.Right - 2, Y, 2, 2), clWhite);
    }
}

TCustomControl* CustomParent(const TControl& Control)
{
    return dynamic_cast<TCustomControl*>(Control.Parent());
}

QWidget* Widget(TWindowHandle* Handle)
{
    return Handle ? Handle->Widget() : nullptr;
}

// The stop the control's graphic controls share, once one with TabStop joined.
TGraphicsStop* GraphicsStopOf(const TWinControl& Control)
{
    auto* Surface = dynamic_cast<TSurface*>(Control.ClientHandle());
    return Surface && Surface->HasGraphicsStop() ? Surface->GraphicsStop() : nullptr;
}

} // namespace

TObject* TDragControlObject::Source() const
{
    return Control_;
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner)
{
    Font_.OnChange = TNotifyEvent(this, &TControl::FontChange);
}

TControl::~TControl()
{
    if (TDragService* Drag = TDragService::Current())
        Drag->ControlDestroyed(this);
    if (Parent_)
        SetParent(nullptr);
    AccessibleChanged(acDestroyed);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (ALeft == Left_ && ATop == Top_ && AWidth == Width_ && AHeight == Height_)
        return;
    TRect Old = BoundsRect();
    Left_ = ALeft;
    Top_ = ATop;
    Width_ = AWidth;
    Height_ = AHeight;
    BoundsChanged(Old);
    AccessibleChanged(acBounds);
}

void TControl::BoundsChanged(const TRect& Old)
{
    if (Parent_ && Visible_) {
        Parent_->InvalidateRect(Old);
        Parent_->InvalidateRect(PaintRect());
        if (auto* G = dynamic_cast<TGraphicControl*>(this); G && G->Focused()) {
            Parent_->InvalidateRect(FocusRingRect(Old));
            Parent_->InvalidateRect(FocusRingRect(BoundsRect()));
        }
    }
    if (Parent_ && Align_ == alNone)
        Parent_->ControlsChanged();
}

void TControl::SetParent(TWinControl* Value)
{
    if (Parent_ == Value)
        return;
    if (Parent_ && Visible_)
        AccessibleChanged(acHidden);
    if (Parent_)
        Parent_->RemoveControl(this);
    if (Value)
        Value->InsertControl(this);
    if (Parent_ && Visible_)
        AccessibleChanged(acShown);
}

void TControl::SetVisible(bool Value)
{
    if (Visible_ == Value)
        return;
    if (Parent_ && !Value)
        AccessibleChanged(acHidden);
    Visible_ = Value;
    if (Parent_) {
        Parent_->InvalidateRect(PaintRect());
        if (Align_ == alNone)
            Parent_->ControlsChanged();
    }
    if (Parent_ && Value)
        AccessibleChanged(acShown);
}

void TControl::SetEnabled(bool Value)
{
    Enabled_ = Value;
}

void TControl::SetAlign(TAlign Value)
{
    if (Align_ == Value)
        return;
    Align_ = Value;
    if (Parent_)
        Parent_->Realign();
}

void TControl::SetParentFont(bool Value)
{
    ParentFont_ = Value;
    if (ParentFont_ && Parent_)
        Font_.Assign(*Parent_->Font());
}

bool TControl::Dragging() const
{
    TDragService* Drag = TDragService::Current();
    return Drag && Drag->DragControl() == this;
}

bool TControl::KeyDragging() const
{
    // From the control's start handler on, which runs before the drag takes
    // the control.
    TDragService* Drag = TDragService::Current();
    TPoint Point;
    return Drag && Drag->KeyDragPoint(Point) && (Drag->DragControl() == this || !Drag->DragControl());
}

TPoint TControl::ClientOrigin() const
{
    TPoint Origin = Parent_ ? Parent_->ClientOrigin() : TPoint {};
    return { Origin.X + Left_, Origin.Y + Top_ };
}

TPoint TControl::ScreenToClient(TPoint Point) const
{
    TPoint Origin = ClientOrigin();
    return { Point.X - Origin.X, Point.Y - Origin.Y };
}

TPoint TControl::ClientToScreen(TPoint Point) const
{
    TPoint Origin = ClientOrigin();
    return { Point.X + Origin.X, Point.Y + Origin.Y };
}

std::string TControl::AccessibleName() const
{
    return AccessibleName_.empty() ? DefaultAccessibleName() : AccessibleName_;
}

void TControl::SetAccessibleName(const std::string& Value)
{
    if (AccessibleName_ == Value)
        return;
    AccessibleName_ = Value;
    AccessibleChanged(acName);
}

void TControl::SetAccessibleDescription(const std::string& Value)
{
    if (AccessibleDescription_ == Value)
        return;
    AccessibleDescription_ = Value;
    AccessibleChanged(acDescription);
}

void TControl::AccessibleChanged(TAccessibleChange Change)
{
    if (TAccessibleService* Accessible = TAccessibleService::Current())
        Accessible->Notify(this, Change);
}

void TControl::Invalidate()
{
    if (Parent_ && Visible_)
        Parent_->InvalidateRect(PaintRect());
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner)
{
}

void TGraphicControl::SetTabStop(bool Value)
{
    if (TabStop_ == Value)
        return;
    TabStop_ = Value;
    if (TCustomControl* P = CustomParent(*this))
        P->GraphicStopsChanged();
}

bool TGraphicControl::Focused() const
{
    TCustomControl* P = CustomParent(*this);
    return P && P->GraphicsFocused() && P->FocusedGraphic() == this;
}

void TGraphicControl::SetFocus()
{
    TCustomControl* P = CustomParent(*this);
    if (!P || !TabStop_)
        return;
    P->FocusGraphic(this);
    if (TGraphicsStop* Stop = GraphicsStopOf(*P))
        Stop->setFocus(Qt::OtherFocusReason);
}

void TGraphicControl::PaintOn(TPainter& Painter)
{
    TRect Place = BoundsRect();
    Canvas_.Bind(&Painter, { Place.Left, Place.Top }, Place);
    Paint();
    Canvas_.Unbind();
}

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner)
{
}

TWinControl::~TWinControl()
{
    ReleaseControls();
    if (Parent())
        SetParent(nullptr);
    delete Handle_;
}

void TWinControl::ReleaseControls()
{
    for (auto* C : Controls_) {
        C->Parent_ = nullptr;
        if (auto* W = dynamic_cast<TWinControl*>(C); W && W->Handle_)
            W->Handle_->Widget()->setParent(nullptr);
    }
    Controls_.clear();
}

void TWinControl::SetHandle(TWindowHandle* Handle)
{
    Handle_ = Handle;
    QWidget* W = Handle_->Widget();
    W->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(this)));
    W->setGeometry(ToQRect(BoundsRect()));
    W->setFont(ToQFont(*Font()));
    SetTabStop(TabStop_);
}

QWidget* WidgetOf(const TWinControl& Control)
{
    return Widget(Control.Handle());
}

QWidget* ClientWidgetOf(const TWinControl& Control)
{
    return Widget(Control.ClientHandle());
}

TWinControl* ControlOfWidget(QWidget* Widget)
{
    for (; Widget; Widget = Widget->parentWidget()) {
        QVariant V = Widget->property(ControlProperty);
        if (V.isValid())
            return static_cast<TWinControl*>(V.value<void*>());
    }
    return nullptr;
}

void TWinControl::SetTabOrder(int Value)
{
    TabOrder_ = Value;
    if (Parent())
        Parent()->UpdateTabOrder();
}

std::vector<TWinControl*> TWinControl::TabList() const
{
    // Places not set follow those set, in the order the controls joined. The
    // graphic controls' stop comes before a windowed control of the same
    // place, and after every windowed control while its own is not set.
    struct TEntry {
        int Order;
        int Rank;
        TWinControl* Control;
    };
    constexpr int Unset = std::numeric_limits<int>::max();
    std::vector<TEntry> Entries;
    if (GraphicsStopHandle()) {
        const int Order = GraphicsStopOrder();
        Entries.push_back({ Order >= 0 ? Order : Unset, Order >= 0 ? 0 : 2, const_cast<TWinControl*>(this) });
    }
    for (auto* C : Controls_)
        if (auto* W = dynamic_cast<TWinControl*>(C); W && W->Handle_)
            Entries.push_back({ W->TabOrder_ >= 0 ? W->TabOrder_ : Unset, 1, W });
    std::stable_sort(Entries.begin(), Entries.end(), [](const TEntry& A, const TEntry& B) {
        return A.Order != B.Order ? A.Order < B.Order : A.Rank < B.Rank;
    });
    std::vector<TWinControl*> List;
    for (const TEntry& E : Entries)
        List.push_back(E.Control);
    return List;
}

void TWinControl::UpdateTabOrder()
{
    const std::vector<TWinControl*> List = TabList();
    auto StopWidget = [this](TWinControl* C) { return C == this ? Widget(GraphicsStopHandle()) : C->Handle_->Widget(); };
    for (size_t I = 1; I < List.size(); ++I)
        QWidget::setTabOrder(StopWidget(List[I - 1]), StopWidget(List[I]));
}

void TWinControl::SelectFirst()
{
    for (TWinControl* C : TabList()) {
        const bool Own = C == this;
        if (!C->CanFocus() || !(Own || C->TabStop_))
            continue;
        // As the window's activation gives it: a focus the keyboard did not
        // move shows no keyboard cue.
        Widget(Own ? GraphicsStopHandle() : C->Handle_)->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
}

void TWinControl::SetTabStop(bool Value)
{
    TabStop_ = Value;
    if (!Handle_)
        return;
    QWidget* W = Handle_->Widget();
    W->setFocusPolicy(static_cast<Qt::FocusPolicy>(Value ? W->focusPolicy() | Qt::TabFocus : W->focusPolicy() & ~Qt::TabFocus));
}

bool TWinControl::Focused() const
{
    return Handle_ && Handle_->Widget()->hasFocus();
}

void TWinControl::SetFocus()
{
    if (Handle_)
        Handle_->Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::CanFocus() const
{
    for (const TWinControl* C = this; C; C = C->Parent())
        if (!C->Visible() || !C->Enabled())
            return false;
    return true;
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (Handle_)
        Handle_->Widget()->setGeometry(ToQRect(BoundsRect()));
}

void TWinControl::SetParent(TWinControl* Value)
{
    TControl::SetParent(Value);
    if (!Handle_)
        return;
    QWidget* W = Handle_->Widget();
    W->setParent(Value ? Widget(Value->HandleForChild(*this)) : nullptr);
    if (Value) {
        W->setGeometry(ToQRect(BoundsRect()));
        W->setVisible(Visible());
    }
}

void TWinControl::SetVisible(bool Value)
{
    TControl::SetVisible(Value);
    if (Handle_ && Parent())
        Handle_->Widget()->setVisible(Value);
}

void TWinControl::SetEnabled(bool Value)
{
    TControl::SetEnabled(Value);
    if (Handle_)
        Handle_->Widget()->setEnabled(Value);
}

void TWinControl::SetCursor(TCursor Value)
{
    TControl::SetCursor(Value);
    if (Handle_)
        Handle_->Widget()->setCursor(ToQtCursor(Value));
}

TPoint TWinControl::ClientOrigin() const
{
    QWidget* Client = ClientWidgetOf(*this);
    if (!Client)
        return TControl::ClientOrigin();
    return FromQPoint(Client->mapToGlobal(QPoint(0, 0)));
}

int TWinControl::ClientWidth() const
{
    return Handle_ ? Handle_->Widget()->width() : Width();
}

int TWinControl::ClientHeight() const
{
    return Handle_ ? Handle_->Widget()->height() : Height();
}

void TWinControl::FontChanged()
{
    if (Handle_)
        Handle_->Widget()->setFont(ToQFont(*Font()));
    for (auto* C : Controls_)
        if (C->ParentFont_)
            C->Font_.Assign(*Font());
}

void TWinControl::ColorChanged()
{
    for (auto* C : Controls_)
        if (auto* W = dynamic_cast<TWinControl*>(C))
            W->ParentColorChanged();
}

void TWinControl::InsertControl(TControl* Control)
{
    Controls_.push_back(Control);
    Control->Parent_ = this;
    if (Control->ParentFont_)
        Control->Font_.Assign(*Font());
    if (Control->Align() != alNone)
        Realign();
    else
        ControlsChanged();
    if (auto* G = dynamic_cast<TGraphicControl*>(Control)) {
        G->Invalidate();
        if (G->TabStop())
            GraphicStopsChanged();
    }
}

void TWinControl::RemoveControl(TControl* Control)
{
    if (!dynamic_cast<TWinControl*>(Control))
        Control->Invalidate();
    std::erase(Controls_, Control);
    Control->Parent_ = nullptr;
    ControlRemoved(Control);
    if (Control->Align() == alNone)
        ControlsChanged();
}

TGraphicControl* TWinControl::GraphicControlAt(TPoint ClientPoint) const
{
    for (auto It = Controls_.rbegin(); It != Controls_.rend(); ++It) {
        auto* G = dynamic_cast<TGraphicControl*>(*It);
        if (G && G->Visible() && G->Enabled() && G->BoundsRect().Contains(ClientPoint))
            return G;
    }
    return nullptr;
}

void TWinControl::InvalidateRect(const TRect& Rect)
{
    if (Rect.IsEmpty())
        return;
    if (RecordInvalidated_)
        Invalidated_.push_back(Rect);
    if (QWidget* Client = ClientWidgetOf(*this))
        Client->update(ToQRect(Rect));
}

void TWinControl::Invalidate()
{
    if (QWidget* Client = ClientWidgetOf(*this))
        InvalidateRect(Bounds(0, 0, Client->width(), Client->height()));
}

void TWinControl::Realign()
{
    TRect Client = Bounds(0, 0, ClientWidth(), ClientHeight());
    for (auto* C : Controls_) {
        // A control aligned after it joined may belong on another widget.
        if (auto* W = dynamic_cast<TWinControl*>(C); W && W->Handle_ && Handle_) {
            QWidget* Child = W->Handle_->Widget();
            if (QWidget* On = Widget(HandleForChild(*W)); Child->parentWidget() != On) {
                Child->setParent(On);
                Child->setVisible(W->Visible());
            }
        }
        switch (C->Align()) {
        case alTop:
            C->SetBounds(Client.Left, Client.Top, Client.Width(), C->Height());
            Client.Top += C->Height();
            break;
        case alBottom:
            C->SetBounds(Client.Left, Client.Bottom - C->Height(), Client.Width(), C->Height());
            Client.Bottom -= C->Height();
            break;
        case alClient:
            C->SetBounds(Client.Left, Client.Top, Client.Width(), Client.Height());
            break;
        default: break;
        }
    }
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetHandle(new TSurface(this));
}

TCustomControl::TCustomControl(TComponent* AOwner, TWindowHandle* Window)
    : TWinControl(AOwner)
{
    SetHandle(Window);
}

void TCustomControl::SetColor(TColor Value)
{
    if (Color_ == Value)
        return;
    Color_ = Value;
    Invalidate();
    ColorChanged();
}

void TCustomControl::FontChanged()
{
    TWinControl::FontChanged();
    Canvas_.Font()->Assign(*Font());
}

void TCustomControl::PaintSurface(TPainter& Painter, const TRect& Rect)
{
    Canvas_.Bind(&Painter, {}, {});
    Canvas_.Brush()->SetColor(Color_);
    Canvas_.Brush()->SetStyle(bsSolid);
    Canvas_.FillRect(Rect);
    for (int I = 0; I < ControlCount(); ++I) {
        auto* G = dynamic_cast<TGraphicControl*>(Controls(I));
        if (!G || !G->Visible())
            continue;
        TRect R = G->BoundsRect();
        if (R.Left < Rect.Right && Rect.Left < R.Right && R.Top < Rect.Bottom && Rect.Top < R.Bottom)
            G->PaintOn(Painter);
    }
    Canvas_.Unbind();
    PaintFocus(Painter, Rect);
}

// Above every graphic control: the ring on the one the keyboard focuses.
void TCustomControl::PaintFocus(TPainter& Painter, const TRect& Rect)
{
    TGraphicControl* Focus = GraphicsFocused() ? FocusedGraphic() : nullptr;
    if (!Focus || !Focus->Visible())
        return;
    Painter.Save();
    Painter.SetClip(Rect);
    PaintRing(Painter, Focus->BoundsRect(), false);
    Painter.Restore();
}

void TCustomControl::PaintCarried(TPainter& Painter)
{
    TDragService* Drag = TDragService::Current();
    TRect Place;
    bool Accepted = false;
    if (!Drag || !Drag->KeyDragPlace(this, Place, Accepted))
        return;
    PaintRing(Painter, Place, !Accepted);
}

void TCustomControl::KeyDragPlaceChanged()
{
    auto* Surface = dynamic_cast<TSurface*>(ClientHandle());
    if (!Surface)
        return;
    TDragService* Drag = TDragService::Current();
    TRect Place;
    bool Accepted = false;
    if (Drag && Drag->KeyDragPlace(this, Place, Accepted))
        Surface->ShowCarried(FocusRingRect(Place));
    else
        Surface->HideCarried();
}

void TCustomControl::SetGraphicsTabOrder(int Value)
{
    GraphicsTabOrder_ = Value;
    UpdateTabOrder();
}

TWindowHandle* TCustomControl::GraphicsStopHandle() const
{
    return GraphicsStopOf(*this);
}

void TCustomControl::ControlRemoved(TControl* Control)
{
    if (FocusedGraphic_ == Control)
        FocusedGraphic_ = nullptr;
}

void TCustomControl::GraphicStopsChanged()
{
    auto* Surface = dynamic_cast<TSurface*>(ClientHandle());
    if (!Surface || Surface->HasGraphicsStop())
        return;
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* G = dynamic_cast<TGraphicControl*>(Controls(I)); G && G->TabStop()) {
            Surface->GraphicsStop();
            UpdateTabOrder();
            return;
        }
}

std::vector<TGraphicControl*> TCustomControl::GraphicStops() const
{
    std::vector<TGraphicControl*> Stops;
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* G = dynamic_cast<TGraphicControl*>(Controls(I)); G && G->TabStop() && G->Visible() && G->Enabled())
            Stops.push_back(G);
    return Stops;
}

TGraphicControl* TCustomControl::FocusedGraphic() const
{
    const std::vector<TGraphicControl*> Stops = GraphicStops();
    if (std::find(Stops.begin(), Stops.end(), FocusedGraphic_) != Stops.end())
        return FocusedGraphic_;
    return Stops.empty() ? nullptr : Stops.front();
}

bool TCustomControl::GraphicsFocused() const
{
    TGraphicsStop* Stop = GraphicsStopOf(*this);
    return Stop && Stop->hasFocus();
}

void TCustomControl::FocusGraphic(TGraphicControl* Control)
{
    TGraphicControl* Old = FocusedGraphic();
    FocusedGraphic_ = Control;
    if (Old == Control || !GraphicsFocused())
        return;
    if (Old)
        InvalidateRect(FocusRingRect(Old->BoundsRect()));
    if (Control) {
        InvalidateRect(FocusRingRect(Control->BoundsRect()));
        ShowRect(FocusRingRect(Control->BoundsRect()));
        Control->AccessibleChanged(acFocus);
    }
}

void TCustomControl::GraphicsFocusChanged(bool Focused)
{
    TGraphicControl* Focus = FocusedGraphic();
    if (Focus)
        InvalidateRect(FocusRingRect(Focus->BoundsRect()));
    if (Focused) {
        if (Focus) {
            ShowRect(FocusRingRect(Focus->BoundsRect()));
            Focus->AccessibleChanged(acFocus);
        }
        return;
    }
    // The focus going elsewhere ends a drag from the keyboard, as a lost
    // capture ends one of the mouse.
    TDragService* Drag = TDragService::Current();
    TPoint Point;
    if (Drag && Drag->KeyDragPoint(Point))
        Drag->CancelDrag();
}

bool TCustomControl::GraphicsKey(TKeyCode Key, TShiftState)
{
    const std::vector<TGraphicControl*> Stops = GraphicStops();
    TGraphicControl* Focus = FocusedGraphic();
    if (Stops.empty() || !Focus)
        return false;
    const std::ptrdiff_t At = std::find(Stops.begin(), Stops.end(), Focus) - Stops.begin();
    const std::ptrdiff_t Last = static_cast<std::ptrdiff_t>(Stops.size()) - 1;
    switch (Key) {
    case vkRight:
    case vkDown: FocusGraphic(Stops[std::min(At + 1, Last)]); return true;
    case vkLeft:
    case vkUp: FocusGraphic(Stops[std::max<std::ptrdiff_t>(At - 1, 0)]); return true;
    case vkHome: FocusGraphic(Stops.front()); return true;
    case vkEnd: FocusGraphic(Stops.back()); return true;
    case vkSpace:
        if (TDragService* Drag = TDragService::Current(); Drag && Focus->DragMode() == dmAutomatic)
            Drag->BeginKeyDrag(Focus);
        return true;
    default: return false;
    }
}

void TCustomControl::SurfaceMouseDown(bool LeftButton, TPoint Point)
{
    TGraphicControl* Target = GraphicControlAt(Point);
    TDragService* Drag = TDragService::Current();
    if (Drag && LeftButton && Target && Target->DragMode() == dmAutomatic)
        Drag->BeginDrag(Target, ClientToScreen(Point));
}

void TCustomControl::SurfaceMouseMove(TShiftState Shift, TPoint Point)
{
    if (TDragService* Drag = TDragService::Current(); Drag && Drag->DragControl())
        return;
    if (TGraphicControl* Target = GraphicControlAt(Point))
        Target->OnMouseMove(Target, Shift, Point.X - Target->Left(), Point.Y - Target->Top());
    else
        OnMouseMove(this, Shift, Point.X, Point.Y);
}

namespace {
// The innermost event being handled; events nest when a handler sends one.
TMouse::TEventPoint* HandledEvent = nullptr;
} // namespace

TMouse::TEventPoint::TEventPoint(TPoint Point)
    : Outer_(std::exchange(HandledEvent, this))
    , Point_(Point)
{
}

TMouse::TEventPoint::~TEventPoint()
{
    HandledEvent = Outer_;
}

TPoint TMouse::CursorPos() const
{
    if (HandledEvent)
        return HandledEvent->Point_;
    TPoint KeyPoint;
    if (TDragService* Drag = TDragService::Current(); Drag && Drag->KeyDragPoint(KeyPoint))
        return KeyPoint;
    return FromQPoint(QCursor::pos());
}

void TMouse::SetCursorPos(TPoint Value)
{
    QCursor::setPos(Value.X, Value.Y);
}

namespace {
TMouse TheMouse;
}

TMouse* Mouse = &TheMouse;
