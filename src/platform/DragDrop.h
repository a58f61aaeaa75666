#pragma once

#include "Controls.h"

#include <memory>

// The one drag of the application. A left press on a graphic control in
// automatic drag mode starts it at once; the manager then follows the pointer,
// asks the target under the cursor at every move, shows the drag or no-drop
// cursor, and drops on release. Esc or the application losing the focus cancels it.
// The dragged control hears of every end of its drag through OnEndDrag.
class TDragManager : public TDragService {
public:
    static TDragManager& Instance();

    bool Dragging() const;
    TControl* DragControl() const override;
    // The control under the cursor that the drag last asked, or null.
    TControl* DragTarget() const;

    void BeginDrag(TControl* Control, TPoint Start) override;
    void CancelDrag();
    // The control under a screen point for a drop: a graphic control of a
    // window, else the window or windowed control itself; null outside.
    static TControl* FindTarget(TPoint ScreenPoint);

    // Pointer and keyboard input while dragging, from the event filter.
    void DragTo(TPoint ScreenPoint);
    void Drop();
    void ControlDestroyed(TControl* Control) override;

private:
    TDragManager();
    ~TDragManager() override;
    void Finish();
    bool AskTarget(TControl* Target, TPoint ScreenPoint, TDragState State);
    void ShowCursor();

    struct TState;
    std::unique_ptr<TState> State_;
};
