#include "Pixels.h"
#include "WindowHandle.h"
#include "platform/ExtCtrls.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

// A 24 by 24 shape painted as its parent paints it, on a surface of Scale
// device pixels to the layout's pixel, as a high-density screen has.
namespace {

constexpr TColor Tan = 5091790;
constexpr std::uint32_t Ground = 0xFFFFFF;

struct TScaleCase {
    double Scale;
    TShapeType Kind;
    int Left, Top;
    int PenWidth;
};

void PrintTo(const TScaleCase& C, std::ostream* Out)
{
    *Out << (C.Kind == stEllipse ? "ellipse" : "rectangle") << " at " << C.Left << "," << C.Top << " scale "
         << C.Scale << " pen " << C.PenWidth;
}

QImage Paint(const TScaleCase& C)
{
    int Side = static_cast<int>(std::ceil((std::max(C.Left, C.Top) + 24 + 4) * C.Scale));
    QImage Image(Side, Side, QImage::Format_RGB32);
    Image.fill(Ground);
    Image.setDevicePixelRatio(C.Scale);
    // The parent's own paint, on its ground, rendered into the image.
    TCustomControl Parent(nullptr);
    Parent.SetColor(clWhite);
    int Logical = static_cast<int>(std::ceil(Side / C.Scale));
    Parent.SetBounds(0, 0, Logical, Logical);
    auto* Shape = new TShape(&Parent);
    Shape->SetBounds(C.Left, C.Top, 24, 24);
    Shape->SetShape(C.Kind);
    Shape->Brush()->SetColor(Tan);
    Shape->Pen()->SetWidth(C.PenWidth);
    Shape->SetParent(&Parent);
    QPainter Painter(&Image);
    WidgetOf(Parent)->render(&Painter);
    return Image;
}

// The run of outline pixels from one end of a row or column of the shape.
int OutlineRun(const QImage& Image, int From, int Step, int Fixed, bool Row)
{
    int N = 0;
    for (int I = From; I >= 0 && I < Image.width(); I += Step, ++N)
        if (PixelAt(Image, Row ? I : Fixed, Row ? Fixed : I) != 0)
            break;
    return N;
}

class ScaledShape : public testing::TestWithParam<TScaleCase> { };

} // namespace

TEST_P(ScaledShape, CoversItsSquareWithNoGapsAndNothingOutside)
{
    const TScaleCase& C = GetParam();
    QImage Image = Paint(C);
    const double S = C.Scale;
    // The device pixels the square touches.
    const int X0 = static_cast<int>(std::floor(C.Left * S)), X1 = static_cast<int>(std::ceil((C.Left + 24) * S));
    const int Y0 = static_cast<int>(std::floor(C.Top * S)), Y1 = static_cast<int>(std::ceil((C.Top + 24) * S));
    const std::uint32_t Fill = Rgb(Tan);

    int Left = Image.width(), Right = -1, Top = Image.height(), Bottom = -1;
    for (int Y = 0; Y < Image.height(); ++Y) {
        // A row across the shape reads ground, outline, fill, outline, ground:
        // anything else is a gap or a stray pixel.
        int First = -1, Last = -1;
        for (int X = 0; X < Image.width(); ++X) {
            std::uint32_t P = PixelAt(Image, X, Y);
            if (P == Ground)
                continue;
            ASSERT_TRUE(P == 0 || P == Fill) << "pixel " << X << "," << Y << " is " << Hex(P);
            ASSERT_TRUE(X >= X0 && X < X1 && Y >= Y0 && Y < Y1) << "pixel " << X << "," << Y << " outside the square";
            if (First < 0)
                First = X;
            Last = X;
        }
        if (First < 0)
            continue;
        for (int X = First; X <= Last; ++X)
            ASSERT_NE(PixelAt(Image, X, Y), Ground) << "gap at " << X << "," << Y;
        Left = std::min(Left, First);
        Right = std::max(Right, Last + 1);
        Top = std::min(Top, Y);
        Bottom = Y + 1;
    }
    for (int X = Left; X < Right; ++X) {
        int First = -1, Last = -1;
        for (int Y = Top; Y < Bottom; ++Y)
            if (PixelAt(Image, X, Y) != Ground) {
                if (First < 0)
                    First = Y;
                Last = Y;
            }
        for (int Y = First; Y <= Last; ++Y)
            ASSERT_NE(PixelAt(Image, X, Y), Ground) << "gap at " << X << "," << Y;
    }

    const int MidX = static_cast<int>((C.Left + 12) * S), MidY = static_cast<int>((C.Top + 12) * S);
    if (S == std::floor(S)) {
        // Exactly the square, with an outline of the pen's width in the
        // layout's pixels on every side.
        const int Scale = static_cast<int>(S), Pen = C.PenWidth * Scale;
        EXPECT_EQ(Left, X0);
        EXPECT_EQ(Right, X1);
        EXPECT_EQ(Top, Y0);
        EXPECT_EQ(Bottom, Y1);
        EXPECT_EQ(OutlineRun(Image, X0, 1, MidY, true), Pen) << "left";
        EXPECT_EQ(OutlineRun(Image, X1 - 1, -1, MidY, true), Pen) << "right";
        EXPECT_EQ(OutlineRun(Image, Y0, 1, MidX, false), Pen) << "top";
        EXPECT_EQ(OutlineRun(Image, Y1 - 1, -1, MidX, false), Pen) << "bottom";
    } else {
        // Between device pixels the square's edge may leave out the pixel it
        // only half covers, no more.
        EXPECT_LE(Left - X0 + X1 - Right, 2);
        EXPECT_LE(Top - Y0 + Y1 - Bottom, 2);
        EXPECT_GE(OutlineRun(Image, Left, 1, MidY, true), 1);
        EXPECT_GE(OutlineRun(Image, Right - 1, -1, MidY, true), 1);
    }
    EXPECT_EQ(PixelAt(Image, MidX, MidY), Fill);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledShape,
    testing::Values(TScaleCase { 1, stEllipse, 216, 136, 1 }, TScaleCase { 2, stEllipse, 216, 136, 1 },
        TScaleCase { 3, stEllipse, 216, 136, 1 }, TScaleCase { 2, stEllipse, 251, 267, 3 },
        TScaleCase { 3, stRectangle, 251, 267, 1 }, TScaleCase { 2, stRectangle, 216, 136, 2 },
        TScaleCase { 1.5, stEllipse, 216, 136, 1 }, TScaleCase { 1.5, stEllipse, 251, 267, 1 },
        TScaleCase { 1.25, stEllipse, 251, 267, 1 }, TScaleCase { 1.25, stEllipse, 250, 266, 1 },
        TScaleCase { 1.5, stRectangle, 251, 267, 1 }));

// The keyboard's focus ring round a shape, at the scales of high-density
// screens: only whole black and white pixels, its bands as wide as the
// layout's pixels come out on the device, nothing blurred.
TEST(ScaledFocusRing, IsMadeOfWholePixelsOfItsTwoColoursAtEveryScale)
{
    for (double S : { 1.0, 1.25, 1.5, 2.0, 3.0 }) {
        SCOPED_TRACE(S);
        TCustomControl Parent(nullptr);
        Parent.SetColor(0xC0C0C0); // silver
        Parent.SetBounds(0, 0, 80, 80);
        auto* Shape = new TShape(&Parent);
        Shape->SetBounds(27, 27, 24, 24);
        Shape->SetShape(stEllipse);
        Shape->Brush()->SetColor(Tan);
        Shape->SetTabStop(true);
        Shape->SetParent(&Parent);
        WidgetOf(Parent)->show();
        WidgetOf(Parent)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Parent)));
        Shape->SetFocus();
        ASSERT_TRUE(Shape->Focused());

        const int Side = static_cast<int>(std::ceil(80 * S));
        QImage Image(Side, Side, QImage::Format_RGB32);
        Image.setDevicePixelRatio(S);
        QPainter Painter(&Image);
        WidgetOf(Parent)->render(&Painter);
        Painter.end();

        // Along the row through the shape's middle, from the left: silver,
        // white from 24 to 25, black from 25 to 27, then the shape.
        auto Edge = [&](int Logical) { return static_cast<int>(std::lround(Logical * S)); };
        const int Row = Edge(39);
        std::string Seen;
        for (int X = Edge(20); X < Edge(27); ++X) {
            const std::uint32_t P = PixelAt(Image, X, Row);
            ASSERT_TRUE(P == 0xC0C0C0u || P == 0xFFFFFFu || P == 0u) << "pixel " << X << " is " << Hex(P);
            Seen += P == 0xC0C0C0u ? 's' : P == 0xFFFFFFu ? 'w' : 'b';
        }
        const std::string Want = std::string(Edge(24) - Edge(20), 's') + std::string(Edge(25) - Edge(24), 'w')
            + std::string(Edge(27) - Edge(25), 'b');
        EXPECT_EQ(Seen, Want);
    }
}
