#pragma once

#include "Forms.h"
#include "WSControls.h"

#include <string>

// The window of a scrolling control: it shows part of its client surface,
// which may be larger, inside a viewport, and the bars that scroll it. The
// aligned controls' windows lie in the viewport's margins, outside what
// scrolls.
class TScrollingHandle : public TWindowHandle {
public:
    virtual TSurfaceHandle* Surface() const = 0;
    // The surface goes before the window: the control is going.
    virtual void DestroySurface() = 0;
    // The visible part of the surface.
    virtual int ViewportWidth() const = 0;
    virtual int ViewportHeight() const = 0;
    // The room the aligned controls take along the top and bottom edges.
    virtual void SetEdges(int Top, int Bottom) = 0;
    virtual int EdgeTop() const = 0;
    virtual int EdgeBottom() const = 0;
    // The surface is at least this large; the bars show what it needs.
    virtual void SetExtent(int Width, int Height) = 0;
    virtual TPoint ScrollOrigin() const = 0;
    virtual void SetScrollOrigin(TPoint Value) = 0;
    // Shown on the screen, as far as the window system knows.
    virtual bool Showing() const = 0;
    // Lays out the viewport for the window's size, where the window system
    // waits until a hidden window is shown.
    virtual void LayOutWhileHidden() = 0;
};

// The window of a form: a top-level window, which tells its form of its
// activation and of its close box (LM_ACTIVATE, LM_CLOSEQUERY, LM_CLOSED).
class TFormHandle : public TScrollingHandle {
public:
    virtual void SetCaption(const std::string& Value) = 0;
    // The state the window is in while shown.
    virtual TWindowState WindowState() const = 0;
    // Shows the window in State.
    virtual void Show(TWindowState State) = 0;
    // Puts the window that is shown in State.
    virtual void SetWindowState(TWindowState State) = 0;
    virtual void Activate() = 0;
    // Its outer place and, inside the frame the desktop draws, its size.
    virtual void SetGeometry(int Left, int Top, int ClientWidth, int ClientHeight) = 0;
    // The frame the desktop draws round it, none while it was never shown.
    virtual TRect FrameMargins() const = 0;
    virtual void Close() = 0;
};

// What only the window system can do for Forms.
class TWSForms : public TService<TWSForms> {
public:
    virtual TFormHandle* CreateForm(TForm* Form) = 0;
};
