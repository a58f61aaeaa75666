#pragma once

#include <cstdint>

// The layer's colour values and how they resolve for drawing. The drawing
// and the conversions to Qt both build on them, so they stand below both.

// 24-bit colour, low byte red, then green, then blue. Values with the top
// bit set name a system colour, resolved from the desktop's palette.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clWindow = 0x80000005;

constexpr TColor RGB(int R, int G, int B)
{
    return static_cast<TColor>((R & 0xFF) | (G & 0xFF) << 8 | (B & 0xFF) << 16);
}

// The colour as 0xRRGGBB for drawing, system colours resolved.
std::uint32_t ColorToRGB(TColor Color);

// The colour to draw where it meets Other: a text and what lies behind it.
// A system colour follows the desktop's palette only where Other does too; a
// layout that pairs it with a fixed colour chose that colour to go with the
// light scheme it was drawn in, so there it keeps that scheme's value, and a
// dark palette cannot put near-white text on a pale fixed background.
TColor ColorPairedWith(TColor Color, TColor Other);
