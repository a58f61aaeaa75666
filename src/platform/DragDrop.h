#pragma once

#include "Controls.h"

#include <memory>

// The one drag of the application. A left press on a graphic control in
// automatic drag mode starts it at once; the manager then follows the pointer,
// asks the target under the cursor at every move, shows the drag or no-drop
// cursor, and drops on release. Esc or the application losing the focus cancels it.
// The dragged control hears of every end of its drag through OnEndDrag.
// A drag from the keyboard runs the same way with a point of its own in
// place of the pointer: the arrow keys move it a pixel at a time (ten with
// Shift), Space or Enter drops, Esc, a press of the mouse or the focus
// leaving cancels, and the control's parent shows the landing frame round
// where it would land.
//
// The manager takes its part in every message at the drag's stage of the
// road (DeliverMessage): after the screen reader has heard a key, before the
// control it was meant for.
class TDragManager : public TDragService, private TMessageHook {
public:
    static TDragManager& Instance();

    bool Dragging() const;
    TControl* DragControl() const override;
    // The control under the cursor that the drag last asked, or null.
    TControl* DragTarget() const;

    void BeginDrag(TControl* Control, TPoint Start) override;
    void BeginKeyDrag(TControl* Control) override;
    bool KeyDragPoint(TPoint& Point) const override;
    bool LandingPlace(const TWinControl* Parent, TRect& Place, bool& Accepted) const override;
    void CancelDrag() override;
    // The control under a screen point for a drop: a graphic control of a
    // window, else the window or windowed control itself; null outside.
    static TControl* FindTarget(TPoint ScreenPoint);

    // Pointer and keyboard input while dragging.
    void DragTo(TPoint ScreenPoint);
    // A drag from the keyboard moves its point by the keys' step.
    void DragBy(int DX, int DY);
    void Drop();
    bool KeyDragging() const;
    void ControlDestroyed(TControl* Control) override;

private:
    TDragManager();
    ~TDragManager() override;
    void HookMessage(TControl* Target, TLMessage& Message) override;
    void Finish();
    bool AskTarget(TControl* Target, TPoint ScreenPoint, TDragState State);
    void ShowCursor();
    // Has the parent show where a drag from the keyboard would land the
    // dragged control, with its grab point under the drag point, or no more.
    static void ShowPlace(TWinControl* Parent);

    struct TState;
    std::unique_ptr<TState> State_;
};
