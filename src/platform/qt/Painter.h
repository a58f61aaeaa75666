#pragma once

#include "../WSGraphics.h"

#include <QPainter>
#include <QTransform>

// The canvas's backend over a Qt painter, which stays the caller's: a
// widget's paint handler or an image's painter makes one over its QPainter
// for the length of a paint. Its own coordinates are those the QPainter had
// when this was made.
class TQtPainter : public TPainter {
public:
    explicit TQtPainter(QPainter& Painter);

    void Save() override;
    void Restore() override;
    void SetOrigin(TPoint Origin) override;
    void SetClip(const TRect& Clip) override;
    void FillRect(const TRect& Rect, TColor Color) override;
    void Ellipse(const TRect& Box, const TPen& Pen, const TBrush& Brush) override;
    void Rectangle(const TRect& Box, const TPen& Pen, const TBrush& Brush) override;
    void TextOut(int X, int Y, const std::string& Text, const TFont& Font, TColor Color) override;
    void DrawImage(const TRect& Rect, const TRasterImage& Image) override;

private:
    void Shape(const TRect& Box, const TPen& Pen, const TBrush& Brush, bool Round);

    QPainter& Painter_;
    const QTransform Base_;
};

// The picture's pixels as Qt's image, sharing them: valid while Image lives.
QImage ToQImage(const TRasterImage& Image);
// The copy of Image that the painter keeps, stretched to the device pixels
// its last draw covered; null before it is first drawn.
const QImage* StretchedCopy(const TRasterImage& Image);
