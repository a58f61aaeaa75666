#include "Jpeg.h"

#include <QImage>

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;
void TJPEGImage::LoadFromBytes(std::vector<unsigned char> Bytes) { Bytes_ = std::move(Bytes); }
int TJPEGImage::Width() const { return Bitmap_ ? Bitmap_->width() : 0; }
int TJPEGImage::Height() const { return Bitmap_ ? Bitmap_->height() : 0; }
bool TJPEGImage::Empty() const { return Bytes_.empty(); }
void TJPEGImage::Draw(TCanvas&, const TRect&) { }
void TJPEGImage::Decode() { }
bool TJPEGImage::Decoded() const { return Bitmap_ != nullptr; }
bool TJPEGImage::Progressive() const { return false; }
const QImage& TJPEGImage::Bitmap() const { static QImage Empty; return Bitmap_ ? *Bitmap_ : Empty; }
