// The reference window: plain Qt widgets of the same kinds and places as the
// program's window, the same picture decoded by plain libjpeg at its first
// paint and stretched over the plan's area. Prints how long it took from
// creating the window to its first paint with the picture on screen, and
// the peak resident memory at that moment.
//
// With --as-layout the widgets also take what the stored layout gives the
// program's window: its fonts (DejaVu Sans, as the layer maps them, at 11
// pixels, 13 for the text box, 13 bold and underlined for the footer) and
// the text box's standing scroll bar. That separates what the window's
// design costs from what the component layer costs.
//
// With --stay it stays open once painted, for a watcher outside the process
// (jettora_bench_x11, jettora_bench_wayland) that times it from exec and
// drags across it: a press on the picture shows the drag cursor until the
// release, as a drag of a nozzle does, and nothing else.
#include "Measure.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class TPictureWidget : public QWidget {
public:
    TPictureWidget(std::vector<unsigned char> Bytes, QWidget* Parent)
        : QWidget(Parent)
        , Bytes_(std::move(Bytes))
    {
    }

    bool Decoded() const { return !Image_.isNull(); }

protected:
    void mousePressEvent(QMouseEvent*) override { QApplication::setOverrideCursor(Qt::DragMoveCursor); }
    void mouseReleaseEvent(QMouseEvent*) override { QApplication::restoreOverrideCursor(); }

    void paintEvent(QPaintEvent*) override
    {
        if (Image_.isNull()) {
            Pixels_ = Bench::BareDecode(Bytes_);
            Image_ = QImage(Pixels_.Rgb.data(), Pixels_.Width, Pixels_.Height, Pixels_.Width * 3,
                QImage::Format_RGB888);
        }
        QPainter Painter(this);
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        Painter.drawImage(rect(), Image_);
    }

private:
    std::vector<unsigned char> Bytes_;
    Bench::TDecoded Pixels_;
    QImage Image_;
};

} // namespace

QFont LayoutFont(int Pixels, bool Bold = false, bool Underline = false)
{
    QFont F(QStringLiteral("DejaVu Sans"));
    F.setPixelSize(Pixels);
    F.setBold(Bold);
    F.setUnderline(Underline);
    return F;
}

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    bool AsLayout = false, Stay = false;
    for (int I = 1; I < argc; ++I) {
        AsLayout = AsLayout || std::strcmp(argv[I], "--as-layout") == 0;
        Stay = Stay || std::strcmp(argv[I], "--stay") == 0;
    }
    Bench::TPaintWatch Watch;

    const double Start = Bench::WallSeconds();
    QWidget Window;
    Window.setWindowTitle("Bare window");
    auto* Picture = new TPictureWidget(Bench::ReadFile(JETTORA_PICTURE), &Window);
    Picture->setGeometry(48, 8, 585, 609);
    auto* StartButton = new QPushButton("Start", &Window);
    StartButton->setGeometry(656, 16, 113, 25);
    auto* StopButton = new QPushButton("Stop", &Window);
    StopButton->setGeometry(814, 16, 115, 25);
    auto* Memo = new QPlainTextEdit(&Window);
    Memo->setGeometry(656, 48, 305, 497);
    for (int I = 0; I < 32; ++I)
        Memo->appendPlainText("A line of the text box, as long as most.");
    auto* Footer = new QLabel("Jettora by its author  -  www.jettora.example", &Window);
    Footer->setAlignment(Qt::AlignCenter);
    Footer->setGeometry(0, 632, 982, 20);
    if (AsLayout) {
        Window.setFont(LayoutFont(11));
        Memo->setFont(LayoutFont(13));
        Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Footer->setFont(LayoutFont(13, true, true));
        Footer->setCursor(Qt::PointingHandCursor);
    }
    Window.resize(982, 652);
    const double Created = Bench::WallSeconds() - Start;
    double Shown = 0;

    bool PicturePainted = false;
    double PaintBegun = 0;
    Watch.Painting = [&](QWidget* Widget, const QRegion&) {
        if (PaintBegun == 0)
            PaintBegun = Bench::WallSeconds() - Start;
        if (Widget == Picture)
            PicturePainted = true;
    };
    bool Reported = false;
    Watch.Settled = [&] {
        if (Reported || !PicturePainted || !Picture->Decoded())
            return;
        const double Ms = (Bench::WallSeconds() - Start) * 1000;
        std::printf("paint_ms=%.3f hwm_kb=%ld created_ms=%.3f shown_ms=%.3f paint_begun_ms=%.3f\n", Ms,
            Bench::PeakResidentKb(), Created * 1000, Shown * 1000, PaintBegun * 1000);
        std::fflush(stdout);
        Reported = true;
        if (!Stay)
            App.quit();
    };
    QTimer::singleShot(30000, [&Reported] {
        if (Reported)
            return;
        std::fprintf(stderr, "jettora_bench_bare: no first paint within 30 s\n");
        std::_Exit(2);
    });
    Window.showMaximized();
    Shown = Bench::WallSeconds() - Start;
    return App.exec();
}
