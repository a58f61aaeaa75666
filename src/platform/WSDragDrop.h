#pragma once

#include "Controls.h"

// What only the window system can do for the drag.
class TWSDragDrop : public TService<TWSDragDrop> {
public:
    // While a drag runs the widgetset hands on through DeliverMessage what
    // would not reach the drag through the dragged control's windows: with
    // Capture, every mouse event to Capture, wherever it happens; without (a
    // drag from the keyboard), each press of the mouse to no control; and the
    // application losing the focus as LM_CANCELMODE.
    virtual void CaptureInput(TControl* Capture) = 0;
    virtual void ReleaseInput() = 0;
    // The cursor shown everywhere during a drag of the mouse, or no more.
    virtual void SetDragCursor(TCursor Cursor) = 0;
    virtual void RestoreCursor() = 0;
    // The window of ours at a screen point, its frame included, or null; and
    // whether the point lies on its client surface rather than on another part
    // of its window, such as a scroll bar or a child window.
    virtual TWinControl* WindowAt(TPoint ScreenPoint, bool& OnClient) const = 0;
};
