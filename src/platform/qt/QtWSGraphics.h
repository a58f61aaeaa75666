#pragma once

#include "../WSGraphics.h"

// Text measured with Qt's font metrics, system colours from the
// application's palette. While it lives, Qt's paints wait on no thread that
// could not be made.
class TQtWSGraphics : public TWSGraphics {
public:
    TQtWSGraphics();
    TSize TextExtent(const TFont& Font, const std::string& Text) override;
    std::uint32_t SystemColor(TColor Color) override;
};
