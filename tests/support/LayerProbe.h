#pragma once

#include "platform/Controls.h"
#include "platform/Jpeg.h"

#include "Painter.h"

#include <QImage>
#include <utility>
#include <vector>

// What the tests, the fuzzers and the benchmark read of the layer's inner
// state, which the program has no use for. The classes it reads name it
// their friend; nothing of it is in the program's interface.
class TLayerProbe {
public:
    // The rectangles marked on Control since the last call; marking is
    // recorded only from the first call on.
    static std::vector<TRect> TakeInvalidated(TWinControl& Control)
    {
        Control.RecordInvalidated_ = true;
        return std::exchange(Control.Invalidated_, {});
    }

    // Decodes tried since the bytes were loaded, failed ones included.
    static int DecodeCount(const TJPEGImage& Picture) { return Picture.DecodeCount_; }

    // The decoded picture; null until decoded.
    static const TRasterImage* Raster(const TJPEGImage& Picture) { return Picture.Bitmap_.get(); }

    // The decoded picture, sharing its pixels; a null image until decoded.
    static QImage Bitmap(const TJPEGImage& Picture)
    {
        return Picture.Bitmap_ ? ToQImage(*Picture.Bitmap_) : QImage();
    }
};
