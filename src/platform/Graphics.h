#pragma once

#include "Classes.h"
#include "Colors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a canvas draws through while it is bound (WSGraphics.h).
class TPainter;

struct TSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// A picture as pixels: Height rows of Width, top to bottom, each pixel
// 0xFFRRGGBB. Its pixels are fixed when it is made, so what a painter
// prepares from it to draw it faster stays good for as long as it lives.
class TRasterImage {
public:
    // Kept for the painter that made it, and dropped with the picture.
    class TDrawCache {
    public:
        virtual ~TDrawCache() = default;
    };

    TRasterImage() = default;
    // Pixels holds Width * Height of them, or the picture is empty.
    TRasterImage(int Width, int Height, std::vector<std::uint32_t> Pixels);
    TRasterImage(TRasterImage&&) = default;
    TRasterImage& operator=(TRasterImage&&) = default;

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    bool Empty() const { return Pixels_.empty(); }
    const std::uint32_t* Pixels() const { return Pixels_.data(); }

    TDrawCache* DrawCache() const { return Cache_.get(); }
    void SetDrawCache(std::unique_ptr<TDrawCache> Cache) const { Cache_ = std::move(Cache); }

private:
    int Width_ = 0;
    int Height_ = 0;
    std::vector<std::uint32_t> Pixels_;
    mutable std::unique_ptr<TDrawCache> Cache_;
};

enum TFontStyle : unsigned {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using TFontStyles = unsigned;

// Shared behaviour of fonts, pens and brushes: an owner can listen for changes.
// Setting a value it already has is no change.
class TGraphicsObject : public TObject {
public:
    TNotifyEvent OnChange;

protected:
    void Changed() { OnChange(this); }
};

class TFont : public TGraphicsObject {
public:
    const std::string& Name() const { return Name_; }
    void SetName(const std::string& Value);
    // Negative: the character height in pixels; positive: the cell height.
    int Height() const { return Height_; }
    void SetHeight(int Value);
    TFontStyles Style() const { return Style_; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return Color_; }
    void SetColor(TColor Value);
    void Assign(const TFont& Source);

private:
    std::string Name_ = "MS Sans Serif";
    int Height_ = -11;
    TFontStyles Style_ = 0;
    TColor Color_ = clWindowText;
};

enum TPenStyle { psSolid, psClear };

class TPen : public TGraphicsObject {
public:
    TColor Color() const { return Color_; }
    void SetColor(TColor Value);
    int Width() const { return Width_; }
    void SetWidth(int Value);
    TPenStyle Style() const { return Style_; }
    void SetStyle(TPenStyle Value);
    void Assign(const TPen& Source);

private:
    TColor Color_ = clBlack;
    int Width_ = 1;
    TPenStyle Style_ = psSolid;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return Color_; }
    void SetColor(TColor Value);
    TBrushStyle Style() const { return Style_; }
    void SetStyle(TBrushStyle Value);
    void Assign(const TBrush& Source);

private:
    TColor Color_ = clWhite;
    TBrushStyle Style_ = bsSolid;
};

class TGraphic;

// Drawing surface. It draws only while bound to a painter, which the layer
// does during paint processing; outside that its drawing calls do nothing.
// Its text is measured by the widgetset, bound or not.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;

    TFont* Font() { return &Font_; }
    TPen* Pen() { return &Pen_; }
    TBrush* Brush() { return &Brush_; }

    // Right and bottom edges excluded.
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void FillRect(const TRect& Rect);
    // Draws over an opaque box in the brush colour unless the brush is clear.
    void TextOut(int X, int Y, const std::string& Text);
    TSize TextExtent(const std::string& Text) const;
    int TextWidth(const std::string& Text) const { return TextExtent(Text).cx; }
    int TextHeight(const std::string& Text) const { return TextExtent(Text).cy; }
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    // Stretched smoothly to fill Rect.
    void DrawImage(const TRect& Rect, const TRasterImage& Image);

    bool IsBound() const { return Painter_ != nullptr; }
    // Binds to Painter with the origin moved to Origin and drawing clipped to
    // Clip (given in the painter's coordinates); an empty Clip clips nothing.
    void Bind(TPainter* Painter, TPoint Origin, const TRect& Clip);
    void Unbind();

private:
    class TPaintScope;

    TFont Font_;
    TPen Pen_;
    TBrush Brush_;
    TPainter* Painter_ = nullptr;
    TPoint Origin_;
    TRect Clip_;
};

// A picture that can draw itself stretched into a rectangle.
class TGraphic : public TObject {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;
    virtual void Draw(TCanvas& Canvas, const TRect& Rect) = 0;
};

class TPicture : public TObject {
public:
    TGraphic* Graphic() const { return Graphic_.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> Value) { Graphic_ = std::move(Value); }

private:
    std::unique_ptr<TGraphic> Graphic_;
};
