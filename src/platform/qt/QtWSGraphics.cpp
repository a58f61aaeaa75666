#include "QtWSGraphics.h"

#include "QtConvert.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QThreadPool>

#include <system_error>
#include <thread>

namespace {

// Qt 6.4's raster engine hands a fill of more than about a hundred rows (a
// style's gradient, a stretched picture) to the global thread pool in parts,
// and waits for every part. A part handed to a thread the pool could not
// make is lost, and the paint waits for ever: under a low process or
// address-space limit the window stays black and deaf to Alt+F4. So the
// pool gets its one thread as the widgetset is put in place, before Qt's
// own threads take what the limit leaves (a start that then cannot make
// those ends with a line, not a black window), once a thread of the same
// kind was seen to start; it keeps that thread for as long as the program
// runs and makes no other, and a fill's parts queue for that one.
void KeepOnePaintThread()
{
    try {
        std::thread([] { }).join();
    } catch (const std::system_error&) {
        return;
    }
    QThreadPool* Pool = QThreadPool::globalInstance();
    Pool->setExpiryTimeout(-1);
    Pool->setMaxThreadCount(1);
    Pool->start([] { });
}

} // namespace

TQtWSGraphics::TQtWSGraphics()
{
    static const bool Kept = (KeepOnePaintThread(), true);
    (void)Kept;
}

TSize TQtWSGraphics::TextExtent(const TFont& Font, const std::string& Text)
{
    const QFontMetrics Metrics(ToQFont(Font));
    return { Metrics.horizontalAdvance(QString::fromStdString(Text)), Metrics.height() };
}

std::uint32_t TQtWSGraphics::SystemColor(TColor Color)
{
    const QPalette Palette = QGuiApplication::palette();
    QColor C;
    switch (Color) {
    case clBtnFace: C = Palette.color(QPalette::Button); break;
    case clWindowText: C = Palette.color(QPalette::WindowText); break;
    case clWindow: C = Palette.color(QPalette::Base); break;
    default: C = Qt::black; break;
    }
    return static_cast<std::uint32_t>(C.rgb() & 0xFFFFFF);
}
