#pragma once

#include <QObject>
#include <QRegion>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace Bench {

// CPU time of the whole process, every thread, in seconds.
double CpuSeconds();
// A clock that only moves forward, in seconds.
double WallSeconds();
// The most memory the process has held resident so far (VmHWM), in KiB.
long PeakResidentKb();
double Median(std::vector<double> Values);

std::vector<unsigned char> ReadFile(const std::string& Path);

struct TDecoded {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb;
};
// The reference decode: libjpeg as its own example uses it, straight into a
// packed RGB buffer, with libjpeg's default error handling.
TDecoded BareDecode(const std::vector<unsigned char>& Bytes);

// Sees every paint of the application's widgets. Painting runs as a paint is
// about to happen; Settled runs once the repaint pass that paint belonged to
// (all its paints and the flush to the screen) has returned to the event
// loop, so what it reads is what the user sees.
class TPaintWatch : public QObject {
public:
    TPaintWatch();
    ~TPaintWatch() override;

    std::function<void(QWidget* Widget, const QRegion& Region)> Painting;
    std::function<void()> Settled;

    // Pixels painted on Widget since it was last taken.
    std::int64_t TakePixels(const QWidget* Widget);
    // Pixels painted on any widget since they were last taken: called after
    // TakePixels, the paints of all the other widgets.
    std::int64_t TakeRestPixels();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::vector<std::pair<const QWidget*, std::int64_t>> Pixels_;
    bool TailPosted_ = false;
};

// Runs the event loop, sleeping while nothing happens, for Seconds.
void RunEventLoopFor(double Seconds);

} // namespace Bench
