#pragma once

#include "Graphics.h"

#include <string>

// The widgetset's painter over a window or an image, while one is painted.
// Coordinates start as the painter's own: those it was made with.
class TPainter {
public:
    virtual ~TPainter() = default;

    // Keeps the origin and the clip, for Restore to bring back.
    virtual void Save() = 0;
    virtual void Restore() = 0;
    // Drawing from here on counts from Origin, given in the painter's own
    // coordinates.
    virtual void SetOrigin(TPoint Origin) = 0;
    // Clips drawing to Clip, given in the painter's own coordinates, in place
    // of any clip set before; an empty Clip clips nothing.
    virtual void SetClip(const TRect& Clip) = 0;

    virtual void FillRect(const TRect& Rect, TColor Color) = 0;
    // A shape covers Box's pixels, the right and bottom edges excluded: the
    // outline in Pen unless it is clear, the inside in Brush unless it is
    // clear; whole pixels on any screen.
    virtual void Ellipse(const TRect& Box, const TPen& Pen, const TBrush& Brush) = 0;
    virtual void Rectangle(const TRect& Box, const TPen& Pen, const TBrush& Brush) = 0;
    // Text whose cell's top left corner is at X, Y, with no background.
    virtual void TextOut(int X, int Y, const std::string& Text, const TFont& Font, TColor Color) = 0;
    // Stretched smoothly to fill Rect.
    virtual void DrawImage(const TRect& Rect, const TRasterImage& Image) = 0;
};

// What Graphics and Colors need of the window system outside a paint.
class TWSGraphics : public TService<TWSGraphics> {
public:
    // Text's advance and the font's cell height, in pixels of the layout.
    virtual TSize TextExtent(const TFont& Font, const std::string& Text) = 0;
    // A system colour (clBtnFace, ...) as 0xRRGGBB in the desktop's palette.
    virtual std::uint32_t SystemColor(TColor Color) = 0;
};
