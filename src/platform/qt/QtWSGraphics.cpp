#include "QtWSGraphics.h"

#include "QtConvert.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>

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
