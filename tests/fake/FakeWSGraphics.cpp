/*
 * Turns paint calls into lines of text that a test can compare with what it expects. The drawing
 * methods build a description with Hex and Style and hand it to Record, which shifts the rectangle
 * by the current origin and adds the clip. Save and Restore stack origin and clip together, so
 * both come back at once.
 */
#include "FakeWSGraphics.h"

#include <cstdio>

namespace {

std::string Text(const TRect& R)
{
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "-" + std::to_string(R.Right) + ","
        + std::to_string(R.Bottom);
}

std::string Hex(TColor Color)
{
    char Buffer[16];
    // Six digits are a minimum: red gives 0000FF, while a system colour keeps all eight, as in
    // 80000008.
    std::snprintf(Buffer, sizeof Buffer, "%06X", static_cast<unsigned>(Color));
    return Buffer;
}

std::string Style(const TPen& Pen, const TBrush& Brush)
{
    return " pen " + (Pen.Style() == psClear ? std::string("clear") : Hex(Pen.Color()) + "/" + std::to_string(Pen.Width()))
        + " brush " + (Brush.Style() == bsClear ? std::string("clear") : Hex(Brush.Color()));
}

} // namespace

TSize TFakeWSGraphics::TextExtent(const TFont&, const std::string& Text)
{
    // Counts bytes, not characters: "Avg" is 21 by 13, but a two-byte UTF-8 letter is 14 wide.
    return { 7 * static_cast<int>(Text.size()), 13 };
}

std::uint32_t TFakeWSGraphics::SystemColor(TColor)
{
    return SystemRGB;
}

void TRecordingPainter::Save()
{
    Saved_.push_back(State_);
    ++Depth;
}

void TRecordingPainter::Restore()
{
    if (Saved_.empty()) {
        // An unmatched restore becomes a line in Calls, so a comparison shows it and no empty
        // stack is popped.
        Calls.push_back("restore without save");
        return;
    }
    State_ = Saved_.back();
    Saved_.pop_back();
    --Depth;
}

void TRecordingPainter::SetOrigin(TPoint Origin)
{
    // Replaces the origin; it is not added to the one before.
    State_.Origin = Origin;
}

void TRecordingPainter::SetClip(const TRect& Clip)
{
    State_.Clip = Clip;
}

// Where a call lands in the painter's own coordinates, and the clip then.
void TRecordingPainter::Record(const std::string& What, const TRect& Where)
{
    const TRect At { Where.Left + State_.Origin.X, Where.Top + State_.Origin.Y, Where.Right + State_.Origin.X,
        Where.Bottom + State_.Origin.Y };
    Calls.push_back(What + " " + Text(At) + (State_.Clip.IsEmpty() ? "" : " clip " + Text(State_.Clip)));
}

void TRecordingPainter::FillRect(const TRect& Rect, TColor Color)
{
    Record("fill " + Hex(Color), Rect);
}

void TRecordingPainter::Ellipse(const TRect& Box, const TPen& Pen, const TBrush& Brush)
{
    Record("ellipse" + Style(Pen, Brush), Box);
}

void TRecordingPainter::Rectangle(const TRect& Box, const TPen& Pen, const TBrush& Brush)
{
    Record("rectangle" + Style(Pen, Brush), Box);
}

void TRecordingPainter::TextOut(int X, int Y, const std::string& Text, const TFont& Font, TColor Color)
{
    // The box is empty because only the text's starting point is known here.
    Record("text '" + Text + "' " + Hex(Color) + " " + Font.Name(), Bounds(X, Y, 0, 0));
}

void TRecordingPainter::DrawImage(const TRect& Rect, const TRasterImage& Image)
{
    Record("image " + std::to_string(Image.Width()) + "x" + std::to_string(Image.Height()), Rect);
    // Keeps the address alone, so the image must outlive any use of LastImage.
    LastImage = &Image;
}
