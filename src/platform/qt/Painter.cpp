#include "Painter.h"

#include "QtConvert.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainterPath>

#include <algorithm>
#include <memory>

namespace {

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

// Qt spreads a smooth stretch over more than about a hundred rows across its
// thread pool and waits for the pool; where no thread can be made, under a
// low process or address-space limit, it waits for ever. A band of fewer rows
// is drawn on the calling thread, to the same pixels: each pixel's colour
// depends only on where it lies. The bands overlap by a row, so that none is
// lost to rounding, and the picture is opaque, so a row drawn twice is the
// same.
constexpr int BandRows = 64;

void DrawSmoothlyInBands(QPainter& Painter, const QRectF& Target, const QImage& Source, const QRect& Device)
{
    const QTransform World = Painter.worldTransform();
    // The world transform under which a rectangle is given in device pixels.
    const QTransform InDevicePixels = Painter.deviceTransform().inverted() * World;
    for (int Top = Device.top(); Top <= Device.bottom(); Top += BandRows) {
        Painter.save();
        Painter.setWorldTransform(InDevicePixels);
        Painter.setClipRect(QRect(Device.left(), Top - 1, Device.width(), BandRows + 2), Qt::IntersectClip);
        Painter.setWorldTransform(World);
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        Painter.drawImage(Target, Source);
        Painter.restore();
    }
}

// The picture stretched to the device pixels it covers, as one smooth draw
// would put it there; it holds while the picture is drawn to the same
// rectangle with the same device transform, give or take whole pixels.
class TStretchedCopy : public TRasterImage::TDrawCache {
public:
    QRect Target;
    QTransform Mapping;
    QImage Pixels;
};

} // namespace

QImage ToQImage(const TRasterImage& Image)
{
    if (Image.Empty())
        return {};
    return QImage(reinterpret_cast<const uchar*>(Image.Pixels()), Image.Width(), Image.Height(),
        static_cast<qsizetype>(Image.Width()) * 4, QImage::Format_RGB32);
}

const QImage* StretchedCopy(const TRasterImage& Image)
{
    auto* Copy = dynamic_cast<const TStretchedCopy*>(Image.DrawCache());
    return Copy ? &Copy->Pixels : nullptr;
}

TQtPainter::TQtPainter(QPainter& Painter)
    : Painter_(Painter)
    , Base_(Painter.worldTransform())
{
    Painter_.setRenderHint(QPainter::Antialiasing, false);
}

void TQtPainter::Save()
{
    Painter_.save();
}

void TQtPainter::Restore()
{
    Painter_.restore();
}

void TQtPainter::SetOrigin(TPoint Origin)
{
    Painter_.setWorldTransform(QTransform::fromTranslate(Origin.X, Origin.Y) * Base_);
}

void TQtPainter::SetClip(const TRect& Clip)
{
    if (Clip.IsEmpty()) {
        Painter_.setClipping(false);
        return;
    }
    const QTransform Now = Painter_.worldTransform();
    Painter_.setWorldTransform(Base_);
    Painter_.setClipRect(ToQRect(Clip));
    Painter_.setWorldTransform(Now);
}

void TQtPainter::FillRect(const TRect& Rect, TColor Color)
{
    Painter_.fillRect(ToQRect(Rect), ToQColor(Color));
}

void TQtPainter::Shape(const TRect& Box, const TPen& Pen, const TBrush& Brush, bool Round)
{
    if (DeviceScale(Painter_) != 1) {
        DrawScaledShape(Painter_, Pen, Brush, Box, Round);
        return;
    }
    if (Pen.Style() == psClear)
        Painter_.setPen(Qt::NoPen);
    else
        Painter_.setPen(QPen(ToQColor(Pen.Color()), Pen.Width() <= 1 ? 0 : Pen.Width()));
    if (Brush.Style() == bsClear)
        Painter_.setBrush(Qt::NoBrush);
    else
        Painter_.setBrush(ToQColor(Brush.Color()));
    // An aliased shape of width w - 1 with a cosmetic pen covers w pixels.
    const QRect Inside(Box.Left, Box.Top, Box.Width() - 1, Box.Height() - 1);
    if (Round)
        Painter_.drawEllipse(Inside);
    else
        Painter_.drawRect(Inside);
}

void TQtPainter::Ellipse(const TRect& Box, const TPen& Pen, const TBrush& Brush)
{
    Shape(Box, Pen, Brush, true);
}

void TQtPainter::Rectangle(const TRect& Box, const TPen& Pen, const TBrush& Brush)
{
    Shape(Box, Pen, Brush, false);
}

void TQtPainter::TextOut(int X, int Y, const std::string& Text, const TFont& Font, TColor Color)
{
    const QFont F = ToQFont(Font);
    Painter_.setFont(F);
    Painter_.setPen(ToQColor(Color));
    Painter_.drawText(X, Y + QFontMetrics(F).ascent(), QString::fromStdString(Text));
}

// The picture is stretched once into a copy of the device pixels it covers
// and the copy put on the window as it is, so a paint only copies pixels;
// a new copy is made when the picture is drawn at another size or scale.
void TQtPainter::DrawImage(const TRect& Rect, const TRasterImage& Image)
{
    const QImage Source = ToQImage(Image);
    const QRectF Target(ToQRect(Rect));
    const QTransform Device = Painter_.deviceTransform();
    // Where the stretch lands, rounded to pixels as Qt's own does.
    const QRectF Mapped = Device.mapRect(Target);
    const QRect Covered(QPoint(qRound(Mapped.left()), qRound(Mapped.top())),
        QPoint(qRound(Mapped.right()) - 1, qRound(Mapped.bottom()) - 1));
    if (Covered.isEmpty())
        return;
    if (Device.type() > QTransform::TxScale) {
        DrawSmoothlyInBands(Painter_, Target, Source, Covered);
        return;
    }
    const QTransform Mapping = Device * QTransform::fromTranslate(-Covered.left(), -Covered.top());
    auto* Copy = dynamic_cast<TStretchedCopy*>(Image.DrawCache());
    if (!Copy || Copy->Target != ToQRect(Rect) || Copy->Mapping != Mapping || Copy->Pixels.size() != Covered.size()) {
        auto Made = std::make_unique<TStretchedCopy>();
        Made->Target = ToQRect(Rect);
        Made->Mapping = Mapping;
        Made->Pixels = QImage(Covered.size(), QImage::Format_RGB32);
        if (Made->Pixels.isNull()) {
            // No memory for the copy: the picture is stretched where it goes.
            DrawSmoothlyInBands(Painter_, Target, Source, Covered);
            return;
        }
        Made->Pixels.fill(Qt::black);
        {
            QPainter On(&Made->Pixels);
            On.setWorldTransform(Mapping);
            DrawSmoothlyInBands(On, Target, Source, QRect(QPoint(0, 0), Covered.size()));
        }
        Copy = Made.get();
        Image.SetDrawCache(std::move(Made));
    }
    Painter_.save();
    Painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter_.setWorldTransform(QTransform::fromTranslate(Covered.left(), Covered.top()) * Device.inverted()
        * Painter_.worldTransform());
    Painter_.drawImage(QPointF(0, 0), Copy->Pixels);
    Painter_.restore();
}
