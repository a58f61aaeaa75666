/*
 * Finds the form window under a screen point by searching the fake top-level windows from the top
 * down.
 */
#include "FakeWSDragDrop.h"

#include "FakeWSForms.h"

TWinControl* TFakeWSDragDrop::WindowAt(TPoint ScreenPoint, bool& OnClient) const
{
    const std::vector<TFakeScrolling*>& Windows = FakeTopLevels();
    // New windows are appended, so walking backwards meets the topmost first.
    for (auto It = Windows.rbegin(); It != Windows.rend(); ++It) {
        const TFakeScrolling* Window = *It;
        if (!Window->Shown || !Window->FakeBounds.Contains(ScreenPoint))
            continue;
        const int Y = ScreenPoint.Y - Window->FakeBounds.Top;
        // With height 100 and edges 20 and 30, Y from 20 to 69 is client.
        OnClient = Y >= Window->EdgeTop() && Y < Window->FakeBounds.Height() - Window->EdgeBottom();
        return Window->FakeControl;
    }
    OnClient = false;
    return nullptr;
}
