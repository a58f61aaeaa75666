/*
 * Checks what a canvas passes to its painter and how a JPEG picture gets there. The canvas tests
 * bind a TRecordingPainter with an origin and a clip, draw, and compare the recorded lines. The
 * picture tests encode a small image with SolidJpeg, load it and draw it through the same path,
 * looking at the decoded pixels or at the warning for broken data.
 */
#include "FakeWidgetSet.h"
#include "platform/Graphics.h"
#include "platform/Jpeg.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>

// The canvas over the tests' painter: what reaches the backend, where, and
// within which clip.
namespace {

// Calls holds the exact lines expected, in order; an empty list means that nothing may reach the
// painter.
struct TCanvasCase {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
    std::vector<std::string> Calls;
};

} // namespace

TEST(Canvas, EachCallDrawsFromItsOriginWithinItsClipAndLeavesThePainterAsItWas)
{
    // Declared first, so it is destroyed after the canvases and painters that work under it.
    TFakeWidgetSet Widgets;
    const TCanvasCase Cases[] = {
        { "ellipse", [](TCanvas& C) { C.Ellipse(0, 0, 24, 24); },
            { "ellipse pen 000000/1 brush FFFFFF 10,20-34,44 clip 10,20-40,50" } },
        { "rectangle with a clear pen",
            [](TCanvas& C) {
                // A clear pen is recorded without colour or width, so the line reads "pen clear"
                // and nothing more.
                C.Pen()->SetStyle(psClear);
                C.Brush()->SetColor(clRed);
                C.Rectangle(1, 2, 5, 6);
            },
            { "rectangle pen clear brush 0000FF 11,22-15,26 clip 10,20-40,50" } },
        { "fill", [](TCanvas& C) { C.FillRect(Bounds(2, 3, 4, 5)); }, { "fill FFFFFF 12,23-16,28 clip 10,20-40,50" } },
        { "fill with a clear brush",
            [](TCanvas& C) {
                C.Brush()->SetStyle(bsClear);
                // A clear brush has nothing to fill with, so no call is expected at all.
                C.FillRect(Bounds(2, 3, 4, 5));
            },
            {} },
        { "text on a clear brush",
            [](TCanvas& C) {
                C.Brush()->SetStyle(bsClear);
                // No fill comes before the text, as the brush is clear. The point 3,4 moves by the
                // origin 10,20 to 13,24, and the default font colour arrives as the system colour
                // 80000008, not yet resolved.
                C.TextOut(3, 4, "10");
            },
            { "text '10' 80000008 MS Sans Serif 13,24-13,24 clip 10,20-40,50" } },
        { "two calls in turn",
            [](TCanvas& C) {
                C.FillRect(Bounds(0, 0, 1, 1));
                // Both shapes start at 10,20, which shows that the origin does not add up from one
                // call to the next.
                C.Ellipse(0, 0, 2, 2);
            },
            { "fill FFFFFF 10,20-11,21 clip 10,20-40,50", "ellipse pen 000000/1 brush FFFFFF 10,20-12,22 clip 10,20-40,50" } },
    };
    for (const auto& Case : Cases) {
        TRecordingPainter Painter;
        // A setting of the painter's own user. It must not show in the canvas's calls, which start
        // from 10,20, and must be in force again after them.
        Painter.SetOrigin({ 100, 100 });
        TCanvas Canvas;
        // The clip is in the painter's coordinates, not the canvas's: 10,20 with a size of 30 by
        // 30 is recorded as 10,20-40,50.
        Canvas.Bind(&Painter, { 10, 20 }, Bounds(10, 20, 30, 30));
        Case.Draw(Canvas);
        Canvas.Unbind();
        EXPECT_EQ(Painter.Calls, Case.Calls) << Case.Name;
        // Zero means that each Save was matched by a Restore.
        EXPECT_EQ(Painter.Depth, 0) << Case.Name;
        // What the painter's own user set before is back.
        Painter.Calls.clear();
        Painter.FillRect(Bounds(0, 0, 1, 1), clBlack);
        EXPECT_EQ(Painter.Calls, std::vector<std::string> { "fill 000000 100,100-101,101" }) << Case.Name;
    }
}

TEST(Canvas, AnEmptyClipClipsNothingAndAnUnboundCanvasDrawsNothing)
{
    TFakeWidgetSet Widgets;
    TRecordingPainter Painter;
    TCanvas Canvas;
    Canvas.FillRect(Bounds(0, 0, 5, 5));
    Canvas.TextOut(0, 0, "x");
    EXPECT_TRUE(Painter.Calls.empty());

    // The recorder leaves out an empty clip, so the expected line ends after the rectangle: 5 by 5
    // from 3,4 reaches 8,9.
    Canvas.Bind(&Painter, { 3, 4 }, {});
    Canvas.FillRect(Bounds(0, 0, 5, 5));
    Canvas.Unbind();
    // Repeats the call after Unbind; the single line expected below shows that it went nowhere.
    Canvas.FillRect(Bounds(0, 0, 5, 5));
    EXPECT_EQ(Painter.Calls, std::vector<std::string> { "fill FFFFFF 3,4-8,9" });
}

// Text on an opaque brush goes on a box of its own extent. A system colour
// beside a fixed one keeps the light scheme's value, so that a dark palette
// cannot put pale text on a pale fixed box.
TEST(Canvas, TextOnAnOpaqueBrushHasABoxOfItsExtentInColoursThatGoTogether)
{
    TFakeWidgetSet Widgets;
    // A system colour is resolved to a fixed value only when the other colour is fixed: the button
    // face becomes EFEFEF beside red, and the window text 000000 on white. When both are system
    // colours they go to the painter as they are.
    struct {
        TColor Brush, Font;
        std::vector<std::string> Calls;
    } Cases[] = {
        { clBtnFace, clRed, { "fill EFEFEF 0,0-21,13", "text 'Avg' 0000FF MS Sans Serif 0,0-0,0" } },
        { clWhite, clWindowText, { "fill FFFFFF 0,0-21,13", "text 'Avg' 000000 MS Sans Serif 0,0-0,0" } },
        { clBtnFace, clWindowText, { "fill 8000000F 0,0-21,13", "text 'Avg' 80000008 MS Sans Serif 0,0-0,0" } },
    };
    for (const auto& Case : Cases) {
        TRecordingPainter Painter;
        TCanvas Canvas;
        Canvas.Brush()->SetColor(Case.Brush);
        Canvas.Font()->SetColor(Case.Font);
        Canvas.Bind(&Painter, {}, {});
        Canvas.TextOut(0, 0, "Avg");
        // The box has to come before the text, or it would cover it. Three characters of 7 by 13
        // make it 21 by 13.
        EXPECT_EQ(Painter.Calls, Case.Calls) << std::hex << Case.Brush << " " << Case.Font;
    }
    TCanvas Unbound;
    EXPECT_EQ(Unbound.TextWidth("Avg"), 21) << "text is measured without a painter";
    EXPECT_EQ(Unbound.TextHeight("Avg"), 13);
}

namespace {

// A Width x Height JPEG picture of one colour, made with libjpeg.
std::vector<unsigned char> SolidJpeg(int Width, int Height, unsigned char R, unsigned char G, unsigned char B)
{
    jpeg_compress_struct Info;
    jpeg_error_mgr Errors;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);
    // A null buffer of size zero makes jpeg_mem_dest allocate one itself and enlarge it as needed.
    unsigned char* Data = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Info, &Data, &Size);
    Info.image_width = static_cast<JDIMENSION>(Width);
    Info.image_height = static_cast<JDIMENSION>(Height);
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    // Picks its defaults from the input colour space, so that has to be set before.
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, 100, TRUE);
    jpeg_start_compress(&Info, TRUE);
    std::vector<unsigned char> Row;
    // One row serves the whole picture, as all lines are alike; a width of 16 takes 48 bytes.
    for (int X = 0; X < Width; ++X)
        Row.insert(Row.end(), { R, G, B });
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Line = Row.data();
        jpeg_write_scanlines(&Info, &Line, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    // Data and Size are final only after jpeg_finish_compress. Destroying the compressor does not
    // release the buffer, so it is copied and then freed here.
    std::vector<unsigned char> Bytes(Data, Data + Size);
    std::free(Data);
    return Bytes;
}

} // namespace

// The painter gets the decoded picture as pixels of 0xFFRRGGBB, stretched
// to the rectangle asked for.
TEST(JpegPicture, DecodesIntoPixelsOfItsOwnSizeThatThePainterStretches)
{
    TFakeWidgetSet Widgets;
    TJPEGImage Picture;
    Picture.LoadFromBytes(SolidJpeg(16, 8, 0xF0, 0x80, 0x10));
    ASSERT_EQ(Picture.Width(), 16);
    ASSERT_EQ(Picture.Height(), 8);
    TRecordingPainter Painter;
    TCanvas Canvas;
    Canvas.Bind(&Painter, { 5, 5 }, {});
    Canvas.StretchDraw(Bounds(0, 0, 40, 30), &Picture);
    // Drawing again must give the same line as the first time.
    Canvas.StretchDraw(Bounds(0, 0, 40, 30), &Picture);
    // The image is still 16x8 while the target is 40 by 30 from 5,5, so the scaling is left to the
    // painter.
    ASSERT_EQ(Painter.Calls, std::vector<std::string>(2, "image 16x8 5,5-45,35"));
    ASSERT_NE(Painter.LastImage, nullptr);
    // The first and the last pixel, index 127, so a picture decoded only in part would show.
    for (int I : { 0, 16 * 8 - 1 }) {
        const std::uint32_t Pixel = Painter.LastImage->Pixels()[I];
        EXPECT_EQ(Pixel >> 24, 0xFFu);
        // JPEG is lossy even at quality 100, hence a tolerance of 2 for each colour.
        EXPECT_NEAR(static_cast<int>(Pixel >> 16 & 0xFF), 0xF0, 2);
        EXPECT_NEAR(static_cast<int>(Pixel >> 8 & 0xFF), 0x80, 2);
        EXPECT_NEAR(static_cast<int>(Pixel & 0xFF), 0x10, 2);
    }
}

TEST(JpegPicture, ACutOffPictureDrawsNothingAndIsReportedOnce)
{
    TFakeWidgetSet Widgets;
    std::vector<unsigned char> Bytes = SolidJpeg(64, 64, 10, 20, 30);
    Bytes.resize(Bytes.size() / 2);
    TJPEGImage Picture;
    Picture.LoadFromBytes(Bytes);
    TRecordingPainter Painter;
    TCanvas Canvas;
    Canvas.Bind(&Painter, {}, {});
    // Draws three times but expects one warning, so a failed decoding must be remembered and not
    // reported at each paint.
    for (int I = 0; I < 3; ++I)
        Canvas.StretchDraw(Bounds(0, 0, 64, 64), &Picture);
    EXPECT_TRUE(Painter.Calls.empty());
    ASSERT_EQ(Widgets.SysUtils.Warnings.size(), 1u);
    EXPECT_EQ(Widgets.SysUtils.Warnings[0], Picture.Error());
    // rfind from position 0 matches only at the start, which makes this a test of the prefix; the
    // reason after it may vary.
    EXPECT_EQ(Picture.Error().rfind("JPEG picture cannot be decoded: ", 0), 0u) << Picture.Error();
}
