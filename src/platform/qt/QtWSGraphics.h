#pragma once

#include "../WSGraphics.h"

// Text measured with Qt's font metrics, system colours from the
// application's palette.
class TQtWSGraphics : public TWSGraphics {
public:
    TSize TextExtent(const TFont& Font, const std::string& Text) override;
    std::uint32_t SystemColor(TColor Color) override;
};
