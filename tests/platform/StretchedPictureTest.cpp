#include "LayerProbe.h"
#include "Pixels.h"
#include "WindowHandle.h"
#include "platform/ExtCtrls.h"
#include "platform/Jpeg.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <gtest/gtest.h>

// The stretched plan, painted whole or in part, is pixel for pixel what one
// smooth stretch of the picture puts there, at any screen density and place.
namespace {

struct TStretchCase {
    double Scale;
    TRect Place;
};

void PrintTo(const TStretchCase& C, std::ostream* Out)
{
    *Out << "scale " << C.Scale << " at " << C.Place.Left << "," << C.Place.Top << " " << C.Place.Width() << "x"
         << C.Place.Height();
}

std::vector<unsigned char> Fountain()
{
    std::ifstream In(JETTORA_SOURCE_DIR "/resources/fountain.jpg", std::ios::binary);
    return { std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>() };
}

class StretchedPicture : public testing::TestWithParam<TStretchCase> {
protected:
    StretchedPicture()
    {
        const TStretchCase& C = GetParam();
        Parent.SetColor(clWhite);
        Parent.SetBounds(0, 0, C.Place.Right + 5, C.Place.Bottom + 5);
        Image = new TImage(&Parent);
        Image->SetBounds(C.Place.Left, C.Place.Top, C.Place.Width(), C.Place.Height());
        Image->SetStretch(true);
        Image->SetParent(&Parent);
        auto Owned = std::make_unique<TJPEGImage>();
        Owned->LoadFromBytes(Fountain());
        Picture = Owned.get();
        Image->Picture()->SetGraphic(std::move(Owned));
    }

    QImage Blank(QRgb Fill = 0xFFFFFF) const
    {
        const double S = GetParam().Scale;
        QImage Out(static_cast<int>(std::ceil(Parent.Width() * S)), static_cast<int>(std::ceil(Parent.Height() * S)),
            QImage::Format_RGB32);
        Out.fill(Fill);
        Out.setDevicePixelRatio(S);
        return Out;
    }

    QImage Rendered()
    {
        QImage Out = Blank();
        QPainter Painter(&Out);
        WidgetOf(Parent)->render(&Painter);
        return Out;
    }

    // Only Part of the window painted, as a repaint of one nozzle paints it,
    // over an image that shows Marker everywhere else.
    QImage RenderedPart(const QRect& Part, QRgb Marker)
    {
        QImage Out = Blank(Marker);
        QPainter Painter(&Out);
        WidgetOf(Parent)->render(&Painter, Part.topLeft(), QRegion(Part));
        return Out;
    }

    // The picture stretched in one smooth draw, as Qt does it.
    QImage Expected() const
    {
        QImage Out = Blank();
        QPainter Painter(&Out);
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        Painter.drawImage(QRect(Image->Left(), Image->Top(), Image->Width(), Image->Height()),
            TLayerProbe::Bitmap(*Picture));
        return Out;
    }

    TCustomControl Parent { nullptr };
    TImage* Image = nullptr;
    TJPEGImage* Picture = nullptr;
};

int Differing(const QImage& A, const QImage& B)
{
    int N = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X)
            N += PixelAt(A, X, Y) != PixelAt(B, X, Y);
    return N;
}

} // namespace

// Device pixels wholly inside the layout's rectangle R at scale S, and those
// wholly outside it.
bool InsideAll(const QRect& R, double S, int X, int Y)
{
    return X >= std::ceil(R.left() * S) && X + 1 <= std::floor((R.right() + 1) * S) && Y >= std::ceil(R.top() * S)
        && Y + 1 <= std::floor((R.bottom() + 1) * S);
}

bool OutsideAll(const QRect& R, double S, int X, int Y)
{
    return X + 1 <= std::floor(R.left() * S) || X >= std::ceil((R.right() + 1) * S)
        || Y + 1 <= std::floor(R.top() * S) || Y >= std::ceil((R.bottom() + 1) * S);
}

TEST_P(StretchedPicture, IsWhatOneSmoothStretchDraws)
{
    const QImage First = Rendered();
    ASSERT_EQ(First.size(), Expected().size());
    EXPECT_EQ(Differing(First, Expected()), 0);
    EXPECT_EQ(Differing(Rendered(), First), 0) << "a second paint";

    Image->SetBounds(Image->Left(), Image->Top(), Image->Width() - 40, Image->Height() - 30);
    EXPECT_EQ(Differing(Rendered(), Expected()), 0) << "after a resize";
}

// A repaint of part of the window stretches the picture there only, to the
// pixels a whole paint puts there: a nozzle's square, one across the seams
// between the bands the stretch is drawn in, a single row, and one reaching
// past the picture.
TEST_P(StretchedPicture, APartPaintedIsThatPartOfTheWholeAndNothingElse)
{
    const double S = GetParam().Scale;
    const QImage Whole = Rendered();
    ASSERT_EQ(Differing(Whole, Expected()), 0);
    const TRect& P = GetParam().Place;
    const QRect Parts[] = { QRect(P.Left + 20, P.Top + 30, 24, 24), QRect(P.Left + 3, P.Top + 25, P.Width() / 2, 50),
        QRect(P.Left + 7, P.Top + 33, 40, 1), QRect(P.Left + P.Width() - 10, P.Top + P.Height() - 12, 14, 16) };
    constexpr QRgb Marker = 0x123456;
    for (const QRect& Part : Parts) {
        const QImage Out = RenderedPart(Part, Marker);
        int Wrong = 0;
        int Spilt = 0;
        int Checked = 0;
        for (int Y = 0; Y < Out.height(); ++Y)
            for (int X = 0; X < Out.width(); ++X) {
                if (InsideAll(Part, S, X, Y)) {
                    ++Checked;
                    Wrong += PixelAt(Out, X, Y) != PixelAt(Whole, X, Y);
                } else if (OutsideAll(Part, S, X, Y)) {
                    Spilt += (PixelAt(Out, X, Y) & 0xFFFFFF) != Marker;
                }
            }
        EXPECT_GT(Checked, 0) << Part.x() << "," << Part.y() << " " << Part.width() << "x" << Part.height();
        EXPECT_EQ(Wrong, 0) << Part.x() << "," << Part.y() << " " << Part.width() << "x" << Part.height();
        EXPECT_EQ(Spilt, 0) << Part.x() << "," << Part.y() << " " << Part.width() << "x" << Part.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, StretchedPicture,
    testing::Values(TStretchCase { 1, Bounds(48, 8, 585, 609) }, TStretchCase { 1, Bounds(13, 7, 301, 211) },
        TStretchCase { 1.25, Bounds(13, 7, 301, 211) }, TStretchCase { 1.5, Bounds(48, 8, 585, 609) },
        TStretchCase { 2, Bounds(13, 7, 301, 211) }, TStretchCase { 3, Bounds(5, 3, 100, 90) }));
