#pragma once

#include "Controls.h"

// The one drag of the application. A press on a graphic control in automatic
// drag mode starts it; then the manager takes the pointer, asks the target
// under the cursor at every move, shows the drag or no-drop cursor, and drops
// on release. Esc or a lost capture cancels it.
class TDragManager {
public:
    static TDragManager& Instance();

    bool Dragging() const;
    TControl* DragControl() const;

    // Starts dragging Control unless a drag already runs.
    void BeginDrag(TControl* Control);
    void CancelDrag();
    // A control that dies while dragged or targeted ends the drag.
    void ControlDestroyed(TControl* Control);

private:
    TDragManager();
    ~TDragManager();
    struct TState;
    TState* State_;
};
