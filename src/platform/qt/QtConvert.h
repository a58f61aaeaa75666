#pragma once

#include "../Classes.h"
#include "../Colors.h"
#include "../Graphics.h"
#include "../UITypes.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>

// Conversions between the layer's values and Qt's, for the layer's own
// sources only.

inline QColor ToQColor(TColor Color)
{
    std::uint32_t Rgb = ColorToRGB(Color);
    return QColor(Rgb >> 16 & 0xFF, Rgb >> 8 & 0xFF, Rgb & 0xFF);
}

// The stored layouts name the fonts of the desktop they were made on. Windows
// has them, or their successor; elsewhere, and under Wine with no Windows
// fonts of its own, the sans serif every Debian desktop has stands in.
inline QStringList FamiliesFor(const std::string& Name)
{
    const QString Sans = QStringLiteral("DejaVu Sans");
    if (Name == "MS Sans Serif") {
#ifdef Q_OS_WIN
        return { QString::fromStdString(Name), QStringLiteral("Microsoft Sans Serif"), Sans };
#else
        return { Sans };
#endif
    }
    if (Name == "Tahoma" || Name == "Arial") {
#ifdef Q_OS_WIN
        return { QString::fromStdString(Name), Sans };
#else
        return { Sans };
#endif
    }
    return { QString::fromStdString(Name) };
}

inline QFont ToQFont(const TFont& Font)
{
    const QStringList Families = FamiliesFor(Font.Name());
    QFont F(Families.front());
    if (Families.size() > 1)
        F.setFamilies(Families);
    // Negating the lowest int, or scaling a large one, overflows an int.
    std::int64_t Height = Font.Height();
    std::int64_t Pixels = Height < 0 ? -Height : Height * 11 / 13;
    F.setPixelSize(static_cast<int>(std::clamp<std::int64_t>(Pixels, 1, std::numeric_limits<int>::max())));
    F.setBold(Font.Style() & fsBold);
    F.setItalic(Font.Style() & fsItalic);
    F.setUnderline(Font.Style() & fsUnderline);
    F.setStrikeOut(Font.Style() & fsStrikeOut);
    return F;
}

inline QRect ToQRect(const TRect& R)
{
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}

inline TRect FromQRect(const QRect& R)
{
    return Bounds(R.x(), R.y(), R.width(), R.height());
}

inline QPoint ToQPoint(TPoint P)
{
    return QPoint(P.X, P.Y);
}

inline TPoint FromQPoint(const QPoint& P)
{
    return { P.x(), P.y() };
}

inline Qt::CursorShape ToQtCursor(TCursor Cursor)
{
    switch (Cursor) {
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

inline TShiftState ToShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState S = 0;
    for (auto [Key, Flag] : { std::pair { Qt::ShiftModifier, ssShift }, { Qt::ControlModifier, ssCtrl }, { Qt::AltModifier, ssAlt } })
        if (Modifiers & Key)
            S |= Flag;
    for (auto [Button, Flag] : { std::pair { Qt::LeftButton, ssLeft }, { Qt::RightButton, ssRight }, { Qt::MiddleButton, ssMiddle } })
        if (Buttons & Button)
            S |= Flag;
    return S;
}

inline TMouseButton ToMouseButton(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbExtra;
    }
}

// The layer's code for a key it acts on; vkNone for any other. Enter on the
// keypad is Return, as the desktop's own buttons take it.
inline TKeyCode ToKeyCode(int QtKey)
{
    switch (QtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vkReturn;
    case Qt::Key_Escape: return vkEscape;
    case Qt::Key_Space: return vkSpace;
    case Qt::Key_End: return vkEnd;
    case Qt::Key_Home: return vkHome;
    case Qt::Key_Left: return vkLeft;
    case Qt::Key_Up: return vkUp;
    case Qt::Key_Right: return vkRight;
    case Qt::Key_Down: return vkDown;
    case Qt::Key_F2: return vkF2;
    default: return vkNone;
    }
}
