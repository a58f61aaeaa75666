/*
 * Checks how a JPEG picture is loaded, decoded on demand, stretched into a window and reported
 * when its bytes are bad. Bytes go into a TJPEGImage, which reads its size from the header at once
 * and leaves the pixels until Decode or the first paint. The outcome, good or bad, is kept until
 * new bytes are loaded, and the tests prove this through the decode count from TLayerProbe.
 * Picture tests sample the decoded bitmap directly; window tests place the picture in a TImage on
 * a form and sample a grab of that form.
 */
#include "LayerProbe.h"
#include "Pixels.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Jpeg.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector and no error, so callers have to check for
// that.
TBytes ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// Read once, on first use, and shared by the tests as a constant. A test that alters bytes takes
// its own copy first.
const TBytes& Fountain()
{
    static const TBytes Bytes = ReadFile(JETTORA_SOURCE_DIR "/resources/fountain.jpg");
    return Bytes;
}

// Where the plan's dots are, in picture pixels, and where the main window puts
// the 24-pixel markers of the same nozzles.
struct TNozzleSpot {
    int Id;
    double X, Y;
    int MarkerLeft, MarkerTop;
};

// The two sets of coordinates are tied by the stretch into ImageArea. For nozzle 1, 155.1 * 585 /
// 504 + 48 is about 228, which is MarkerLeft 216 plus half of the 24-pixel marker; 110.1 * 609 /
// 479 + 8 is about 148, which is 136 plus 12. Moving ImageArea means recalculating the markers.
constexpr TNozzleSpot Spots[] = {
    { 1, 155.1, 110.1, 216, 136 },
    { 2, 334.3, 103.8, 424, 128 },
    { 3, 396.3, 280.0, 496, 352 },
    { 4, 244.7, 387.0, 320, 488 },
    { 5, 93.0, 280.0, 144, 352 },
    { 6, 249.8, 166.7, 326, 208 },
    { 7, 310.2, 212.4, 396, 266 },
    { 8, 286.0, 284.7, 368, 358 },
    { 9, 206.8, 283.2, 276, 356 },
    { 10, 184.4, 212.4, 250, 266 },
};

// Right and Bottom are exclusive: the picture covers columns 48 to 632 and rows 8 to 616.
constexpr TRect ImageArea = { 48, 8, 48 + 585, 8 + 609 };
// Must match the form's clWhite, because the tests take a pixel of this value as one where nothing
// was drawn.
constexpr std::uint32_t Background = 0xFFFFFF;

int R(std::uint32_t C) { return C >> 16 & 0xFF; }
int G(std::uint32_t C) { return C >> 8 & 0xFF; }
int B(std::uint32_t C) { return C & 0xFF; }

// Judges the brightest channel, so a strong colour with two low channels does not count as dark.
bool IsDark(std::uint32_t C)
{
    return std::max({ R(C), G(C), B(C) }) < 90;
}

// The paving: tan, from 206,177,77 to a little lighter, with JPEG's wobble.
bool IsTan(std::uint32_t C)
{
    return R(C) >= 196 && R(C) <= 232 && G(C) >= 167 && G(C) <= 206 && B(C) >= 62 && B(C) <= 125;
}

// Compares channels with each other instead of with fixed levels, so light and dark greens both
// pass, while tan fails because its red is not below its green.
bool IsGreen(std::uint32_t C)
{
    return G(C) > R(C) + 30 && G(C) > B(C) + 30;
}

bool IsYellow(std::uint32_t C)
{
    return R(C) > 220 && G(C) > 190 && B(C) < 110;
}

// The first start-of-frame marker, found by walking the segments.
int FrameMarker(const TBytes& Jpeg)
{
    // A JPEG stream starts with FF D8. Anything else, or fewer than four bytes, gives -1.
    if (Jpeg.size() < 4 || Jpeg[0] != 0xFF || Jpeg[1] != 0xD8)
        return -1;
    size_t At = 2;
    // Four bytes must remain, two for the marker and two for the segment length read below.
    while (At + 4 <= Jpeg.size() && Jpeg[At] == 0xFF) {
        int Marker = Jpeg[At + 1];
        // C0 to CF are start-of-frame markers except for three codes: C4 defines Huffman tables,
        // C8 is reserved and CC sets arithmetic coding conditions.
        bool Frame = Marker >= 0xC0 && Marker <= 0xCF && Marker != 0xC4 && Marker != 0xC8 && Marker != 0xCC;
        if (Frame)
            return 0xFF00 | Marker;
        // The big-endian length counts its own two bytes but not the marker's two. A length of 16
        // therefore moves on by 18.
        At += 2 + (Jpeg[At + 2] << 8 | Jpeg[At + 3]);
    }
    return -1;
}

// Loads only. Callers rely on the picture still being undecoded when it is returned.
std::unique_ptr<TJPEGImage> Picture(const TBytes& Bytes)
{
    auto Jpeg = std::make_unique<TJPEGImage>();
    Jpeg->LoadFromBytes(Bytes);
    return Jpeg;
}

// The main window's arrangement: the plan stretched over its place at 48,8.
class JpegInTheWindow : public testing::Test {
protected:
    JpegInTheWindow()
    {
        // Larger than the picture's right edge at 633 and bottom edge at 617, so some background
        // shows on every side for the edge checks.
        Form.SetClientWidth(700);
        Form.SetClientHeight(640);
        Form.SetColor(clWhite);
        Image = new TImage(&Form);
        Image->SetParent(&Form);
        Image->SetBounds(ImageArea.Left, ImageArea.Top, ImageArea.Width(), ImageArea.Height());
        Image->SetStretch(true);
    }

    TJPEGImage* Show(const TBytes& Bytes)
    {
        auto Jpeg = Picture(Bytes);
        // Taken before the move, which empties the unique_ptr. The pointer is for use only while
        // this graphic stays in the image, so not after another Show.
        TJPEGImage* Shown = Jpeg.get();
        Image->Picture()->SetGraphic(std::move(Jpeg));
        return Shown;
    }

    TForm Form { nullptr };
    TImage* Image = nullptr;
};

} // namespace

TEST(JpegFountainPicture, IsA504By479ProgressiveJpeg)
{
    ASSERT_FALSE(Fountain().empty()) << "resources/fountain.jpg is missing";
    // FFC2 is the progressive start-of-frame marker, read here from the raw bytes independently of
    // what TJPEGImage reports.
    EXPECT_EQ(FrameMarker(Fountain()), 0xFFC2);

    auto Jpeg = Picture(Fountain());
    EXPECT_EQ(Jpeg->Width(), 504);
    EXPECT_EQ(Jpeg->Height(), 479);
    EXPECT_TRUE(Jpeg->Progressive());
    EXPECT_FALSE(Jpeg->Decoded()) << "the header alone tells the size";
    EXPECT_EQ(TLayerProbe::DecodeCount(*Jpeg), 0);

    Jpeg->Decode();
    EXPECT_TRUE(Jpeg->Decoded());
    EXPECT_EQ(TLayerProbe::Bitmap(*Jpeg).width(), 504);
    EXPECT_EQ(TLayerProbe::Bitmap(*Jpeg).height(), 479);
    EXPECT_TRUE(Jpeg->Error().empty());
}

TEST(JpegFountainPicture, HasADarkDotOnTanPavingWhereEveryNozzleStands)
{
    auto Jpeg = Picture(Fountain());
    Jpeg->Decode();
    const QImage& Plan = TLayerProbe::Bitmap(*Jpeg);
    for (const auto& S : Spots) {
        // Truncation picks the pixel that contains the point: 155.1 lies in pixel 155.
        int X = static_cast<int>(S.X);
        int Y = static_cast<int>(S.Y);
        for (auto [DX, DY] : { std::pair { 0, 0 }, { 4, 0 }, { -4, 0 }, { 0, 4 }, { 0, -4 } })
            EXPECT_TRUE(IsDark(PixelAt(Plan, X + DX, Y + DY)))
                << "nozzle " << S.Id << " at " << DX << "," << DY << ": " << Hex(PixelAt(Plan, X + DX, Y + DY));
        // Clear of the dot and of the inlay around it.
        for (auto [DX, DY] : { std::pair { 12, 0 }, { -12, 0 }, { 0, 12 }, { 0, -12 } })
            EXPECT_TRUE(IsTan(PixelAt(Plan, X + DX, Y + DY)))
                << "beside nozzle " << S.Id << " at " << DX << "," << DY << ": " << Hex(PixelAt(Plan, X + DX, Y + DY));
    }
    EXPECT_TRUE(IsYellow(PixelAt(Plan, 246, 232))) << Hex(PixelAt(Plan, 246, 232));
    // Two pixels in from each corner of a 504 by 479 picture, whose last pixel is 503,478.
    for (auto [X, Y] : { std::pair { 2, 2 }, { 501, 2 }, { 2, 476 }, { 501, 476 } })
        EXPECT_TRUE(IsGreen(PixelAt(Plan, X, Y))) << X << "," << Y << ": " << Hex(PixelAt(Plan, X, Y));
}

TEST_F(JpegInTheWindow, EachDotLiesUnderItsMarkersCentre)
{
    Show(Fountain());
    QImage Shot = Grab(Form);
    for (const auto& S : Spots) {
        const int CX = S.MarkerLeft + 12;
        const int CY = S.MarkerTop + 12;
        // Darkness-weighted centre of the dot, from a box that holds it alone.
        double Sum = 0, SumX = 0, SumY = 0;
        // The box is centred on the marker, not on the dot, so a misplaced dot shifts the weighted
        // mean away from CX and CY.
        for (int Y = CY - 20; Y <= CY + 20; ++Y) {
            for (int X = CX - 20; X <= CX + 20; ++X) {
                std::uint32_t C = PixelAt(Shot, X, Y);
                // A pixel whose brightest channel is 50 weighs 70, while paving at 206 is clamped
                // to 0. Only dark pixels pull on the centre, and the darkest pull hardest.
                double Weight = std::max(0, 120 - std::max({ R(C), G(C), B(C) }));
                Sum += Weight;
                SumX += Weight * X;
                SumY += Weight * Y;
            }
        }
        // Has to be an ASSERT, since the lines below divide by Sum.
        ASSERT_GT(Sum, 0) << "no dot near marker " << S.Id;
        // Pixel X covers X..X+1, so its centre is X + 0.5.
        EXPECT_NEAR(SumX / Sum + 0.5, CX, 2.0) << "marker " << S.Id;
        EXPECT_NEAR(SumY / Sum + 0.5, CY, 2.0) << "marker " << S.Id;
        EXPECT_TRUE(IsDark(PixelAt(Shot, CX, CY))) << "marker " << S.Id;
    }
}

TEST_F(JpegInTheWindow, PictureFillsTheWholeImageWithoutKeepingItsShape)
{
    Show(Fountain());
    QImage Shot = Grab(Form);
    const TRect& A = ImageArea;
    for (auto [X, Y] : { std::pair { A.Left, A.Top }, { A.Right - 1, A.Top }, { A.Left, A.Bottom - 1 },
             { A.Right - 1, A.Bottom - 1 } })
        EXPECT_TRUE(IsGreen(PixelAt(Shot, X, Y))) << X << "," << Y << ": " << Hex(PixelAt(Shot, X, Y));
    // One pixel outside each edge must still be background. Right and Bottom are used as they
    // stand because they are exclusive.
    for (auto [X, Y] : { std::pair { A.Left - 1, A.Top }, { A.Right, A.Top }, { A.Left, A.Top - 1 },
             { A.Left, A.Bottom } })
        EXPECT_EQ(Hex(PixelAt(Shot, X, Y)), Hex(Background)) << X << "," << Y;
    // The paving is stretched with the picture: taller than wide here.
    auto PavingEdge = [&](int X, int Y, int DX, int DY) {
        // The walk stops only at a green pixel, so it must start inside the paving with green
        // ahead of it in the chosen direction. It returns whichever coordinate was moving.
        while (!IsGreen(PixelAt(Shot, X, Y)))
            X += DX, Y += DY;
        return DX ? X : Y;
    };
    // The paving's centre in picture pixels, scaled and shifted like the nozzle spots: 246.5
    // becomes 286 after truncation, plus 48 gives 334.
    const int MidX = A.Left + static_cast<int>(246.5 * 585 / 504);
    const int MidY = A.Top + static_cast<int>(232.0 * 609 / 479);
    // The horizontal scale is 585/504, about 1.16, and the vertical 609/479, about 1.27. Keeping
    // the picture's shape would make them equal.
    int Wide = PavingEdge(MidX, MidY, 1, 0) - PavingEdge(MidX, MidY, -1, 0);
    int High = PavingEdge(MidX, MidY, 0, 1) - PavingEdge(MidX, MidY, 0, -1);
    EXPECT_GT(High, Wide + 20);
}

TEST_F(JpegInTheWindow, DecodesOnceHoweverOftenItIsPainted)
{
    TJPEGImage* Jpeg = Show(Fountain());
    EXPECT_FALSE(Jpeg->Decoded()) << "nothing is decoded before the first paint";
    QImage First = Grab(Form);
    EXPECT_EQ(TLayerProbe::DecodeCount(*Jpeg), 1);
    // constBits does not detach the image, so this address identifies the bitmap's own storage.
    // Finding it unchanged at the end shows that the pixels were not replaced.
    const uchar* Pixels = TLayerProbe::Bitmap(*Jpeg).constBits();
    for (int I = 0; I < 3; ++I) {
        Image->Invalidate();
        QImage Again = Grab(Form);
        EXPECT_EQ(Again, First);
    }
    Jpeg->Decode();
    EXPECT_EQ(TLayerProbe::DecodeCount(*Jpeg), 1);
    EXPECT_EQ(TLayerProbe::Bitmap(*Jpeg).constBits(), Pixels);
}

namespace {

struct TBadCase {
    const char* Name;
    TBytes Bytes;
    const char* Reason;
    // The size known from the header alone. It survives a file cut short later on, and is 0 by 0
    // when no header can be read.
    int HeaderWidth, HeaderHeight;
    // An empty picture is never asked to draw, so never decoded by a paint.
    int DecodesAfterPaint;
};

std::vector<TBadCase> BadCases()
{
    const TBytes& F = Fountain();
    TBytes Garbage;
    // A fixed pattern starting 11, 48, 85, so it is the same on every run and does not begin with
    // the JPEG signature FF D8.
    for (int I = 0; I < 4000; ++I)
        Garbage.push_back(static_cast<unsigned char>(I * 37 + 11));
    return {
        { "cut at half", TBytes(F.begin(), F.begin() + F.size() / 2), "Premature end of JPEG file", 504, 479, 1 },
        { "garbage", Garbage, "Not a JPEG file", 0, 0, 1 },
        { "empty", {}, "no bytes", 0, 0, 0 },
    };
}

} // namespace

TEST(JpegBrokenPicture, FailsWithAClearReasonAndIsNotTriedAgain)
{
    const std::string Prefix = "JPEG picture cannot be decoded: ";
    for (const auto& Case : BadCases()) {
        SCOPED_TRACE(Case.Name);
        auto Jpeg = Picture(Case.Bytes);
        EXPECT_EQ(Jpeg->Width(), Case.HeaderWidth);
        EXPECT_EQ(Jpeg->Height(), Case.HeaderHeight);

        // Stays empty if Decode does not throw, in which case the prefix and reason checks below
        // fail as well.
        std::string First;
        try {
            Jpeg->Decode();
            ADD_FAILURE() << "decoded";
        } catch (const EJPEGError& E) {
            First = E.what();
        }
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the prefix.
        EXPECT_EQ(First.rfind(Prefix, 0), 0u) << First;
        EXPECT_NE(First.find(Case.Reason), std::string::npos) << First;
        EXPECT_EQ(Jpeg->Error(), First);
        EXPECT_FALSE(Jpeg->Decoded());
        EXPECT_TRUE(TLayerProbe::Bitmap(*Jpeg).isNull());

        // The second call throws again with the same message, yet the count stays at 1: the
        // failure is remembered and the bytes are not parsed anew.
        EXPECT_THROW(Jpeg->Decode(), EJPEGError);
        EXPECT_EQ(Jpeg->Error(), First);
        EXPECT_EQ(TLayerProbe::DecodeCount(*Jpeg), 1);
    }
}

TEST_F(JpegInTheWindow, BrokenPictureDrawsNothingAndIsNotRetriedAtEveryPaint)
{
    for (const auto& Case : BadCases()) {
        SCOPED_TRACE(Case.Name);
        TJPEGImage* Jpeg = Show(Case.Bytes);
        // Two paints per picture, so a retry at each paint would raise the decode count above the
        // expected value.
        for (int Paint = 0; Paint < 2; ++Paint) {
            Image->Invalidate();
            QImage Shot = Grab(Form);
            int Painted = 0;
            // Every pixel of the image area is compared, so even a few rows drawn from the
            // truncated file would be noticed.
            for (int Y = ImageArea.Top; Y < ImageArea.Bottom; ++Y)
                for (int X = ImageArea.Left; X < ImageArea.Right; ++X)
                    Painted += PixelAt(Shot, X, Y) != Background;
            EXPECT_EQ(Painted, 0) << "paint " << Paint;
        }
        EXPECT_EQ(TLayerProbe::DecodeCount(*Jpeg), Case.DecodesAfterPaint);
        EXPECT_FALSE(Jpeg->Decoded());
    }
}

TEST(JpegBrokenPicture, HarmlessWarningDoesNotStopTheDecode)
{
    // Stray bytes before the segment that follows the JFIF header: libjpeg
    // warns of extraneous data, skips them and loses nothing.
    TBytes Bytes = Fountain();
    ASSERT_GT(Bytes.size(), 24u);
    // Bytes 0 to 3 hold the start marker and the first segment's marker, and bytes 4 and 5 its
    // length, which counts itself. A length of 16 puts the next segment at 20; the check below
    // confirms that a marker begins there.
    const size_t AfterJfif = 4 + (Bytes[4] << 8 | Bytes[5]);
    ASSERT_EQ(Bytes[AfterJfif], 0xFF);
    // None of the inserted bytes is FF, so they cannot be taken for the start of a marker.
    Bytes.insert(Bytes.begin() + static_cast<std::ptrdiff_t>(AfterJfif), { 0x12, 0x34, 0x56 });

    auto Jpeg = Picture(Bytes);
    EXPECT_NO_THROW(Jpeg->Decode());
    EXPECT_EQ(TLayerProbe::Bitmap(*Jpeg).width(), 504);
    EXPECT_TRUE(Jpeg->Error().empty()) << Jpeg->Error();

    // An unchanged copy is decoded for comparison, because matching size and an empty error would
    // not show that the pixels are intact.
    auto Clean = Picture(Fountain());
    Clean->Decode();
    EXPECT_EQ(TLayerProbe::Bitmap(*Jpeg), TLayerProbe::Bitmap(*Clean));
}

TEST(JpegBrokenPicture, LoadingGoodBytesAfterBadOnesDrawsAgain)
{
    TJPEGImage Jpeg;
    Jpeg.LoadFromBytes({ 1, 2, 3 });
    EXPECT_THROW(Jpeg.Decode(), EJPEGError);
    // Loading resets the remembered failure, the error text and the decode count, which is why the
    // count below is 1 and not 2.
    Jpeg.LoadFromBytes(Fountain());
    EXPECT_EQ(Jpeg.Width(), 504);
    EXPECT_TRUE(Jpeg.Error().empty());
    EXPECT_NO_THROW(Jpeg.Decode());
    EXPECT_TRUE(Jpeg.Decoded());
    EXPECT_EQ(TLayerProbe::DecodeCount(Jpeg), 1);
}
