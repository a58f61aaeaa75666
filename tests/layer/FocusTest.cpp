/*
 * Checks which control gets the focus, on first showing and by Tab, arrows, Home and End, and how
 * the form scrolls to show it. A windowed control is a tab stop of its own, while the graphic
 * boxes of a form share one stop and are walked through inside it by the arrows. The Focus tests
 * lay out their own controls; the Scrolling tests use a view of 200 by 100 over a larger extent,
 * so that a focused control can lie out of sight.
 */
#include "LayerFixture.h"

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

class Focus : public LayerTest {
protected:
    // A negative Order leaves the tab order unset, which places the button by the order it joined
    // the form.
    TButton* MakeButton(int Order)
    {
        auto* B = new TButton(Form.get());
        B->SetParent(Form.get());
        if (Order >= 0)
            B->SetTabOrder(Order);
        return B;
    }
};

TEST_F(Focus, TabGoesByTabOrderThenJoiningOrderWithTheGraphicsStopBeforeAWindowOfItsPlace)
{
    struct TCase {
        const char* What;
        int GraphicsOrder;
        std::vector<int> Orders;
        // Indexes into the buttons; -1 is the graphics stop.
        std::vector<int> Expected;
    };
    // In the first case button 2 has place 0, button 0 has place 1 and button 1 has none, giving
    // 2, 0, 1 and then the stop. With the stop also at place 1, it goes in just before button 0.
    const TCase Cases[] = {
        { "unset places follow, the stop last", -1, { 1, -1, 0 }, { 2, 0, 1, -1 } },
        { "the stop before the window of its place", 1, { 1, -1, 0 }, { 2, -1, 0, 1 } },
        { "the stop first", 0, { -1, -1 }, { -1, 0, 1 } },
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        // A new form for each case, so no button of the last one is left in the tab order.
        Form = std::make_unique<TForm>(nullptr);
        std::vector<TButton*> Buttons;
        for (int Order : C.Orders)
            Buttons.push_back(MakeButton(Order));
        new TBox(Form.get(), Bounds(10, 10, 20, 20));
        Form->SetGraphicsTabOrder(C.GraphicsOrder);
        std::vector<TWindowHandle*> Expected;
        for (int I : C.Expected)
            Expected.push_back(I < 0 ? Stop() : Buttons[I]->Handle());
        EXPECT_EQ(WS.Controls.TabOrder, Expected);
    }
}

TEST_F(Focus, TheFirstStopThatCanTakeTheFocusGetsItWithoutAKeyboardCue)
{
    TButton* Hidden = MakeButton(0);
    TButton* Disabled = MakeButton(1);
    TButton* Shown = MakeButton(2);
    Hidden->SetVisible(false);
    Disabled->SetEnabled(false);
    new TBox(Form.get(), Bounds(10, 10, 20, 20));
    Form->Show();
    EXPECT_TRUE(Shown->Focused());
    EXPECT_EQ(static_cast<TFakeButton*>(Shown->Handle())->FakeFocusReason, frActivation);

    // At place 0 the graphics stop now comes ahead of Shown, so selecting afresh moves the focus
    // to the box.
    Form->SetGraphicsTabOrder(0);
    Form->SelectFirst();
    EXPECT_TRUE(Form->GraphicsFocused());
}

TEST_F(Focus, TheArrowsHomeAndEndGoThroughTheGraphicStopsAndOtherKeysGoOnToTheForm)
{
    std::vector<TBox*> Boxes;
    for (int I = 0; I < 4; ++I)
        Boxes.push_back(new TBox(Form.get(), Bounds(10 + 30 * I, 10, 20, 20)));
    // Right from box 1 therefore goes to box 3. The box added next is no tab stop, so End stays at
    // box 3 too.
    Boxes[2]->SetVisible(false);
    new TBox(Form.get(), Bounds(10, 40, 20, 20), false);
    WatchFormKeys();

    EXPECT_FALSE(Key(vkRight)) << "a stop that has not the focus takes no arrows";
    Boxes[0]->SetFocus();
    ASSERT_TRUE(Boxes[0]->Focused());
    struct TCase {
        TKeyCode Key;
        TBox* Focused;
    };
    // Each key starts from the box the last one reached. Left on the first box and Right on the
    // last move nothing but are still taken, so they never come up to the form.
    const TCase Cases[] = {
        { vkLeft, Boxes[0] }, { vkRight, Boxes[1] }, { vkDown, Boxes[3] }, { vkRight, Boxes[3] },
        { vkUp, Boxes[1] }, { vkEnd, Boxes[3] }, { vkHome, Boxes[0] },
    };
    for (const TCase& C : Cases) {
        EXPECT_TRUE(Key(C.Key));
        EXPECT_EQ(Form->FocusedGraphic(), C.Focused) << "after key " << C.Key;
    }
    EXPECT_EQ(FormKeys, std::vector<TKeyCode> { vkRight }) << "only the arrow the stop did not take";
    EXPECT_FALSE(Key(vkF2));
    EXPECT_EQ(FormKeys.back(), vkF2) << "a key the stop leaves comes up to the form";
}

TEST_F(Focus, TabAndShiftTabGoRoundTheStopsThatTakeTheFocusAndATextBoxThatWantsTabsKeepsThem)
{
    TButton* First = MakeButton(0);
    TButton* Hidden = MakeButton(1);
    TButton* Last = MakeButton(3);
    auto* Memo = new TMemo(Form.get());
    Memo->SetParent(Form.get());
    Memo->SetTabOrder(4);
    Hidden->SetVisible(false);
    TBox* Box = new TBox(Form.get(), Bounds(10, 10, 20, 20));
    // Puts Box between First and Last. The round is First, Box, Last, Memo and back to First, with
    // Hidden passed over at place 1.
    Form->SetGraphicsTabOrder(2);
    First->SetFocus();

    struct TCase {
        TShiftState Shift;
        std::function<bool()> Focused;
    };
    const TCase Cases[] = {
        { 0, [&] { return Box->Focused(); } },
        { 0, [&] { return Last->Focused(); } },
        { 0, [&] { return Memo->Focused(); } },
        { 0, [&] { return First->Focused(); } },
        { ssShift, [&] { return Memo->Focused(); } },
        { ssShift, [&] { return Last->Focused(); } },
    };
    for (std::size_t I = 0; I < std::size(Cases); ++I) {
        EXPECT_TRUE(Key(vkTab, Cases[I].Shift));
        EXPECT_TRUE(Cases[I].Focused()) << "after Tab " << I + 1;
    }
    EXPECT_EQ(static_cast<TFakeButton*>(Last->Handle())->FakeFocusReason, frBacktab);

    Memo->SetFocus();
    Memo->SetWantTabs(true);
    EXPECT_FALSE(Key(vkTab)) << "the text box types it";
    EXPECT_TRUE(Memo->Focused());
    EXPECT_TRUE(Key(vkTab, ssCtrl));
    EXPECT_TRUE(First->Focused()) << "Ctrl+Tab leaves it";
}

class Scrolling : public LayerTest {
protected:
    Scrolling() : LayerTest(200, 100)
    {
        // The extent: 600 by 400.
        new TBox(Form.get(), Bounds(580, 380, 20, 20), false);
    }
};

TEST_F(Scrolling, TheLeastScrollBringsARectangleIntoSightItsTopLeftFirst)
{
    struct TCase {
        const char* What;
        TPoint From;
        TRect Rect;
        TPoint Origin;
    };
    // The second rectangle ends at 320,170; less the 200 by 100 view, that gives 120,70. The
    // fourth cannot fit, so its top left wins. The fifth would need 500,350 but stops at 400,300,
    // the extent of 600 by 400 less the view.
    const TCase Cases[] = {
        { "in sight already", { 50, 50 }, Bounds(60, 60, 20, 20), { 50, 50 } },
        { "past the right and bottom", { 0, 0 }, Bounds(300, 150, 20, 20), { 120, 70 } },
        { "before the left and top", { 300, 200 }, Bounds(100, 50, 20, 20), { 100, 50 } },
        { "larger than the view", { 0, 0 }, Bounds(250, 120, 300, 200), { 250, 120 } },
        { "no further than the extent", { 0, 0 }, Bounds(500, 350, 300, 200), { 400, 300 } },
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Window().SetScrollOrigin(C.From);
        Form->ScrollInView(C.Rect);
        EXPECT_EQ(Form->ScrollOrigin(), C.Origin);
    }
}

TEST_F(Scrolling, AGraphicControlTheKeysFocusIsScrolledIntoSightWithItsFocusFrame)
{
    TBox* Near = new TBox(Form.get(), Bounds(10, 10, 20, 20));
    new TBox(Form.get(), Bounds(400, 300, 20, 20));
    Near->SetFocus();
    EXPECT_EQ(Form->ScrollOrigin(), (TPoint { 0, 0 }));
    Key(vkRight);
    // The box ends at 420,320, and its focus frame has to fit in the view as well. Going back, the
    // frame's top left sets the origin instead.
    EXPECT_EQ(Form->ScrollOrigin(), (TPoint { 420 + FocusFrameWidth - 200, 320 + FocusFrameWidth - 100 }));
    Key(vkLeft);
    EXPECT_EQ(Form->ScrollOrigin(), (TPoint { 10 - FocusFrameWidth, 10 - FocusFrameWidth }));
}

TEST_F(Scrolling, AWindowedControlTabReachesIsScrolledIntoSight)
{
    auto* Far = new TButton(Form.get());
    Far->SetBounds(450, 250, 75, 25);
    Far->SetParent(Form.get());
    Key(vkTab);
    ASSERT_TRUE(Far->Focused());
    // The button ends at 450 + 75 and 250 + 25. Unlike a graphic control, it gets no room for a
    // focus frame.
    EXPECT_EQ(Form->ScrollOrigin(), (TPoint { 525 - 200, 275 - 100 }));
}

} // namespace
