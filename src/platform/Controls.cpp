/*
 * Gives controls their place in a parent, their painting, their keyboard focus and their messages.
 * DeliverMessage offers a message to the registered hooks, then to the target's WindowProc, then
 * to the widget's own handling, and passes a key nobody used to the topmost parent. A windowed
 * control works through a TWindowHandle, which it deletes. A graphic control has none, so the
 * custom control that is its parent paints it, finds it under the mouse and shares one focus stop
 * among all its graphic controls. Changes flow from the setters to the parent, the handle and the
 * accessibility service.
 */
#include "Controls.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace {

TRect Inflated(const TRect& R, int By)
{
    return { R.Left - By, R.Top - By, R.Right + By, R.Bottom + By };
}

// The area to repaint or reserve for a frame round R. FocusFrameWidth has to cover the outermost
// band PaintFrame draws, 3 pixels outside R, or parts of an old frame would stay on screen.
TRect FocusFrameRect(const TRect& R)
{
    return Inflated(R, FocusFrameWidth);
}

// Each band is the area between two rectangles, filled as four strips, so
// that it covers whole pixels at any scale.
void FillBand(TCanvas& Canvas, const TRect& R, int From, int To, TColor Color)
{
    // With R (10, 10, 50, 30), From 0 and To 2, Outer is (8, 8, 52, 32) and Inner is R. The top
    // and bottom strips run the full width from 8 to 52, and the side strips only from 10 to 30 in
    // height, so no corner is filled twice.
    const TRect Outer = Inflated(R, To);
    const TRect Inner = Inflated(R, From);
    Canvas.Brush()->SetColor(Color);
    Canvas.FillRect({ Outer.Left, Outer.Top, Outer.Right, Inner.Top });
    Canvas.FillRect({ Outer.Left, Inner.Bottom, Outer.Right, Outer.Bottom });
    Canvas.FillRect({ Outer.Left, Inner.Top, Inner.Left, Inner.Bottom });
    Canvas.FillRect({ Inner.Right, Inner.Top, Outer.Right, Inner.Bottom });
}

// Draws wholly outside R: two pixels of black next to it and one of white beyond, so the frame
// shows on dark and on light backgrounds and covers nothing of the control itself.
void PaintFrame(TCanvas& Canvas, const TRect& R, bool Dashed)
{
    Canvas.Brush()->SetStyle(bsSolid);
    FillBand(Canvas, R, 2, 3, clWhite);
    FillBand(Canvas, R, 0, 2, clBlack);
    if (!Dashed)
        return;
    // Where no drop is taken: the black broken by white every four pixels.
    Canvas.Brush()->SetColor(clWhite);
    const TRect Outer = Inflated(R, 2);
    // With R.Left at 10 the black band starts at 8 and the white dashes at 10, 14, 18 and so on,
    // each 2 wide. The last dash may run one pixel past Outer.Right, where it falls on the white
    // band.
    for (int X = Outer.Left + 2; X < Outer.Right; X += 4) {
        Canvas.FillRect(Bounds(X, Outer.Top, 2, 2));
        Canvas.FillRect(Bounds(X, Outer.Bottom - 2, 2, 2));
    }
    for (int Y = Outer.Top + 2; Y < Outer.Bottom; Y += 4) {
        Canvas.FillRect(Bounds(Outer.Left, Y, 2, 2));
        Canvas.FillRect(Bounds(Outer.Right - 2, Y, 2, 2));
    }
}

TCustomControl* CustomParent(const TControl& Control)
{
    return dynamic_cast<TCustomControl*>(Control.Parent());
}

bool IsMouseMessage(TMessageId Id)
{
    return Id == LM_MOUSEDOWN || Id == LM_MOUSEMOVE || Id == LM_MOUSEUP;
}

// Indexed by TStage. Within a stage the hooks are called in the order they were made.
std::array<std::vector<TMessageHook*>, 2> Hooks;

} // namespace

TMessageHook::TMessageHook(TStage Stage)
    : Stage_(Stage)
{
    Hooks[Stage_].push_back(this);
}

TMessageHook::~TMessageHook()
{
    std::erase(Hooks[Stage_], this);
}

// Handled decides how far a message travels: a hook that sets it keeps the message from the
// target, and a target that sets it keeps it from Own. Target may be null, in which case only the
// hooks see the message.
void DeliverMessage(TControl* Target, TLMessage& Message, const TWidgetOwn& Own)
{
    std::optional<TMouse::TEventPoint> Point;
    // While Point lives, TMouse::CursorPos answers with this message's position, for hooks and
    // handlers alike, and the destructor ends that on every return path.
    if (IsMouseMessage(Message.Msg))
        Point.emplace(Message.ScreenPos);
    for (auto Stage : { TMessageHook::hsScreenReader, TMessageHook::hsDrag }) {
        // A hook may go while the message is on its way, as a form that
        // closes does.
        const std::vector<TMessageHook*> Now = Hooks[Stage];
        // Walks a copy, since a hook may add or remove hooks as it runs. Each one is looked up in
        // the live list before the call, because one that has gone is a dangling pointer in the
        // copy; a hook added meanwhile waits for the next message.
        for (TMessageHook* Hook : Now) {
            if (std::find(Hooks[Stage].begin(), Hooks[Stage].end(), Hook) == Hooks[Stage].end())
                continue;
            Hook->HookMessage(Target, Message);
            if (Message.Handled)
                return;
        }
    }
    if (!Target)
        return;
    Target->WindowProc(Message);
    if (!Message.Handled && Own)
        Message.Handled = Own();
    if (Message.Msg != LM_KEYDOWN || Message.Handled)
        return;
    TControl* Top = Target;
    while (Top->Parent())
        Top = Top->Parent();
    // The topmost parent gets a copy under another message id, so the caller's message keeps its
    // own id and takes back only the answer in Handled.
    TLMessage Left = Message;
    Left.Msg = LM_FORMKEY;
    Top->WindowProc(Left);
    Message.Handled = Left.Handled;
}

TObject* TDragControlObject::Source() const
{
    return Control_;
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner)
{
    Font_.OnChange = TNotifyEvent(this, &TControl::FontChange);
}

// Virtual calls made here reach the versions of TControl, as the derived parts are already gone. A
// windowed control has therefore left its parent in its own destructor, while its handle could
// still be detached, and the SetParent below serves controls that are not windowed.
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
    // The old rectangle is kept because BoundsChanged has to repaint both the place the control
    // left and the one it now takes.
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
        // The focus frame lies outside the bounds, so repainting the bounds alone would leave its
        // old outline behind.
        if (auto* G = dynamic_cast<TGraphicControl*>(this); G && G->Focused()) {
            Parent_->InvalidateRect(FocusFrameRect(Old));
            Parent_->InvalidateRect(FocusFrameRect(BoundsRect()));
        }
    }
    // An aligned control gets its bounds from the parent's Realign, so only the move of a free one
    // is reported.
    if (Parent_ && Align_ == alNone)
        Parent_->ControlsChanged();
}

// Leaving is announced while the old parent is still set, and arriving once the new one is, so
// that the accessibility service can find the parent in both cases. RemoveControl and
// InsertControl are what change Parent_.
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
        // Goes to the parent directly, since Invalidate does nothing for a control that is already
        // marked invisible, and hiding needs the repaint as much as showing does.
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

// Turning this on copies the parent's font at once; turning it off leaves the last copied font in
// place.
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
    // Before the drag has taken a control this is true for whichever control is asked, not only
    // for the one whose start handler is running.
    TPoint Point;
    return Drag && Drag->KeyDragPoint(Point) && (Drag->DragControl() == this || !Drag->DragControl());
}

// Adds up positions through the parents until a windowed one with a client handle answers with its
// place on the screen. With the parent's origin at (100, 50) and this control at (10, 20), the
// origin is (110, 70), and ScreenToClient turns (115, 75) into (5, 5).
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

void TControl::WindowProc(TLMessage& Message)
{
    switch (Message.Msg) {
    case LM_MOUSEDOWN: WMMouseDown(Message); break;
    case LM_MOUSEMOVE: WMMouseMove(Message); break;
    case LM_KEYDOWN: WMKeyDown(Message); break;
    default: break;
    }
}

void TControl::WMMouseDown(TLMessage& Message)
{
    TDragService* Drag = TDragService::Current();
    if (Drag && Message.Button == mbLeft && DragMode_ == dmAutomatic)
        Drag->BeginDrag(this, Message.ScreenPos);
}

void TControl::WMMouseMove(TLMessage& Message)
{
    OnMouseMove(this, Message.Shift, Message.Pos.X, Message.Pos.Y);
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
        P->StopMembersChanged();
}

// A graphic control has no native focus of its own. It counts as focused when the stop it shares
// with its siblings has the native focus and it is the one the parent has chosen.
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
    // Chosen before the native focus moves, so that GraphicsFocusChanged already finds this
    // control as the focused one. When the stop has the focus already, FocusGraphic does the
    // repaint and the announcement itself.
    P->FocusGraphic(this);
    if (TWindowHandle* Stop = P->GraphicsStopHandle())
        Stop->SetFocus(frOther);
}

void TGraphicControl::PaintOn(TPainter& Painter)
{
    TRect Place = BoundsRect();
    // The painter is valid only for the paint message in progress, so the canvas is bound just
    // round Paint.
    Canvas_.Bind(&Painter, { Place.Left, Place.Top }, Place);
    Paint();
    Canvas_.Unbind();
}

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner)
{
}

// The children are let go first, since the controls this one owns are deleted later, in
// ~TComponent, when their parent's lists and handle no longer exist. The parent is left next,
// while Handle_ can still be detached, and the handle is deleted last.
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
        if (auto* W = dynamic_cast<TWinControl*>(C); W && W->Handle_) {
            // Each child deletes its own handle, so it must be taken off this control's widget
            // before that widget is destroyed, as Qt deletes child widgets along with their
            // parent.
            W->Handle_->SetParent(nullptr);
            W->ParentHandle_ = nullptr;
        }
    }
    Controls_.clear();
}

// Takes ownership of Handle, which must not be null, and brings it up to date with the bounds,
// font and tab stop the control holds so far.
void TWinControl::SetHandle(TWindowHandle* Handle)
{
    Handle_ = Handle;
    Handle_->SetBounds(BoundsRect());
    Handle_->SetFont(*Font());
    SetTabStop(TabStop_);
}

void TWinControl::WindowProc(TLMessage& Message)
{
    switch (Message.Msg) {
    case LM_SIZE: WMSize(Message); break;
    case LM_CLICK: WMClick(Message); break;
    case LM_CHANGED: WMChanged(Message); break;
    default: TControl::WindowProc(Message); break;
    }
}

void TWinControl::SetTabOrder(int Value)
{
    TabOrder_ = Value;
    if (Parent())
        Parent()->UpdateTabOrder();
}

// The entry for this control itself stands for its graphics stop, and callers recognise it by
// comparing with this. With the stop at place 1 and children A at 1, B not set and C at 0, the
// result is C, this, A, B. Children without a handle are left out, so callers may use the Handle_
// of the others untested.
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
    // Stable, so that controls with the same place and rank keep the order in which they joined.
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
    TWSControls* WS = TWSControls::Current();
    if (!WS)
        return;
    std::vector<TWindowHandle*> Windows;
    for (TWinControl* C : TabList())
        Windows.push_back(C == this ? GraphicsStopHandle() : C->Handle_);
    WS->SetTabOrder(Windows);
}

// Looks at this control's own stop and its direct children, not deeper. The first that can take
// the focus gets it; if none can, the focus stays where it is.
void TWinControl::SelectFirst()
{
    for (TWinControl* C : TabList()) {
        const bool Own = C == this;
        if (!C->CanFocus() || !(Own || C->TabStop_))
            continue;
        // As the window's activation gives it: a focus the keyboard did not
        // move shows no keyboard cue.
        (Own ? GraphicsStopHandle() : C->Handle_)->SetFocus(frActivation);
        return;
    }
}

// Lists the stops depth first, a control ahead of its contents. The entry for this control itself
// must not be descended into, as the recursion would not end.
void TWinControl::AddStops(std::vector<TStop>& Stops) const
{
    for (TWinControl* C : TabList()) {
        if (C == this) {
            Stops.push_back({ C, true });
            continue;
        }
        Stops.push_back({ C, false });
        C->AddStops(Stops);
    }
}

void TWinControl::SelectNext(bool Forward)
{
    // Starts from the topmost parent, so that Tab crosses from one container into the next.
    TWinControl* Window = this;
    while (Window->Parent())
        Window = Window->Parent();
    std::vector<TStop> Stops;
    Window->AddStops(Stops);
    auto Takes = [](const TStop& S) { return S.Control->CanFocus() && (S.Graphics || S.Control->TabStop_); };
    auto Has = [](const TStop& S) {
        return S.Graphics ? S.Control->GraphicsStopHandle()->Focused() : S.Control->Focused();
    };
    const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Stops.size());
    std::ptrdiff_t At = std::find_if(Stops.begin(), Stops.end(), Has) - Stops.begin();
    // From no stop, Tab goes to the first and Shift+Tab to the last.
    if (At == Count)
        At = Forward ? -1 : Count;
    for (std::ptrdiff_t Step = 1; Step <= Count; ++Step) {
        // The added Count keeps the index from going negative: with 4 stops, a backward step from
        // 0 gives -1, then 3. From no stop, At is -1 or 4 and the first step lands on 0 or 3.
        // Without stops the loop does not run, so nothing is divided by zero.
        const TStop& S = Stops[((At + (Forward ? Step : -Step)) % Count + Count) % Count];
        if (!Takes(S))
            continue;
        const TFocusReason Reason = Forward ? frTab : frBacktab;
        if (S.Graphics) {
            S.Control->GraphicsStopHandle()->SetFocus(Reason);
            return;
        }
        S.Control->Handle_->SetFocus(Reason);
        if (auto* P = dynamic_cast<TCustomControl*>(S.Control->Parent()); P && S.Control->Align() == alNone)
            P->ShowRect(S.Control->BoundsRect());
        return;
    }
}

void TWinControl::WMKeyDown(TLMessage& Message)
{
    // Tab with Ctrl or Alt stays unhandled and goes on through DeliverMessage to the widget and
    // the form.
    if (Message.Key != vkTab || Message.Shift & (ssCtrl | ssAlt))
        return;
    SelectNext(!(Message.Shift & ssShift));
    Message.Handled = true;
}

void TWinControl::SetTabStop(bool Value)
{
    TabStop_ = Value;
    if (Handle_)
        Handle_->SetTabStop(Value);
}

bool TWinControl::Focused() const
{
    return Handle_ && Handle_->Focused();
}

void TWinControl::SetFocus()
{
    if (Handle_)
        Handle_->SetFocus(frOther);
}

// The flags of a control are its own and do not reflect its parents, so the whole chain is
// checked: a control on a hidden or disabled container takes no focus.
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
        Handle_->SetBounds(BoundsRect());
}

void TWinControl::SetParent(TWinControl* Value)
{
    TControl::SetParent(Value);
    if (!Handle_)
        return;
    // The parent chooses the widget, which need not be its own Handle_. ParentHandle_ remembers
    // the choice so that Realign can tell when it has changed.
    ParentHandle_ = Value ? Value->HandleForChild(*this) : nullptr;
    Handle_->SetParent(ParentHandle_);
    if (Value) {
        Handle_->SetBounds(BoundsRect());
        // Qt hides a widget when it is given another parent, so its visibility is set again.
        Handle_->SetVisible(Visible());
    }
}

void TWinControl::SetVisible(bool Value)
{
    TControl::SetVisible(Value);
    // Without a parent the handle is left alone, since a Qt widget shown without one becomes a
    // window of its own. SetParent applies the stored flag later.
    if (Handle_ && Parent())
        Handle_->SetVisible(Value);
}

void TWinControl::SetEnabled(bool Value)
{
    TControl::SetEnabled(Value);
    if (Handle_)
        Handle_->SetEnabled(Value);
}

void TWinControl::SetCursor(TCursor Value)
{
    TControl::SetCursor(Value);
    if (Handle_)
        Handle_->SetCursor(Value);
}

TPoint TWinControl::ClientOrigin() const
{
    TWindowHandle* Client = ClientHandle();
    if (!Client)
        return TControl::ClientOrigin();
    return Client->ScreenOrigin();
}

int TWinControl::ClientWidth() const
{
    return Handle_ ? Handle_->Width() : Width();
}

int TWinControl::ClientHeight() const
{
    return Handle_ ? Handle_->Height() : Height();
}

void TWinControl::FontChanged()
{
    if (Handle_)
        Handle_->SetFont(*Font());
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
    // Joining an aligned control changes the room left for the others, so all are laid out again.
    // Parent_ is set before this because the child's new bounds are reported through it.
    if (Control->Align() != alNone)
        Realign();
    else
        ControlsChanged();
    if (auto* G = dynamic_cast<TGraphicControl*>(Control)) {
        G->Invalidate();
        // A control may have had TabStop set before it had a parent, when there was no stop to
        // make.
        if (G->TabStop())
            StopMembersChanged();
    }
}

// A graphic control is repainted away while Parent_ is still set, as Invalidate goes through it; a
// windowed one has a widget of its own. ControlRemoved then lets a custom control drop its pointer
// to the control, which may be about to be destroyed.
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
    // Backwards, because WMPaint draws in list order and the last control drawn lies on top.
    // Hidden and disabled controls are passed over, so the mouse reaches what lies beneath them.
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
    if (TWindowHandle* Client = ClientHandle())
        Client->Invalidate(Rect);
}

void TWinControl::Invalidate()
{
    if (TWindowHandle* Client = ClientHandle())
        InvalidateRect(Bounds(0, 0, Client->Width(), Client->Height()));
}

// Hands out the client area in the order the controls joined. In 200 by 100, a top control 20 high
// gets 0 to 20, a bottom one 10 high gets 90 to 100, and a client one then gets 20 to 90. A client
// control takes nothing from Client, so top and bottom controls have to join before it to keep
// clear of it.
void TWinControl::Realign()
{
    TRect Client = Bounds(0, 0, ClientWidth(), ClientHeight());
    for (auto* C : Controls_) {
        // A control aligned after it joined may belong on another widget.
        if (auto* W = dynamic_cast<TWinControl*>(C); W && W->Handle_ && Handle_) {
            if (TWindowHandle* On = HandleForChild(*W); W->ParentHandle_ != On) {
                W->ParentHandle_ = On;
                W->Handle_->SetParent(On);
                W->Handle_->SetVisible(W->Visible());
            }
        }
        switch (C->Align()) {
        case alTop:
            C->SetBounds(Client.Left, Client.Top, Client.Width(), C->Height());
            // The height is read after SetBounds, so the next control starts below what this one
            // really took.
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
    // The widget set must be in place before a control is made this way.
    SetHandle(TWSControls::Current()->CreateSurface(this));
}

TCustomControl::TCustomControl(TComponent* AOwner, TWindowHandle* Window)
    : TWinControl(AOwner)
{
    SetHandle(Window);
}

TSurfaceHandle* TCustomControl::Surface() const
{
    return dynamic_cast<TSurfaceHandle*>(ClientHandle());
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

void TCustomControl::WindowProc(TLMessage& Message)
{
    switch (Message.Msg) {
    case LM_PAINT: WMPaint(Message); break;
    case LM_PAINTLANDINGFRAME: WMPaintLandingFrame(Message); break;
    // The client surface takes no focus: these are the graphics stop's.
    case LM_SETFOCUS: GraphicsFocusChanged(true); break;
    case LM_KILLFOCUS: GraphicsFocusChanged(false); break;
    default: TWinControl::WindowProc(Message); break;
    }
}

// Fills the background of Rect, then paints the visible graphic controls that overlap it in list
// order, later ones on top. The focus frame comes last because it lies outside its control and a
// neighbour could cover it.
void TCustomControl::WMPaint(TLMessage& Message)
{
    TPainter& Painter = *Message.Painter;
    const TRect& Rect = Message.Rect;
    Canvas_.Bind(&Painter, {}, {});
    Canvas_.Brush()->SetColor(Color_);
    Canvas_.Brush()->SetStyle(bsSolid);
    Canvas_.FillRect(Rect);
    for (int I = 0; I < ControlCount(); ++I) {
        auto* G = dynamic_cast<TGraphicControl*>(Controls(I));
        if (!G || !G->Visible())
            continue;
        TRect R = G->BoundsRect();
        // Edges that only touch do not overlap: a control ending at 20 is skipped when Rect begins
        // at 20.
        if (R.Left < Rect.Right && Rect.Left < R.Right && R.Top < Rect.Bottom && Rect.Top < R.Bottom)
            G->PaintOn(Painter);
    }
    Canvas_.Unbind();
    PaintFocus(Painter, Rect);
}

// Above every graphic control: the frame round the one the keyboard focuses.
void TCustomControl::PaintFocus(TPainter& Painter, const TRect& Rect)
{
    TGraphicControl* Focus = GraphicsFocused() ? FocusedGraphic() : nullptr;
    if (!Focus || !Focus->Visible())
        return;
    TCanvas Frame;
    Frame.Bind(&Painter, {}, Rect);
    PaintFrame(Frame, Focus->BoundsRect(), false);
    Frame.Unbind();
}

void TCustomControl::WMPaintLandingFrame(TLMessage& Message)
{
    TDragService* Drag = TDragService::Current();
    TRect Place;
    bool Accepted = false;
    if (!Drag || !Drag->LandingPlace(this, Place, Accepted))
        return;
    TCanvas Frame;
    Frame.Bind(Message.Painter, Message.Origin, {});
    // A place where the drop would be refused gets the dashed frame.
    PaintFrame(Frame, Place, !Accepted);
    Frame.Unbind();
}

void TCustomControl::LandingPlaceChanged()
{
    TSurfaceHandle* S = Surface();
    if (!S)
        return;
    TDragService* Drag = TDragService::Current();
    TRect Place;
    bool Accepted = false;
    // Place is widened because PaintFrame draws outside it; the landing frame needs room for the
    // bands.
    if (Drag && Drag->LandingPlace(this, Place, Accepted))
        S->ShowLandingFrame(FocusFrameRect(Place));
    else
        S->HideLandingFrame();
}

void TCustomControl::SetGraphicsTabOrder(int Value)
{
    GraphicsTabOrder_ = Value;
    UpdateTabOrder();
}

TWindowHandle* TCustomControl::GraphicsStopHandle() const
{
    TSurfaceHandle* S = Surface();
    // Tested with HasGraphicsStop first, since calling GraphicsStop is also how StopMembersChanged
    // has the stop made, and a mere question must not do that.
    return S && S->HasGraphicsStop() ? S->GraphicsStop() : nullptr;
}

void TCustomControl::ControlRemoved(TControl* Control)
{
    if (FocusedGraphic_ == Control)
        FocusedGraphic_ = nullptr;
}

// Makes the shared stop when the first graphic control wants one, then fits it into the tab order.
// Later calls return early, as the stop is already there.
void TCustomControl::StopMembersChanged()
{
    TSurfaceHandle* S = Surface();
    if (!S || S->HasGraphicsStop())
        return;
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* G = dynamic_cast<TGraphicControl*>(Controls(I)); G && G->TabStop()) {
            S->GraphicsStop();
            UpdateTabOrder();
            return;
        }
}

std::vector<TGraphicControl*> TCustomControl::StopMembers() const
{
    std::vector<TGraphicControl*> Stops;
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* G = dynamic_cast<TGraphicControl*>(Controls(I)); G && G->TabStop() && G->Visible() && G->Enabled())
            Stops.push_back(G);
    return Stops;
}

// FocusedGraphic_ is only a preference. While that control is hidden, disabled or no tab stop, the
// first member stands in, but the preference is kept, so the control is the focused one again once
// it qualifies. Null when there are no members.
TGraphicControl* TCustomControl::FocusedGraphic() const
{
    const std::vector<TGraphicControl*> Stops = StopMembers();
    if (std::find(Stops.begin(), Stops.end(), FocusedGraphic_) != Stops.end())
        return FocusedGraphic_;
    return Stops.empty() ? nullptr : Stops.front();
}

bool TCustomControl::GraphicsFocused() const
{
    TWindowHandle* Stop = GraphicsStopHandle();
    return Stop && Stop->Focused();
}

void TCustomControl::FocusGraphic(TGraphicControl* Control)
{
    TGraphicControl* Old = FocusedGraphic();
    FocusedGraphic_ = Control;
    if (Old == Control || !GraphicsFocused())
        return;
    if (Old)
        InvalidateRect(FocusFrameRect(Old->BoundsRect()));
    if (Control) {
        InvalidateRect(FocusFrameRect(Control->BoundsRect()));
        ShowRect(FocusFrameRect(Control->BoundsRect()));
        Control->AccessibleChanged(acFocus);
    }
}

void TCustomControl::GraphicsFocusChanged(bool Focused)
{
    TGraphicControl* Focus = FocusedGraphic();
    // Needed in both directions: the frame has to appear when the focus comes and vanish when it
    // goes.
    if (Focus)
        InvalidateRect(FocusFrameRect(Focus->BoundsRect()));
    if (Focused) {
        if (Focus) {
            ShowRect(FocusFrameRect(Focus->BoundsRect()));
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

// Moves among the graphic controls while their stop has the focus, and leaves other keys, such as
// Tab, to TWinControl. An arrow does not wrap: with three members, Right on index 2 gives min(3,
// 2) and stays there. The key still counts as handled, so it goes no further.
void TCustomControl::WMKeyDown(TLMessage& Message)
{
    const std::vector<TGraphicControl*> Stops = StopMembers();
    TGraphicControl* Focus = FocusedGraphic();
    if (!GraphicsFocused() || Stops.empty() || !Focus) {
        TWinControl::WMKeyDown(Message);
        return;
    }
    const std::ptrdiff_t At = std::find(Stops.begin(), Stops.end(), Focus) - Stops.begin();
    const std::ptrdiff_t Last = static_cast<std::ptrdiff_t>(Stops.size()) - 1;
    switch (Message.Key) {
    case vkRight:
    case vkDown: FocusGraphic(Stops[std::min(At + 1, Last)]); break;
    case vkLeft:
    case vkUp: FocusGraphic(Stops[std::max<std::ptrdiff_t>(At - 1, 0)]); break;
    case vkHome: FocusGraphic(Stops.front()); break;
    case vkEnd: FocusGraphic(Stops.back()); break;
    case vkSpace:
        // A held Space picks up once, as a held Enter presses a button once.
        if (TDragService* Drag = TDragService::Current();
            Drag && !Message.Repeat && Focus->DragMode() == dmAutomatic)
            Drag->BeginKeyDrag(Focus);
        break;
    default: TWinControl::WMKeyDown(Message); return;
    }
    Message.Handled = true;
}

// Sends the press on in the graphic control's own coordinates: a press at (35, 42) on a control at
// (30, 40) arrives as (5, 2). The control gets a copy, so a Handled it sets does not come back to
// DeliverMessage.
void TCustomControl::WMMouseDown(TLMessage& Message)
{
    if (TGraphicControl* Target = GraphicControlAt(Message.Pos)) {
        TLMessage ToTarget = Message;
        ToTarget.Pos = { Message.Pos.X - Target->Left(), Message.Pos.Y - Target->Top() };
        ToTarget.ScreenPos = ClientToScreen(Message.Pos);
        Target->WindowProc(ToTarget);
    }
}

void TCustomControl::WMMouseMove(TLMessage& Message)
{
    // While a control is being dragged, no mouse move handlers run here.
    if (TDragService* Drag = TDragService::Current(); Drag && Drag->DragControl())
        return;
    if (TGraphicControl* Target = GraphicControlAt(Message.Pos)) {
        TLMessage ToTarget = Message;
        ToTarget.Pos = { Message.Pos.X - Target->Left(), Message.Pos.Y - Target->Top() };
        Target->WindowProc(ToTarget);
    } else
        TWinControl::WMMouseMove(Message);
}

namespace {
// The innermost event being handled; events nest when a handler sends one.
TMouse::TEventPoint* HandledEvent = nullptr;
} // namespace

// The points form a stack through Outer_, so they must be destroyed in the reverse order of their
// making, as locals are.
TMouse::TEventPoint::TEventPoint(TPoint Point)
    : Outer_(std::exchange(HandledEvent, this))
    , Point_(Point)
{
}

TMouse::TEventPoint::~TEventPoint()
{
    HandledEvent = Outer_;
}

// The position recorded with the event comes first, since the pointer may have moved on by the
// time a handler asks. Next comes the point of a drag from the keyboard, then the real pointer,
// and (0, 0) without a widget set.
TPoint TMouse::CursorPos() const
{
    if (HandledEvent)
        return HandledEvent->Point_;
    TPoint KeyPoint;
    if (TDragService* Drag = TDragService::Current(); Drag && Drag->KeyDragPoint(KeyPoint))
        return KeyPoint;
    TWSControls* WS = TWSControls::Current();
    return WS ? WS->CursorPos() : TPoint {};
}

void TMouse::SetCursorPos(TPoint Value)
{
    if (TWSControls* WS = TWSControls::Current())
        WS->SetCursorPos(Value);
}

namespace {
TMouse TheMouse;
}

TMouse* Mouse = &TheMouse;
