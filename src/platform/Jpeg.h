#pragma once

#include "Graphics.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class EJPEGError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JPEG picture. It keeps the compressed bytes and decodes them through
// libjpeg once, at the first draw; later draws only stretch the decoded
// picture. A picture that cannot be decoded draws as nothing, is not tried
// again, and keeps the reason in Error().
//
// A picture whose data ends early or is damaged counts as undecodable, even
// though libjpeg would go on and fill the gap with grey: a plan with
// a made-up half is worse than no plan.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    // Replaces the picture; its size and kind are read from the header at
    // once, the pixels wait for the first draw.
    void LoadFromBytes(std::vector<unsigned char> Bytes);

    // From the header; 0 when the header cannot be read.
    int Width() const override { return Width_; }
    int Height() const override { return Height_; }
    bool Empty() const override { return Bytes_.empty(); }
    void Draw(TCanvas& Canvas, const TRect& Rect) override;

    // Decodes now unless tried before; throws EJPEGError when the bytes are
    // not a whole, readable JPEG picture, now and on every later call.
    void Decode();
    bool Decoded() const { return Bitmap_ != nullptr; }
    const std::string& Error() const { return Error_; }
    bool Progressive() const { return Progressive_; }

private:
    // Reads the decoded picture and the decodes tried, for tests and
    // measurements (tests/support).
    friend class TLayerProbe;

    std::vector<unsigned char> Bytes_;
    int Width_ = 0;
    int Height_ = 0;
    bool Progressive_ = false;
    std::unique_ptr<TRasterImage> Bitmap_;
    // Decodes tried since the bytes were loaded, failed ones included.
    int DecodeCount_ = 0;
    std::string Error_;
};
