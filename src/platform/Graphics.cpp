/*
 * Implements change-notifying fonts, pens and brushes, a raster image, and the canvas that draws
 * with them. Every setter hands its field, the new value and the Changed callback to one helper,
 * while Assign copies a whole object and notifies once. Drawing calls return early when no painter
 * is bound; otherwise they open a scope object that prepares the shared painter and restores it on
 * return. Text is measured through the current widgetset, which needs no painter.
 */
#include "Graphics.h"

#include "WSGraphics.h"

void TFont::SetName(const std::string& Value)
{
    SetProperty(Name_, Value, &TFont::Changed);
}

void TFont::SetHeight(int Value)
{
    SetProperty(Height_, Value, &TFont::Changed);
}

void TFont::SetStyle(TFontStyles Value)
{
    SetProperty(Style_, Value, &TFont::Changed);
}

void TFont::SetColor(TColor Value)
{
    SetProperty(Color_, Value, &TFont::Changed);
}

void TFont::Assign(const TFont& Source)
{
    // Equal sources, the font itself included, stop here and raise no notification. Otherwise
    // listeners are called once, after all four fields are in place, so they cannot see a
    // half-copied font. OnChange is not copied: the owner's listener stays.
    if (Name_ == Source.Name_ && Height_ == Source.Height_ && Style_ == Source.Style_ && Color_ == Source.Color_)
        return;
    Name_ = Source.Name_;
    Height_ = Source.Height_;
    Style_ = Source.Style_;
    Color_ = Source.Color_;
    Changed();
}

void TPen::SetColor(TColor Value)
{
    SetProperty(Color_, Value, &TPen::Changed);
}

void TPen::SetWidth(int Value)
{
    SetProperty(Width_, Value, &TPen::Changed);
}

void TPen::SetStyle(TPenStyle Value)
{
    SetProperty(Style_, Value, &TPen::Changed);
}

void TPen::Assign(const TPen& Source)
{
    if (Color_ == Source.Color_ && Width_ == Source.Width_ && Style_ == Source.Style_)
        return;
    Color_ = Source.Color_;
    Width_ = Source.Width_;
    Style_ = Source.Style_;
    Changed();
}

void TBrush::SetColor(TColor Value)
{
    SetProperty(Color_, Value, &TBrush::Changed);
}

void TBrush::SetStyle(TBrushStyle Value)
{
    SetProperty(Style_, Value, &TBrush::Changed);
}

void TBrush::Assign(const TBrush& Source)
{
    if (Color_ == Source.Color_ && Style_ == Source.Style_)
        return;
    Color_ = Source.Color_;
    Style_ = Source.Style_;
    Changed();
}

TRasterImage::TRasterImage(int Width, int Height, std::vector<std::uint32_t> Pixels)
{
    // Signs are tested first because the casts would turn a negative size into a huge one. On any
    // mismatch the members keep their defaults, giving a 0 by 0 picture for which Empty() is true.
    if (Width <= 0 || Height <= 0 || Pixels.size() != static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height))
        return;
    Width_ = Width;
    Height_ = Height;
    Pixels_ = std::move(Pixels);
}

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// Several canvases share one painter during a paint: each drawing call sets
// up this canvas's origin and clip, and leaves the painter as it found it.
class TCanvas::TPaintScope {
public:
    // Dereferences the painter, so each drawing call has to test Painter_ for null before it opens
    // a scope.
    explicit TPaintScope(TCanvas& Canvas) : Painter_(*Canvas.Painter_)
    {
        Painter_.Save();
        Painter_.SetClip(Canvas.Clip_);
        Painter_.SetOrigin(Canvas.Origin_);
    }
    ~TPaintScope() { Painter_.Restore(); }
    TPaintScope(const TPaintScope&) = delete;
    TPaintScope& operator=(const TPaintScope&) = delete;

private:
    TPainter& Painter_;
};

void TCanvas::Bind(TPainter* Painter, TPoint Origin, const TRect& Clip)
{
    Painter_ = Painter;
    Origin_ = Origin;
    Clip_ = Clip;
}

void TCanvas::Unbind()
{
    // Origin_ and Clip_ keep their old values, which is harmless because drawing stops at the null
    // painter and the next Bind replaces all three.
    Painter_ = nullptr;
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    if (!Painter_)
        return;
    TPaintScope Scope(*this);
    Painter_->Ellipse(TRect { X1, Y1, X2, Y2 }, Pen_, Brush_);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    if (!Painter_)
        return;
    TPaintScope Scope(*this);
    Painter_->Rectangle(TRect { X1, Y1, X2, Y2 }, Pen_, Brush_);
}

void TCanvas::FillRect(const TRect& Rect)
{
    if (!Painter_ || Brush_.Style() == bsClear)
        return;
    TPaintScope Scope(*this);
    Painter_->FillRect(Rect, Brush_.Color());
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    if (!Painter_)
        return;
    TPaintScope Scope(*this);
    TColor TextColor = Font_.Color();
    if (Brush_.Style() != bsClear) {
        const TSize Extent = TextExtent(Text);
        // The box must be filled before TextColor is reassigned: its colour is paired with the
        // font's own colour, not with the adjusted one.
        Painter_->FillRect(Bounds(X, Y, Extent.cx, Extent.cy), ColorPairedWith(Brush_.Color(), TextColor));
        TextColor = ColorPairedWith(TextColor, Brush_.Color());
    }
    Painter_->TextOut(X, Y, Text, Font_, TextColor);
}

TSize TCanvas::TextExtent(const std::string& Text) const
{
    TWSGraphics* WS = TWSGraphics::Current();
    // With no widgetset in place the size is 0 by 0, so TextWidth and TextHeight give 0 as well.
    return WS ? WS->TextExtent(Font_, Text) : TSize {};
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic)
{
    // No scope is opened here: the graphic draws back through this canvas, and calls such as
    // DrawImage open their own.
    if (Painter_ && Graphic && !Graphic->Empty())
        Graphic->Draw(*this, Rect);
}

void TCanvas::DrawImage(const TRect& Rect, const TRasterImage& Image)
{
    if (!Painter_ || Image.Empty())
        return;
    TPaintScope Scope(*this);
    Painter_->DrawImage(Rect, Image);
}
