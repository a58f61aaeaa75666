#pragma once

#include "../WSForms.h"
#include "Surface.h"

#include <QScrollArea>

// The window of a form: Qt's scroll area, which moves the client surface
// inside its viewport and shows the bars it needs; the aligned controls lie
// in the viewport's margins, outside what scrolls. It tells its form of its
// activation and its close, and hands the size of its viewport on.
class TScrollArea : public TQtWindow<QScrollArea, TFormHandle> {
public:
    explicit TScrollArea(TWinControl* Control);

    bool HoldsFocus() const override { return false; }
    TSurface* Surface() const override;
    void DestroySurface() override;
    int ViewportWidth() const override { return viewport()->width(); }
    int ViewportHeight() const override { return viewport()->height(); }
    void SetEdges(int Top, int Bottom) override;
    int EdgeTop() const override { return viewportMargins().top(); }
    int EdgeBottom() const override { return viewportMargins().bottom(); }
    void SetExtent(int Width, int Height) override;
    TPoint ScrollOrigin() const override;
    void SetScrollOrigin(TPoint Value) override;
    bool Showing() const override { return isVisible(); }
    void LayOutWhileHidden() override;

    void SetCaption(const std::string& Value) override { setWindowTitle(QString::fromStdString(Value)); }
    TWindowState WindowState() const override;
    void Show(TWindowState State) override;
    void SetWindowState(TWindowState State) override;
    void Activate() override { activateWindow(); }
    void SetGeometry(int Left, int Top, int ClientWidth, int ClientHeight) override;
    TRect FrameMargins() const override;
    void Close() override { close(); }

protected:
    bool event(QEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    // A wheel turned down scrolls across where nothing is to scroll down.
    void wheelEvent(QWheelEvent* Event) override;
    // Keys no control took scroll nothing: they are the controls' to take.
    void keyPressEvent(QKeyEvent* Event) override { QWidget::keyPressEvent(Event); }
    void closeEvent(QCloseEvent* Event) override;
#ifndef Q_OS_WIN
    bool nativeEvent(const QByteArray& Type, void* Message, qintptr* Result) override;
#endif

private:
    void Deliver(TMessageId Id);
};
