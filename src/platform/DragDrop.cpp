#include "DragDrop.h"

#include "Forms.h"
#include "QtConvert.h"
#include "WindowHandle.h"

#include <QApplication>
#include <QWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Sees all input while a drag runs: the pointer and Esc belong to the drag,
// and the application losing the focus cancels it.
class TDragFilter : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        TDragManager& Manager = TDragManager::Instance();
        switch (Event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            if (!Watched->isWidgetType())
                return false;
            if (Manager.KeyDragging()) {
                // The pointer is not the drag's: a press ends it and goes on
                // as a press.
                if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick)
                    Manager.CancelDrag();
                return false;
            }
            auto* Mouse = static_cast<QMouseEvent*>(Event);
            if (Event->type() == QEvent::MouseMove)
                Manager.DragTo(FromQPoint(Mouse->globalPosition().toPoint()));
            else if (Event->type() == QEvent::MouseButtonRelease && Mouse->button() == Qt::LeftButton)
                Manager.Drop();
            return true;
        }
        case QEvent::KeyPress: {
            auto* Key = static_cast<QKeyEvent*>(Event);
            if (Key->key() == Qt::Key_Escape) {
                Manager.CancelDrag();
                return true;
            }
            if (!Manager.KeyDragging())
                return false;
            const int Step = Key->modifiers() & Qt::ShiftModifier ? 10 : 1;
            switch (ToKeyCode(Key->key())) {
            case vkLeft: Manager.DragBy(-Step, 0); return true;
            case vkRight: Manager.DragBy(Step, 0); return true;
            case vkUp: Manager.DragBy(0, -Step); return true;
            case vkDown: Manager.DragBy(0, Step); return true;
            case vkSpace:
            case vkReturn:
                // Held down, the key that picked the control up drops nothing.
                if (!Key->isAutoRepeat())
                    Manager.Drop();
                return true;
            default: return false;
            }
        }
        case QEvent::KeyRelease:
            // The release of the Space that picked the control up, and of the
            // keys that move it, belong to the drag too.
            return Manager.KeyDragging() && ToKeyCode(static_cast<QKeyEvent*>(Event)->key()) != vkNone;
        case QEvent::ApplicationStateChange:
            // The news is in the event; a sender need not have updated the
            // application's own state first.
            if (static_cast<QApplicationStateChangeEvent*>(Event)->applicationState() != Qt::ApplicationActive)
                Manager.CancelDrag();
            return false;
        default:
            return false;
        }
    }
};

} // namespace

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
    std::unique_ptr<TDragFilter> Filter;
};

TDragManager& TDragManager::Instance()
{
    static TDragManager Manager;
    return Manager;
}

TDragManager::TDragManager()
    : State_(std::make_unique<TState>())
{
}

TDragManager::~TDragManager() = default;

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
    QPoint P = ToQPoint(ScreenPoint);
    QWidget* Under = QApplication::widgetAt(P);
    TWinControl* Window = ControlOfWidget(Under);
    if (!Window) {
        // The frame of a window of ours, title bar included, belongs to it.
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (Top->isVisible() && Top->frameGeometry().contains(P))
                Window = ControlOfWidget(Top);
    }
    if (!Window || !Window->Visible() || !Window->Enabled())
        return nullptr;
    // A part of the control's widget that is not its client surface, such as
    // a scroll bar, hides the graphic controls below it.
    if (Under && Under != ClientWidgetOf(Window))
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
    // The filter lives as long as the manager: a drag ends from inside its
    // own event handler, which must not delete it.
    if (!State_->Filter)
        State_->Filter = std::make_unique<TDragFilter>();
    QCoreApplication::instance()->installEventFilter(State_->Filter.get());
    // The pointer is no part of a drag from the keyboard, nor is its cursor.
    if (!State_->FromKeys)
        QApplication::setOverrideCursor(ToQtCursor(crNoDrop));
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

bool TDragManager::KeyDragPlace(const TWinControl* Parent, TRect& Place, bool& Accepted) const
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
        Custom->KeyDragPlaceChanged();
}

void TDragManager::DragBy(int DX, int DY)
{
    if (!KeyDragging())
        return;
    TControl* Control = State_->Control;
    TWinControl* Parent = Control->Parent();
    QWidget* Client = Parent ? ClientWidgetOf(Parent) : nullptr;
    if (!Client) {
        DragTo({ State_->Position.X + DX, State_->Position.Y + DY });
        return;
    }
    // Where it would land stays within the parent's client area, its ring
    // too, however long the keys are held; a window that scrolls brings it
    // into sight, before the point is taken on the screen.
    TPoint P = Parent->ScreenToClient(State_->Position);
    const TPoint Grab = State_->Grab;
    auto Limit = [](int Value, int Low, int High) { return std::max(Low, std::min(Value, High)); };
    P.X = Limit(P.X + DX, FocusRingWidth + Grab.X, Client->width() - FocusRingWidth - Control->Width() + Grab.X);
    P.Y = Limit(P.Y + DY, FocusRingWidth + Grab.Y, Client->height() - FocusRingWidth - Control->Height() + Grab.Y);
    if (auto* Scrolling = dynamic_cast<TScrollingWinControl*>(Parent)) {
        const TRect Place = Bounds(P.X - Grab.X, P.Y - Grab.Y, Control->Width(), Control->Height());
        Scrolling->ScrollInView({ Place.Left - FocusRingWidth, Place.Top - FocusRingWidth, Place.Right + FocusRingWidth,
                                  Place.Bottom + FocusRingWidth });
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
    if (Dragging() && !State_->FromKeys)
        QApplication::changeOverrideCursor(ToQtCursor(State_->Accepted ? State_->Control->DragCursor() : crNoDrop));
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
    QCoreApplication::instance()->removeEventFilter(State_->Filter.get());
    if (!FromKeys)
        QApplication::restoreOverrideCursor();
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
