#pragma once

#include "Classes.h"
#include "UITypes.h"

class TPainter;

// What a surface widget hands on to the control it stands for: its paint,
// its mouse input, its size and the keys of its graphic controls' stop, in
// the surface's own coordinates, which are the client area's: a control that
// scrolls moves the whole surface. The surface knows no more of controls than
// this, so controls build on it and not both ways.
// The names are the surface's own, so that a program's handler called, say,
// MouseMove hides none of them.
class TSurfaceClient {
public:
    // Paints the area Rect of the client surface.
    virtual void PaintSurface(TPainter& Painter, const TRect& Rect) = 0;
    virtual void SurfaceMouseDown(bool LeftButton, TPoint Point) = 0;
    virtual void SurfaceMouseMove(TShiftState Shift, TPoint Point) = 0;
    virtual void SurfaceResized() = 0;
    // The keyboard stop the surface keeps for its graphic controls took or
    // lost the focus; a key came to it, which the client may take.
    virtual void GraphicsFocusChanged(bool Focused) = 0;
    virtual bool GraphicsKey(TKeyCode Key, TShiftState Shift) = 0;
    // Paints where a drag from the keyboard would land, in client
    // coordinates, above the surface's child widgets.
    virtual void PaintCarried(TPainter& Painter) = 0;

protected:
    ~TSurfaceClient() = default;
};
