#pragma once

#include "platform/WSDragDrop.h"

#include <optional>

class TFakeWSDragDrop : public TWSDragDrop {
public:
    void CaptureInput(TControl* Control) override
    {
        Capturing = true;
        Capture = Control;
    }
    void ReleaseInput() override
    {
        Capturing = false;
        Capture = nullptr;
    }
    void SetDragCursor(TCursor Value) override { Cursor = Value; }
    void RestoreCursor() override { Cursor.reset(); }
    // The topmost form's window whose place holds the point; its client
    // surface lies between the aligned controls' edges.
    TWinControl* WindowAt(TPoint ScreenPoint, bool& OnClient) const override;

    bool Capturing = false;
    TControl* Capture = nullptr;
    std::optional<TCursor> Cursor;
};
