#include "Colors.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace {

bool IsSystemColor(TColor Color)
{
    return Color & 0x80000000u;
}

// The light scheme the stored layouts are drawn in, which is also the
// default palette of the desktop.
TColor LightSchemeColor(TColor Color)
{
    switch (Color) {
    case clBtnFace: return RGB(239, 239, 239);
    case clWindow: return clWhite;
    default: return clBlack;
    }
}

} // namespace

TColor ColorPairedWith(TColor Color, TColor Other)
{
    return IsSystemColor(Color) && !IsSystemColor(Other) ? LightSchemeColor(Color) : Color;
}

std::uint32_t ColorToRGB(TColor Color)
{
    if (IsSystemColor(Color)) {
        QPalette Palette = QGuiApplication::palette();
        QColor C;
        switch (Color) {
        case clBtnFace: C = Palette.color(QPalette::Button); break;
        case clWindowText: C = Palette.color(QPalette::WindowText); break;
        case clWindow: C = Palette.color(QPalette::Base); break;
        default: C = Qt::black; break;
        }
        return static_cast<std::uint32_t>(C.red()) << 16 | static_cast<std::uint32_t>(C.green()) << 8
            | static_cast<std::uint32_t>(C.blue());
    }
    return (Color & 0xFF) << 16 | (Color & 0xFF00) | (Color >> 16 & 0xFF);
}
