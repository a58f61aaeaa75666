/*
 * Supplies the measurements taken inside a process: clocks, peak memory, a plain libjpeg decode
 * and a watch on Qt's paint events. The watch filters events for the whole application, adds up
 * the painted area per widget, and calls Painting before a widget paints and Settled once control
 * is back in the event loop. Its counts build up until the Take methods read and clear them.
 */
#include "Measure.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

namespace Bench {

double CpuSeconds()
{
    timespec T {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    timespec T {};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

long PeakResidentKb()
{
    std::ifstream Status("/proc/self/status");
    std::string Key;
    // Reads the first word of each line and skips the rest, until the wanted key is followed by
    // its number.
    while (Status >> Key) {
        if (Key == "VmHWM:") {
            long Kb = 0;
            Status >> Kb;
            return Kb;
        }
        Status.ignore(1 << 16, '\n');
    }
    return -1;
}

double Median(std::vector<double> Values)
{
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    size_t N = Values.size();
    // Values is a sorted copy, so the caller's order stays. For 4, 1, 3, 2 the middle pair is 2
    // and 3, giving 2.5.
    return N % 2 ? Values[N / 2] : (Values[N / 2 - 1] + Values[N / 2]) / 2;
}

std::vector<unsigned char> ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + Path);
    return { std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>() };
}

TDecoded BareDecode(const std::vector<unsigned char>& Bytes)
{
    jpeg_decompress_struct Info;
    jpeg_error_mgr Errors;
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_decompress(&Info);
    jpeg_mem_src(&Info, Bytes.data(), static_cast<unsigned long>(Bytes.size()));
    jpeg_read_header(&Info, TRUE);
    // Set after the header is read, which fills in the defaults, and before decompression starts,
    // which fixes the output format. Three bytes a pixel follow from it.
    Info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&Info);
    TDecoded Out;
    Out.Width = static_cast<int>(Info.output_width);
    Out.Height = static_cast<int>(Info.output_height);
    // Rows are packed without padding: a width of 585 gives 1755 bytes. BareWindow.cpp hands
    // QImage the same stride.
    const size_t Stride = static_cast<size_t>(Out.Width) * 3;
    Out.Rgb.resize(Stride * static_cast<size_t>(Out.Height));
    // jpeg_read_scanlines advances output_scanline, which moves Row on to the next line.
    while (Info.output_scanline < Info.output_height) {
        JSAMPROW Row = Out.Rgb.data() + Stride * Info.output_scanline;
        jpeg_read_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    return Out;
}

// The application object must exist already, since the filter is installed on it.
TPaintWatch::TPaintWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

TPaintWatch::~TPaintWatch()
{
    // The application may be destroyed before the watch.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

// Clears the count as it reads it, so the next call tells only what was painted since. Call it
// before TakeRestPixels, which clears the counts of all widgets.
std::int64_t TPaintWatch::TakePixels(const QWidget* Widget)
{
    std::int64_t Sum = 0;
    for (auto& [W, N] : Pixels_)
        if (W == Widget)
            Sum += std::exchange(N, 0);
    return Sum;
}

std::int64_t TPaintWatch::TakeRestPixels()
{
    std::int64_t Sum = 0;
    for (auto& Entry : Pixels_)
        Sum += std::exchange(Entry.second, 0);
    return Sum;
}

bool TPaintWatch::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::Paint || !Watched->isWidgetType())
        return false;
    auto* Widget = static_cast<QWidget*>(Watched);
    const QRegion& Region = static_cast<QPaintEvent*>(Event)->region();
    std::int64_t Area = 0;
    // A region's rectangles don't overlap, so their areas add up exactly: 10x4 and 5x2 make 50
    // pixels.
    for (const QRect& R : Region)
        Area += static_cast<std::int64_t>(R.width()) * R.height();
    auto It = std::find_if(Pixels_.begin(), Pixels_.end(), [Widget](const auto& E) { return E.first == Widget; });
    if (It == Pixels_.end())
        Pixels_.push_back({ Widget, Area });
    else
        It->second += Area;
    if (Painting)
        Painting(Widget, Region);
    // One queued call serves all paints until it runs, however many widgets take part.
    if (!TailPosted_) {
        // Posted during the pass, so it runs when the pass has returned.
        TailPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before Settled runs, so that paints it sets off can post a call of their
                // own.
                TailPosted_ = false;
                if (Settled)
                    Settled();
            },
            Qt::QueuedConnection);
    }
    // False lets the event go on to the widget, which then paints as usual.
    return false;
}

void RunEventLoopFor(double Seconds)
{
    QEventLoop Loop;
    // A precise timer, as Qt's default coarse one may be off by 5%. Events go on being handled
    // meanwhile; 0.25 becomes 250 ms.
    QTimer::singleShot(static_cast<int>(Seconds * 1000), Qt::PreciseTimer, &Loop, &QEventLoop::quit);
    Loop.exec();
}

} // namespace Bench
