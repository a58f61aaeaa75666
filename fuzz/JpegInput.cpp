#include "FuzzInputs.h"
#include "LayerProbe.h"
#include "Painter.h"

#include "platform/Graphics.h"
#include "platform/Jpeg.h"

#include <QImage>
#include <vector>

namespace {

constexpr QRgb Paper = 0xFFFFFFFF;

bool Untouched(const QImage& Image)
{
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Image.pixel(X, Y) != Paper)
                return false;
    return true;
}

} // namespace

TFuzzResult DecodeAndDrawJpeg(const std::uint8_t* Data, std::size_t Size)
{
    TFuzzResult Result;
    auto Fault = [&](const char* What) {
        if (Result.Fault.empty())
            Result.Fault = What;
    };

    TJPEGImage Picture;
    Picture.LoadFromBytes(std::vector<unsigned char>(Data, Data + Size));
    try {
        Picture.Decode();
        Result.Accepted = true;
    } catch (const EJPEGError&) {
    }
    if (Result.Accepted) {
        if (TLayerProbe::Bitmap(Picture).width() != Picture.Width() || TLayerProbe::Bitmap(Picture).height() != Picture.Height())
            Fault("the decoded picture is not of the size its header gave");
        if (!Picture.Error().empty())
            Fault("a decoded picture keeps an error");
    } else {
        if (Picture.Error().empty())
            Fault("a picture that failed to decode keeps no reason");
        if (Picture.Decoded())
            Fault("a picture that failed to decode counts as decoded");
        try {
            Picture.Decode();
            Fault("a second decode of a failed picture succeeded");
        } catch (const EJPEGError&) {
        }
    }

    QImage Target(32, 24, QImage::Format_RGB32);
    Target.fill(Paper);
    {
        QPainter OnTarget(&Target);
        TQtPainter Painter(OnTarget);
        TCanvas Canvas;
        Canvas.Bind(&Painter, { 2, 3 }, Bounds(1, 1, 30, 22));
        Canvas.StretchDraw(Bounds(0, 0, 28, 20), &Picture);
        Canvas.Unbind();
    }
    if (TLayerProbe::DecodeCount(Picture) != 1)
        Fault("the picture was decoded more than once");
    if (!Result.Accepted && !Untouched(Target))
        Fault("a picture that failed to decode drew something");
    return Result;
}
