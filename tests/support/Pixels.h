/*
 * Grabs a control's widget as an image and gives its pixels as plain numbers a test can compare,
 * with readable printing for failures.
 */
#pragma once

#include "platform/Controls.h"
#include "WindowHandle.h"
#include "platform/Graphics.h"

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <ostream>
#include <string>

// Renders the control's widget, children included, as the screen would show it.
inline QImage Grab(TWinControl& Control)
{
    return WidgetOf(Control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixel as 0xRRGGBB.
inline std::uint32_t PixelAt(const QImage& Image, int X, int Y)
{
    // Format_RGB32 holds 0xFF in the top byte: unmasked, pure red would read 0xFFFF0000.
    return Image.pixel(X, Y) & 0xFFFFFF;
}

inline std::uint32_t Rgb(TColor Color)
{
    return ColorToRGB(Color);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in TRect's namespace.
inline void PrintTo(const TRect& R, std::ostream* Out)
{
    *Out << "(" << R.Left << "," << R.Top << " " << R.Width() << "x" << R.Height() << ")";
}

inline void PrintTo(const TPoint& P, std::ostream* Out)
{
    *Out << "(" << P.X << "," << P.Y << ")";
}

inline std::string Hex(std::uint32_t Rgb)
{
    char Buffer[16];
    // Padded to six digits: 0xFF gives #0000ff.
    std::snprintf(Buffer, sizeof Buffer, "#%06x", Rgb);
    return Buffer;
}
