#pragma once

#include <QImage>
#include <QPainter>
#include <utility>

// The painter a canvas draws through while it is bound to it: Qt's, under
// the layer's name, so that the canvas's interface names no Qt type.
class TPainter : public QPainter {
public:
    using QPainter::QPainter;
};

// A decoded picture as the canvas draws it.
class TRasterImage : public QImage {
public:
    explicit TRasterImage(QImage Image) : QImage(std::move(Image)) { }
};
