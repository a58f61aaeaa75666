/*
 * Paints a white parent control with one stretched JPEG on it and compares the result, pixel by
 * pixel, with a reference drawn by QPainter alone. The fixture sets up the controls from the
 * test's parameter; Rendered and Expected both start from Blank, so size, density and background
 * agree and only the drawing can differ. The test then looks at the kept copy through TLayerProbe,
 * which it can do only after a first paint.
 */
#include "LayerProbe.h"
#include "Painter.h"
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

// The stretched plan is drawn once for each size into a copy that later
// paints put on the window as it is: pixel for pixel what one smooth stretch
// of the picture puts there, at any screen density and place.
namespace {

// Place is in logical units; Scale is the number of device pixels to each of them.
struct TStretchCase {
    double Scale;
    TRect Place;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// TStretchCase; without it a failing case is shown as raw bytes.
void PrintTo(const TStretchCase& C, std::ostream* Out)
{
    *Out << "scale " << C.Scale << " at " << C.Place.Left << "," << C.Place.Top << " " << C.Place.Width() << "x"
         << C.Place.Height();
}

// A file that cannot be opened gives an empty vector here, not an error.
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
        // Leaves 5 units of white to the right and below, where a stretch that runs past its edge
        // would show.
        Parent.SetBounds(0, 0, C.Place.Right + 5, C.Place.Bottom + 5);
        Image = new TImage(&Parent);
        Image->SetBounds(C.Place.Left, C.Place.Top, C.Place.Width(), C.Place.Height());
        Image->SetStretch(true);
        Image->SetParent(&Parent);
        auto Owned = std::make_unique<TJPEGImage>();
        Owned->LoadFromBytes(Fountain());
        // Taken before the move below, which leaves Owned null.
        Picture = Owned.get();
        Image->Picture()->SetGraphic(std::move(Owned));
    }

    QImage Blank() const
    {
        const double S = GetParam().Scale;
        // Rounded up so that a part of a pixel still has room: a width of 319 at scale 1.25 is
        // 398.75 and gets 399 pixels.
        QImage Out(static_cast<int>(std::ceil(Parent.Width() * S)), static_cast<int>(std::ceil(Parent.Height() * S)),
            QImage::Format_RGB32);
        Out.fill(0xFFFFFF);
        // From here a painter on the image takes logical units, so neither drawing multiplies by
        // the scale itself.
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

// Walks the size of A only, so B must be at least as large; the test asserts equal sizes first.
int Differing(const QImage& A, const QImage& B)
{
    int N = 0;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X)
            N += PixelAt(A, X, Y) != PixelAt(B, X, Y);
    return N;
}

} // namespace

TEST_P(StretchedPicture, IsWhatOneSmoothStretchDrawsAndIsMadeOncePerSize)
{
    const QImage First = Rendered();
    ASSERT_EQ(First.size(), Expected().size());
    EXPECT_EQ(Differing(First, Expected()), 0);

    const TRasterImage* Raster = TLayerProbe::Raster(*Picture);
    ASSERT_NE(Raster, nullptr);
    const QImage* Copy = StretchedCopy(*Raster);
    ASSERT_NE(Copy, nullptr);
    const double S = GetParam().Scale;
    // A size such as 301 * 1.25 = 376.25 is no whole number of pixels, so either rounding is
    // accepted.
    EXPECT_NEAR(Copy->width(), Image->Width() * S, 1);
    EXPECT_NEAR(Copy->height(), Image->Height() * S, 1);
    // The address is kept because a copy stretched again would have the same pixels and pass a
    // comparison of pictures.
    const uchar* Pixels = Copy->constBits();
    EXPECT_EQ(Differing(Rendered(), First), 0);
    EXPECT_EQ(StretchedCopy(*Raster)->constBits(), Pixels) << "a paint of the same size stretched the picture again";

    // Expected reads the bounds from Image, so it follows the new size, while the parent and so
    // the canvas stay as they were.
    Image->SetBounds(Image->Left(), Image->Top(), Image->Width() - 40, Image->Height() - 30);
    EXPECT_EQ(Differing(Rendered(), Expected()), 0) << "after a resize";
    EXPECT_NEAR(StretchedCopy(*Raster)->width(), Image->Width() * S, 1);
}

// The fractional scales put edges between device pixels: a left edge of 13 at 1.25 falls on 16.25.
INSTANTIATE_TEST_SUITE_P(Scales, StretchedPicture,
    testing::Values(TStretchCase { 1, Bounds(48, 8, 585, 609) }, TStretchCase { 1, Bounds(13, 7, 301, 211) },
        TStretchCase { 1.25, Bounds(13, 7, 301, 211) }, TStretchCase { 1.5, Bounds(48, 8, 585, 609) },
        TStretchCase { 2, Bounds(13, 7, 301, 211) }, TStretchCase { 3, Bounds(5, 3, 100, 90) }));
