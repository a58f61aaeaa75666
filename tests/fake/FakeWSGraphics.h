#pragma once

#include "platform/WSGraphics.h"

#include <string>
#include <vector>

// Text measures a fixed 7 by 13 pixels a character; the system colours are
// what a test sets.
class TFakeWSGraphics : public TWSGraphics {
public:
    TSize TextExtent(const TFont& Font, const std::string& Text) override;
    std::uint32_t SystemColor(TColor Color) override;

    std::uint32_t SystemRGB = 0x123456;
};

// A painter that writes down what it is asked to do, one line a call, in
// the painter's own coordinates and clip at the time of the call.
class TRecordingPainter : public TPainter {
public:
    void Save() override;
    void Restore() override;
    void SetOrigin(TPoint Origin) override;
    void SetClip(const TRect& Clip) override;
    void FillRect(const TRect& Rect, TColor Color) override;
    void Ellipse(const TRect& Box, const TPen& Pen, const TBrush& Brush) override;
    void Rectangle(const TRect& Box, const TPen& Pen, const TBrush& Brush) override;
    void TextOut(int X, int Y, const std::string& Text, const TFont& Font, TColor Color) override;
    void DrawImage(const TRect& Rect, const TRasterImage& Image) override;

    std::vector<std::string> Calls;
    const TRasterImage* LastImage = nullptr;
    // Saves not yet restored.
    int Depth = 0;

private:
    struct TState {
        TPoint Origin;
        TRect Clip;
    };
    void Record(const std::string& What, const TRect& Where);

    TState State_;
    std::vector<TState> Saved_;
};
