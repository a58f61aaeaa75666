#include "Colors.h"

#include "WSGraphics.h"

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
        // With no window system to ask, the scheme the layouts are drawn in.
        TWSGraphics* WS = TWSGraphics::Current();
        return WS ? WS->SystemColor(Color) : ColorToRGB(LightSchemeColor(Color));
    }
    return (Color & 0xFF) << 16 | (Color & 0xFF00) | (Color >> 16 & 0xFF);
}
