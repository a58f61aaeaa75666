#pragma once

#include "Graphics.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QImage;

class EJPEGError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JPEG picture. It keeps the compressed bytes and decodes them through
// libjpeg once, at the first draw; a picture that cannot be decoded draws as
// nothing and keeps the reason in Error().
class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    void LoadFromBytes(std::vector<unsigned char> Bytes);

    int Width() const override;
    int Height() const override;
    bool Empty() const override;
    void Draw(TCanvas& Canvas, const TRect& Rect) override;

    // Decodes now unless done before; throws EJPEGError on bad data.
    void Decode();
    bool Decoded() const;
    int DecodeCount() const { return DecodeCount_; }
    const std::string& Error() const { return Error_; }
    bool Progressive() const;
    const QImage& Bitmap() const;

private:
    std::vector<unsigned char> Bytes_;
    std::unique_ptr<QImage> Bitmap_;
    int DecodeCount_ = 0;
    bool Tried_ = false;
    std::string Error_;
};
