#pragma once

#include "../WSDragDrop.h"

#include <QObject>

// Forwards, while a drag runs, what no window of the dragged control would
// hear into the layer's road; it decides nothing itself.
class TQtWSDragDrop : public TWSDragDrop, private QObject {
public:
    void CaptureInput(TControl* Capture) override;
    void ReleaseInput() override;
    void SetDragCursor(TCursor Cursor) override;
    void RestoreCursor() override;
    TWinControl* WindowAt(TPoint ScreenPoint, bool& OnClient) const override;

private:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    bool Capturing_ = false;
    TControl* Capture_ = nullptr;
    bool CursorSet_ = false;
};
