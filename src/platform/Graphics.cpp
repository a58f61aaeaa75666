#include "Graphics.h"

#include "QtConvert.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <limits>

namespace {

// The stored layouts name the fonts of the desktop they were made on. Windows
// has them, or their successor; elsewhere, and under Wine with no Windows
// fonts of its own, the sans serif every Debian desktop has stands in.
QStringList FamiliesFor(const std::string& Name)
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

// Device pixels to a pixel of the layout: more than one on a high-density
// screen.
qreal DeviceScale(const QPainter& Painter)
{
    return Painter.deviceTransform().m11();
}

// An ellipse or rectangle on a high-density screen. The aliased outline that
// covers a shape's pixels exactly at scale one is shrunk by a pixel of the
// layout, which is several device pixels here; so the outline and the fill
// are drawn as filled areas of the shape's exact extent instead, each covering
// the device pixels whose centres lie inside it. The fill goes on top of the
// outline's area, so no gap opens between them.
void DrawScaledShape(QPainter& Painter, const TPen& Pen, const TBrush& Brush, const TRect& Box, bool Round)
{
    auto Area = [Round](const QRectF& R) {
        QPainterPath Path;
        if (R.width() > 0 && R.height() > 0)
            Round ? Path.addEllipse(R) : Path.addRect(R);
        return Path;
    };
    bool Filled = Brush.Style() != bsClear;
    Painter.setPen(Qt::NoPen);
    if (Pen.Style() == psClear) {
        // Without a pen the fill ends a pixel short at the right and bottom, as at scale one.
        if (Filled)
            Painter.fillPath(Area(QRectF(Box.Left, Box.Top, Box.Width() - 1, Box.Height() - 1)), ToQColor(Brush.Color()));
        return;
    }
    // A pen p pixels wide covers p whole pixels across each edge, p / 2 of
    // them before the first pixel of the box, as at scale one.
    int Width = std::max(1, Pen.Width());
    QRectF OuterBox(Box.Left - Width / 2, Box.Top - Width / 2, Box.Width() + Width - 1, Box.Height() + Width - 1);
    QPainterPath Outer = Area(OuterBox);
    QPainterPath Inner = Area(OuterBox.adjusted(Width, Width, -Width, -Width));
    if (Filled) {
        Painter.fillPath(Outer, ToQColor(Pen.Color()));
        Painter.fillPath(Inner, ToQColor(Brush.Color()));
    } else {
        Outer.addPath(Inner);
        Outer.setFillRule(Qt::OddEvenFill);
        Painter.fillPath(Outer, ToQColor(Pen.Color()));
    }
}

} // namespace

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
    if (Name_ == Source.Name_ && Height_ == Source.Height_ && Style_ == Source.Style_ && Color_ == Source.Color_)
        return;
    Name_ = Source.Name_;
    Height_ = Source.Height_;
    Style_ = Source.Style_;
    Color_ = Source.Color_;
    Changed();
}

QFont TFont::ToQFont() const
{
    const QStringList Families = FamiliesFor(Name_);
    QFont F(Families.front());
    if (Families.size() > 1)
        F.setFamilies(Families);
    // Negating the lowest int, or scaling a large one, overflows an int.
    std::int64_t Height = Height_;
    std::int64_t Pixels = Height < 0 ? -Height : Height * 11 / 13;
    F.setPixelSize(static_cast<int>(std::clamp<std::int64_t>(Pixels, 1, std::numeric_limits<int>::max())));
    F.setBold(Style_ & fsBold);
    F.setItalic(Style_ & fsItalic);
    F.setUnderline(Style_ & fsUnderline);
    F.setStrikeOut(Style_ & fsStrikeOut);
    return F;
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

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

// Several canvases share one painter during a paint: each drawing call sets
// up this canvas's origin and clip, and leaves the painter as it found it.
class TCanvas::TState {
public:
    explicit TState(TCanvas& Canvas) : Painter_(*Canvas.Painter_)
    {
        Painter_.save();
        Painter_.resetTransform();
        if (Canvas.Clip_.IsEmpty())
            Painter_.setClipping(false);
        else
            Painter_.setClipRect(ToQRect(Canvas.Clip_));
        Painter_.translate(Canvas.Origin_.X, Canvas.Origin_.Y);
        Painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    ~TState() { Painter_.restore(); }

private:
    QPainter& Painter_;
};

void TCanvas::Bind(QPainter* Painter, TPoint Origin, const TRect& Clip)
{
    Painter_ = Painter;
    Origin_ = Origin;
    Clip_ = Clip;
}

void TCanvas::Unbind()
{
    Painter_ = nullptr;
}

void TCanvas::ApplyPenAndBrush()
{
    if (Pen_.Style() == psClear)
        Painter_->setPen(Qt::NoPen);
    else
        Painter_->setPen(QPen(ToQColor(Pen_.Color()), Pen_.Width() <= 1 ? 0 : Pen_.Width()));
    if (Brush_.Style() == bsClear)
        Painter_->setBrush(Qt::NoBrush);
    else
        Painter_->setBrush(ToQColor(Brush_.Color()));
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    if (!Painter_)
        return;
    TState State(*this);
    if (DeviceScale(*Painter_) != 1) {
        DrawScaledShape(*Painter_, Pen_, Brush_, TRect { X1, Y1, X2, Y2 }, true);
        return;
    }
    ApplyPenAndBrush();
    // An aliased ellipse of width w - 1 with a cosmetic pen covers w pixels.
    Painter_->drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    if (!Painter_)
        return;
    TState State(*this);
    if (DeviceScale(*Painter_) != 1) {
        DrawScaledShape(*Painter_, Pen_, Brush_, TRect { X1, Y1, X2, Y2 }, false);
        return;
    }
    ApplyPenAndBrush();
    Painter_->drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void TCanvas::FillRect(const TRect& Rect)
{
    if (!Painter_ || Brush_.Style() == bsClear)
        return;
    TState State(*this);
    Painter_->fillRect(ToQRect(Rect), ToQColor(Brush_.Color()));
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    if (!Painter_)
        return;
    TState State(*this);
    QFont F = Font_.ToQFont();
    QString S = QString::fromStdString(Text);
    QFontMetrics Metrics(F);
    TColor TextColor = Font_.Color();
    if (Brush_.Style() != bsClear) {
        Painter_->fillRect(QRect(X, Y, Metrics.horizontalAdvance(S), Metrics.height()),
            ToQColor(ColorPairedWith(Brush_.Color(), TextColor)));
        TextColor = ColorPairedWith(TextColor, Brush_.Color());
    }
    Painter_->setFont(F);
    Painter_->setPen(ToQColor(TextColor));
    Painter_->drawText(X, Y + Metrics.ascent(), S);
}

int TCanvas::TextWidth(const std::string& Text) const
{
    return QFontMetrics(Font_.ToQFont()).horizontalAdvance(QString::fromStdString(Text));
}

int TCanvas::TextHeight(const std::string&) const
{
    return QFontMetrics(Font_.ToQFont()).height();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic)
{
    if (Painter_ && Graphic && !Graphic->Empty())
        Graphic->Draw(*this, Rect);
}

void TCanvas::DrawImage(const TRect& Rect, const QImage& Image)
{
    if (!Painter_ || Image.isNull())
        return;
    TState State(*this);
    Painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    Painter_->drawImage(ToQRect(Rect), Image);
}
