/*
 * Makes the fake standard controls and sends their events as messages. Made ties each new window
 * to its control, which is where Click and SetText later deliver.
 */
#include "FakeWSStdCtrls.h"

#include "platform/StdCtrls.h"

namespace {

// Returns a raw pointer from new; whoever asked for the window has to delete it.
template <class TWindow>
TWindow* Made(TWinControl* Control)
{
    auto* Window = new TWindow;
    Window->FakeControl = Control;
    return Window;
}

} // namespace

void TFakeButton::Click()
{
    TLMessage Message { LM_CLICK };
    DeliverMessage(FakeControl, Message);
}

void TFakeMemo::SetText(const std::string& Value)
{
    // Stored first, so a handler of LM_CHANGED that reads the window finds the new text.
    Text = Value;
    TLMessage Message { LM_CHANGED };
    Message.Text = Value;
    DeliverMessage(FakeControl, Message);
}

TButtonHandle* TFakeWSStdCtrls::CreateButton(TButton* Control)
{
    return Made<TFakeButton>(Control);
}

TMemoHandle* TFakeWSStdCtrls::CreateMemo(TMemo* Control)
{
    return Made<TFakeMemo>(Control);
}

TStaticTextHandle* TFakeWSStdCtrls::CreateStaticText(TStaticText* Control)
{
    return Made<TFakeStaticText>(Control);
}
