#include "Jpeg.h"

#include "SysUtils.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>
#include <jerror.h>

namespace {

// Guards against a header that claims a picture far larger than any plan,
// which would otherwise be allocated before a single scanline is read.
constexpr unsigned long long MaxPixels = 64ull * 1024 * 1024;

// libjpeg reports a fatal error by calling error_exit, whose default ends the
// process. Ours formats libjpeg's message and jumps back to the setjmp in
// RunLibjpeg, which cleans up and returns failure.
struct TErrorManager {
    jpeg_error_mgr Public; // first, so libjpeg's pointer to it is one to us
    std::jmp_buf Escape;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr Info)
{
    auto* Errors = reinterpret_cast<TErrorManager*>(Info->err);
    Info->err->format_message(Info, Errors->Message);
    std::longjmp(Errors->Escape, 1);
}

extern "C" void ErrorExit(j_common_ptr Info)
{
    Fail(Info);
}

// These warnings mean picture data is missing or unreadable; libjpeg would
// carry on and paint the gap grey. Any other warning (extraneous bytes, an
// unknown JFIF revision, ...) leaves the picture whole and is let pass.
bool DataLost(int Code)
{
    switch (Code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
        return true;
    default:
        return false;
    }
}

extern "C" void EmitMessage(j_common_ptr Info, int Level)
{
    if (Level >= 0)
        return; // trace messages
    ++Info->err->num_warnings;
    if (DataLost(Info->err->msg_code))
        Fail(Info);
}

extern "C" void OutputMessage(j_common_ptr) { }

struct THeader {
    int Width = 0;
    int Height = 0;
    bool Progressive = false;
};

// The decoded picture as libjpeg hands it over: a row of RGB bytes at a
// time, packed into the raster's pixels.
struct TPixels {
    std::vector<std::uint32_t> Pixels;
    std::vector<unsigned char> Row;
};

bool Allocate(TPixels& Out, unsigned Width, unsigned Height)
{
    try {
        Out.Pixels.resize(static_cast<std::size_t>(Width) * Height);
        Out.Row.resize(static_cast<std::size_t>(Width) * 3);
        return true;
    } catch (const std::bad_alloc&) {
        Out = {};
        return false;
    }
}

// Everything that can reach Fail runs in here. A longjmp skips destructors,
// so no object with one may live in this frame: the decompressor, the error
// manager and the pixels all belong to the caller, and the pixels are
// allocated only between libjpeg calls. Out null reads the header alone.
bool RunLibjpeg(jpeg_decompress_struct& Info, TErrorManager& Errors, const unsigned char* Data,
    unsigned long Size, THeader& Header, TPixels* Out)
{
    Info.err = jpeg_std_error(&Errors.Public);
    Errors.Public.error_exit = ErrorExit;
    Errors.Public.emit_message = EmitMessage;
    Errors.Public.output_message = OutputMessage;
    Errors.Message[0] = '\0';
    if (setjmp(Errors.Escape)) {
        jpeg_destroy_decompress(&Info);
        return false;
    }

    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, Data, Size);
    jpeg_read_header(&Info, TRUE);
    Header.Width = static_cast<int>(Info.image_width);
    Header.Height = static_cast<int>(Info.image_height);
    Header.Progressive = Info.progressive_mode != 0;
    if (!Out) {
        jpeg_destroy_decompress(&Info);
        return true;
    }

    if (static_cast<unsigned long long>(Info.image_width) * Info.image_height > MaxPixels) {
        std::snprintf(Errors.Message, sizeof Errors.Message, "picture of %ux%u pixels is too large",
            Info.image_width, Info.image_height);
        jpeg_destroy_decompress(&Info);
        return false;
    }
    Info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&Info);
    if (Info.output_components != 3) {
        std::snprintf(Errors.Message, sizeof Errors.Message, "colours cannot be given as RGB");
        jpeg_destroy_decompress(&Info);
        return false;
    }
    if (!Allocate(*Out, Info.output_width, Info.output_height)) {
        std::snprintf(Errors.Message, sizeof Errors.Message, "no memory for %ux%u pixels", Info.output_width,
            Info.output_height);
        jpeg_destroy_decompress(&Info);
        return false;
    }
    while (Info.output_scanline < Info.output_height) {
        std::uint32_t* Pixel = Out->Pixels.data() + static_cast<std::size_t>(Info.output_scanline) * Info.output_width;
        JSAMPROW Row = Out->Row.data();
        jpeg_read_scanlines(&Info, &Row, 1);
        for (const unsigned char* Rgb = Row; Rgb != Row + Out->Row.size(); Rgb += 3)
            *Pixel++ = 0xFF000000u | std::uint32_t { Rgb[0] } << 16 | std::uint32_t { Rgb[1] } << 8 | Rgb[2];
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    return true;
}

struct TRun {
    bool Ok = false;
    THeader Header;
    std::string Message;
};

TRun Run(const std::vector<unsigned char>& Bytes, TPixels* Out)
{
    TRun Result;
    jpeg_decompress_struct Info;
    TErrorManager Errors;
    std::memset(&Info, 0, sizeof Info);
    std::memset(&Errors, 0, sizeof Errors);
    Result.Ok = RunLibjpeg(Info, Errors, Bytes.data(), static_cast<unsigned long>(Bytes.size()), Result.Header, Out);
    if (!Result.Ok)
        Result.Message = Errors.Message;
    return Result;
}

} // namespace

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::LoadFromBytes(std::vector<unsigned char> Bytes)
{
    Bytes_ = std::move(Bytes);
    Bitmap_.reset();
    DecodeCount_ = 0;
    Error_.clear();
    THeader Header;
    if (!Bytes_.empty()) {
        TRun Result = Run(Bytes_, nullptr);
        if (Result.Ok)
            Header = Result.Header;
    }
    Width_ = Header.Width;
    Height_ = Header.Height;
    Progressive_ = Header.Progressive;
}

void TJPEGImage::Decode()
{
    if (Bitmap_)
        return;
    if (DecodeCount_ == 0) {
        ++DecodeCount_;
        if (Bytes_.empty()) {
            Error_ = "JPEG picture cannot be decoded: there are no bytes";
        } else {
            TPixels Image;
            TRun Result = Run(Bytes_, &Image);
            if (Result.Ok)
                Bitmap_ = std::make_unique<TRasterImage>(Result.Header.Width, Result.Header.Height, std::move(Image.Pixels));
            else
                Error_ = "JPEG picture cannot be decoded: " + Result.Message;
        }
    }
    if (!Bitmap_)
        throw EJPEGError(Error_);
}

void TJPEGImage::Draw(TCanvas& Canvas, const TRect& Rect)
{
    if (DecodeCount_ == 0) {
        try {
            Decode();
        } catch (const EJPEGError& Error) {
            // A picture that cannot be read shows nothing; the reason goes to
            // the log once, and Error() keeps it.
            LogWarning(Error.what());
        }
    }
    if (Bitmap_)
        Canvas.DrawImage(Rect, *Bitmap_);
}
