#pragma once

#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"

#include <QColor>
#include <QRect>

// Conversions between the layer's values and Qt's, for the layer's own
// sources only.

inline QColor ToQColor(TColor Color)
{
    std::uint32_t Rgb = ColorToRGB(Color);
    return QColor(Rgb >> 16 & 0xFF, Rgb >> 8 & 0xFF, Rgb & 0xFF);
}

inline QRect ToQRect(const TRect& R)
{
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}

inline TRect FromQRect(const QRect& R)
{
    return Bounds(R.x(), R.y(), R.width(), R.height());
}

Qt::CursorShape ToQtCursor(TCursor Cursor);
