#pragma once

#include "FakeWidgetSet.h"

#include "platform/DragDrop.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A graphic control with nothing of its own to show.
class TBox : public TGraphicControl {
public:
    TBox(TWinControl* Parent, TRect Place, bool Stop = true) : TGraphicControl(Parent)
    {
        SetBounds(Place.Left, Place.Top, Place.Width(), Place.Height());
        SetTabStop(Stop);
        SetParent(Parent);
    }
};

// One form on the fake widgetset, its client area Width by Height at Left,
// Top on the screen, and the drag manager the application makes.
class LayerTest : public testing::Test {
protected:
    explicit LayerTest(int Width = 400, int Height = 300)
    {
        TDragManager::Instance();
        Form->SetClientWidth(Width);
        Form->SetClientHeight(Height);
        Form->SetBounds(Left, Top, Width, Height);
    }

    TFakeScrolling& Window() const { return static_cast<TFakeScrolling&>(*Form->Handle()); }
    TWindowHandle* Stop() const { return Window().Surface()->GraphicsStop(); }

    // A key pressed where the focus is, as the widgetset hands it on; true
    // when someone took it.
    bool Key(TKeyCode Code, TShiftState Shift = 0, bool Repeat = false)
    {
        TLMessage Message { LM_KEYDOWN };
        Message.Key = Code;
        Message.Shift = Shift;
        Message.Repeat = Repeat;
        TWinControl* Focus = WS.Controls.FocusedControl();
        DeliverMessage(Focus ? Focus : Form.get(), Message);
        return Message.Handled;
    }

    // From now on the keys that reach the form's OnKeyDown, which no control
    // took, are kept in FormKeys.
    void WatchFormKeys() { Form->OnKeyDown = TKeyEvent(this, &LayerTest::FormKeyDown); }
    std::vector<TKeyCode> FormKeys;

    static constexpr int Left = 100;
    static constexpr int Top = 50;
    TFakeWidgetSet WS;
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);

private:
    void FormKeyDown(TObject*, TKeyCode& Key, TShiftState) { FormKeys.push_back(Key); }
};
