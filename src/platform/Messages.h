#pragma once

#include "Classes.h"
#include "UITypes.h"

#include <string>

class TPainter;

// What a window of the widgetset receives, handed on to the control it stands
// for as one message of the layer's own (see DeliverMessage in Controls.h).
enum TMessageId {
    // Paint the area Rect of the client area with Painter.
    LM_PAINT,
    // Paint the keyboard move's landing frame, which lies above every child
    // window; Origin is where the client area's corner lies on Painter.
    LM_PAINTLANDINGFRAME,
    LM_MOUSEDOWN,
    LM_MOUSEMOVE,
    LM_MOUSEUP,
    LM_KEYDOWN,
    LM_KEYUP,
    // A key that the focused control and its window both left, for its form.
    LM_FORMKEY,
    LM_SETFOCUS,
    LM_KILLFOCUS,
    // The client area changed size.
    LM_SIZE,
    // A button or link was pressed, by the mouse, the keyboard or a screen
    // reader.
    LM_CLICK,
    // The text of a text box changed, to Text.
    LM_CHANGED,
    // The window became the application's active one.
    LM_ACTIVATE,
    // The window is asked to close; Result set to 1 refuses.
    LM_CLOSEQUERY,
    // The window has closed, or was destroyed by another program.
    LM_CLOSED,
    // What tracks the pointer or the keys gives them up: the application lost
    // the focus.
    LM_CANCELMODE,
};

struct TLMessage {
    TMessageId Msg;
    // Of a mouse message: the point in the target's client coordinates, and
    // on the screen.
    TPoint Pos {};
    TPoint ScreenPos {};
    TMouseButton Button = mbLeft;
    TShiftState Shift = 0;
    // Of a key message: the key, vkNone for one the layer does not act on,
    // and whether it repeats a key held down.
    TKeyCode Key = vkNone;
    bool Repeat = false;
    TPainter* Painter = nullptr;
    TRect Rect {};
    TPoint Origin {};
    std::string Text {};
    int Result = 0;
    // Set by whoever takes the message; no one after sees it.
    bool Handled = false;
};
