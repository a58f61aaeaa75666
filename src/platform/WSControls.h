#pragma once

#include "Classes.h"
#include "UITypes.h"

#include <vector>

class TCustomControl;
class TFont;
class TWinControl;

// Why a window takes the focus: the keyboard moved it there, or the window's
// activation gave it, which shows no keyboard cue.
enum TFocusReason { frOther, frActivation, frTab, frBacktab };

// The window of a windowed control, made by the widgetset, which tells the
// control what it receives (DeliverMessage). The control owns it; a window
// that is destroyed takes its child windows with it.
class TWindowHandle {
public:
    virtual ~TWindowHandle() = default;

    // Null: the window has no parent and is hidden.
    virtual void SetParent(TWindowHandle* Parent) = 0;
    virtual void SetBounds(const TRect& Bounds) = 0;
    virtual void SetVisible(bool Value) = 0;
    virtual void SetEnabled(bool Value) = 0;
    virtual void SetFont(const TFont& Font) = 0;
    virtual void SetCursor(TCursor Value) = 0;
    // Whether Tab reaches the window; a window that takes no focus otherwise
    // takes it by Tab alone.
    virtual void SetTabStop(bool Value) = 0;
    virtual void SetFocus(TFocusReason Reason) = 0;
    virtual bool Focused() const = 0;
    // The size it has now, which its parent's layout may have set.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Where its top left corner is on the screen.
    virtual TPoint ScreenOrigin() const = 0;
    // Marks the area as needing paint.
    virtual void Invalidate(const TRect& Rect) = 0;
};

// The client surface of a custom control, on which the control paints its
// graphic controls.
class TSurfaceHandle : public TWindowHandle {
public:
    // The keyboard's way to the graphic controls: one stop in the tab order
    // for all of them, made when first asked for.
    virtual TWindowHandle* GraphicsStop() = 0;
    virtual bool HasGraphicsStop() const = 0;
    // The keyboard move's landing frame: shown over Area, above every child
    // window, painted by the control (LM_PAINTLANDINGFRAME), or hidden.
    virtual void ShowLandingFrame(const TRect& Area) = 0;
    virtual void HideLandingFrame() = 0;
};

// What only the window system can do for Controls.
class TWSControls : public TService<TWSControls> {
public:
    virtual TSurfaceHandle* CreateSurface(TCustomControl* Control) = 0;
    // Tab goes from each window to the next in List.
    virtual void SetTabOrder(const std::vector<TWindowHandle*>& List) = 0;
    // The windowed control whose window has the keyboard focus, or null.
    virtual TWinControl* FocusedControl() const = 0;
    virtual TPoint CursorPos() const = 0;
    virtual void SetCursorPos(TPoint Value) = 0;
};
