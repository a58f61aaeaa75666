#include "DragDrop.h"

#include "WSDragDrop.h"

#include <algorithm>
#include <memory>
#include <utility>

struct TDragManager::TState {
    TControl* Control = nullptr;
    TObject* Source = nullptr;
    std::unique_ptr<TDragObject> OwnObject;
    TControl* Target = nullptr;
    bool Accepted = false;
    TPoint Position;
    // A drag from the keyboard: its point, and the grab point's offset from
    // the control's corner.
    bool FromKeys = false;
    TPoint Grab;
};

TDragManager& TDragManager::Instance()
{
    static TDragManager Manager;
    return Manager;
}

TDragManager::TDragManager()
    : TMessageHook(hsDrag)
    , State_(std::make_unique<TState>())
{
}

TDragManager::~TDragManager() = default;

void TDragManager::HookMessage(TControl*, TLMessage& Message)
{
    if (!Dragging())
        return;
    switch (Message.Msg) {
    case LM_MOUSEDOWN:
    case LM_MOUSEMOVE:
    case LM_MOUSEUP:
        // The pointer is not a keyboard move's: a press ends it and goes on
        // as a press.
        if (KeyDragging()) {
            if (Message.Msg == LM_MOUSEDOWN)
                CancelDrag();
            return;
        }
        if (Message.Msg == LM_MOUSEMOVE)
            DragTo(Message.ScreenPos);
        else if (Message.Msg == LM_MOUSEUP && Message.Button == mbLeft)
            Drop();
        Message.Handled = true;
        return;
    case LM_KEYDOWN: {
        if (Message.Key == vkEscape) {
            CancelDrag();
            Message.Handled = true;
            return;
        }
        if (!KeyDragging())
            return;
        const int Step = Message.Shift & ssShift ? 10 : 1;
        switch (Message.Key) {
        case vkLeft: DragBy(-Step, 0); break;
        case vkRight: DragBy(Step, 0); break;
        case vkUp: DragBy(0, -Step); break;
        case vkDown: DragBy(0, Step); break;
        case vkSpace:
        case vkReturn:
            // Held down, the key that picked the control up drops nothing.
            if (!Message.Repeat)
                Drop();
            break;
        default: return;
        }
        Message.Handled = true;
        return;
    }
    case LM_KEYUP:
        // The release of the Space that picked the control up, and of the
        // keys that move it, belong to the drag too.
        Message.Handled = KeyDragging() && Message.Key != vkNone;
        return;
    case LM_CANCELMODE:
        CancelDrag();
        return;
    default:
        return;
    }
}

bool TDragManager::Dragging() const
{
    return State_->Control != nullptr;
}

TControl* TDragManager::DragControl() const
{
    return State_->Control;
}

TControl* TDragManager::DragTarget() const
{
    return State_->Target;
}

TControl* TDragManager::FindTarget(TPoint ScreenPoint)
{
    TWSDragDrop* WS = TWSDragDrop::Current();
    bool OnClient = false;
    TWinControl* Window = WS ? WS->WindowAt(ScreenPoint, OnClient) : nullptr;
    if (!Window || !Window->Visible() || !Window->Enabled())
        return nullptr;
    // A part of the control's window that is not its client surface, such as
    // a scroll bar, hides the graphic controls below it.
    if (!OnClient)
        return Window;
    if (TGraphicControl* G = Window->GraphicControlAt(Window->ScreenToClient(ScreenPoint)))
        return G;
    return Window;
}

void TDragManager::BeginDrag(TControl* Control, TPoint Start)
{
    if (Dragging() || !Control)
        return;
    // The grab is measured from the press, not from where the pointer has
    // got to by the time the press is handled.
    TMouse::TEventPoint Pressed(Start);
    TDragObject* Object = nullptr;
    Control->OnStartDrag(Control, Object);
    if (!Object) {
        State_->OwnObject = std::make_unique<TDragControlObject>(Control);
        Object = State_->OwnObject.get();
    }
    State_->Control = Control;
    State_->Source = Object->Source();
    State_->Target = nullptr;
    State_->Accepted = false;
    State_->Position = Start;
    // The pointer is no part of a drag from the keyboard, nor is its cursor.
    if (TWSDragDrop* WS = TWSDragDrop::Current()) {
        WS->CaptureInput(State_->FromKeys ? nullptr : Control);
        if (!State_->FromKeys)
            WS->SetDragCursor(crNoDrop);
    }
    DragTo(Start);
}

void TDragManager::BeginKeyDrag(TControl* Control)
{
    if (Dragging() || !Control)
        return;
    TPoint Centre = Control->ClientToScreen({ Control->Width() / 2, Control->Height() / 2 });
    // The start handler reads the pointer, which is the drag point from now on.
    State_->FromKeys = true;
    State_->Position = Centre;
    State_->Grab = { Control->Width() / 2, Control->Height() / 2 };
    BeginDrag(Control, Centre);
    if (!Dragging())
        State_->FromKeys = false;
    else
        ShowPlace(Control->Parent());
}

bool TDragManager::KeyDragging() const
{
    return Dragging() && State_->FromKeys;
}

bool TDragManager::KeyDragPoint(TPoint& Point) const
{
    if (!State_->FromKeys)
        return false;
    Point = State_->Position;
    return true;
}

bool TDragManager::LandingPlace(const TWinControl* Parent, TRect& Place, bool& Accepted) const
{
    if (!KeyDragging() || State_->Control->Parent() != Parent)
        return false;
    TPoint P = Parent->ScreenToClient(State_->Position);
    Place = Bounds(P.X - State_->Grab.X, P.Y - State_->Grab.Y, State_->Control->Width(), State_->Control->Height());
    Accepted = State_->Accepted;
    return true;
}

void TDragManager::ShowPlace(TWinControl* Parent)
{
    // A parent being destroyed is no custom control any more, and shows
    // nothing.
    if (auto* Custom = dynamic_cast<TCustomControl*>(Parent))
        Custom->LandingPlaceChanged();
}

void TDragManager::DragBy(int DX, int DY)
{
    if (!KeyDragging())
        return;
    TControl* Control = State_->Control;
    TWinControl* Parent = Control->Parent();
    TWindowHandle* Client = Parent ? Parent->ClientHandle() : nullptr;
    if (!Client) {
        DragTo({ State_->Position.X + DX, State_->Position.Y + DY });
        return;
    }
    // Where it would land stays within the parent's client area, its
    // landing frame too, however long the keys are held; a window that scrolls brings it
    // into sight, before the point is taken on the screen.
    TPoint P = Parent->ScreenToClient(State_->Position);
    const TPoint Grab = State_->Grab;
    auto Limit = [](int Value, int Low, int High) { return std::max(Low, std::min(Value, High)); };
    P.X = Limit(P.X + DX, FocusFrameWidth + Grab.X, Client->Width() - FocusFrameWidth - Control->Width() + Grab.X);
    P.Y = Limit(P.Y + DY, FocusFrameWidth + Grab.Y, Client->Height() - FocusFrameWidth - Control->Height() + Grab.Y);
    if (auto* Custom = dynamic_cast<TCustomControl*>(Parent)) {
        const TRect Place = Bounds(P.X - Grab.X, P.Y - Grab.Y, Control->Width(), Control->Height());
        Custom->ShowRect({ Place.Left - FocusFrameWidth, Place.Top - FocusFrameWidth,
                                  Place.Right + FocusFrameWidth, Place.Bottom + FocusFrameWidth });
    }
    DragTo(Parent->ClientToScreen(P));
    ShowPlace(Parent);
}

bool TDragManager::AskTarget(TControl* Target, TPoint ScreenPoint, TDragState State)
{
    if (!Target->OnDragOver)
        return false;
    TPoint P = Target->ScreenToClient(ScreenPoint);
    bool Accept = true;
    Target->OnDragOver(Target, State_->Source, P.X, P.Y, State, Accept);
    return Accept;
}

void TDragManager::DragTo(TPoint ScreenPoint)
{
    if (!Dragging())
        return;
    TMouse::TEventPoint Moved(ScreenPoint);
    State_->Position = ScreenPoint;
    TControl* Target = FindTarget(ScreenPoint);
    if (Target != State_->Target) {
        if (TControl* Old = State_->Target)
            AskTarget(Old, ScreenPoint, dsDragLeave);
        State_->Target = Target;
        if (Target && Dragging())
            AskTarget(Target, ScreenPoint, dsDragEnter);
    }
    State_->Accepted = Target && Dragging() && AskTarget(Target, ScreenPoint, dsDragMove);
    ShowCursor();
}

void TDragManager::ShowCursor()
{
    TWSDragDrop* WS = TWSDragDrop::Current();
    if (WS && Dragging() && !State_->FromKeys)
        WS->SetDragCursor(State_->Accepted ? State_->Control->DragCursor() : crNoDrop);
}

void TDragManager::Drop()
{
    if (!Dragging())
        return;
    // The drop lands where the drag was last tracked: the target hears its
    // leave and the drop, not one more move.
    TControl* Target = State_->Target;
    TObject* Source = State_->Source;
    TPoint Position = State_->Position;
    TControl* Control = State_->Control;
    TMouse::TEventPoint Dropped(Position);
    bool Accept = Target && AskTarget(Target, Position, dsDragLeave);
    Finish();
    if (!Accept) {
        Control->OnEndDrag(Control, nullptr, 0, 0);
        return;
    }
    TPoint P = Target->ScreenToClient(Position);
    Target->OnDragDrop(Target, Source, P.X, P.Y);
    Control->OnEndDrag(Control, Target, P.X, P.Y);
}

void TDragManager::CancelDrag()
{
    if (!Dragging())
        return;
    TControl* Control = State_->Control;
    Finish();
    Control->OnEndDrag(Control, nullptr, 0, 0);
}

void TDragManager::Finish()
{
    TWinControl* Parent = State_->Control->Parent();
    const bool FromKeys = std::exchange(State_->FromKeys, false);
    if (TWSDragDrop* WS = TWSDragDrop::Current()) {
        WS->ReleaseInput();
        if (!FromKeys)
            WS->RestoreCursor();
    }
    State_->Control = nullptr;
    State_->Source = nullptr;
    State_->Target = nullptr;
    State_->Accepted = false;
    State_->OwnObject.reset();
    if (FromKeys)
        ShowPlace(Parent);
}

void TDragManager::ControlDestroyed(TControl* Control)
{
    // A control that dies while dragged hears nothing more of its drag.
    if (State_->Control == Control)
        Finish();
    else if (State_->Target == Control)
        State_->Target = nullptr;
}
