/*
 * Drives the main window with simulated key presses and checks which control ends up focused and
 * what the keys set off. Tests place the focus where they need a starting point, send keys with
 * Key() to whatever is focused at that moment, and read the outcome as a name from Focus().
 * Nozzles are drawn on the form and are not widgets, so their focus is asked of the form.
 */
#include "MainWindow.h"
#include "WindowHandle.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <string>
#include <utility>

namespace {

// The window driven by the keys alone, each to whatever has the focus.
class Keyboard : public MainWindow {
protected:
    // The target is looked up again for each press, so a series of keys follows the focus as it
    // moves. With nothing focused the form's own widget gets the key.
    void Key(Qt::Key K, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QWidget* To = QApplication::focusWidget() ? QApplication::focusWidget() : WidgetOf(Form);
        QTest::keyClick(To, K, Modifiers);
    }

    // What has the focus, by what a user sees.
    std::string Focus() const
    {
        QWidget* W = QApplication::focusWidget();
        if (!W)
            return "nothing";
        // Asked before the widgets are compared, because a focused nozzle has no widget to match.
        // The cast holds as long as nozzles are the only graphics that can take the focus.
        if (Form->GraphicsFocused())
            return Form->FocusedGraphic() ? "nozzle " + static_cast<TNozzle*>(Form->FocusedGraphic())->IdText() : "plan";
        for (TWinControl* C : std::initializer_list<TWinControl*> { Form->StartBtn, Form->StopBtn, Form->Memo1, Form->StaticText1 })
            if (WidgetOf(C) == W)
                return C->Name();
        return "other";
    }
};

} // namespace

TEST_F(Keyboard, TabGoesRoundTheWindowAndShiftTabTheOtherWay)
{
    const std::string Text = Form->Memo1->Lines().Text();
    // Five Tabs close the circle, so Start stands at both ends. The ten nozzles count as a single
    // stop between the text box and the footer.
    const std::vector<std::string> Round { "StartBtn", "StopBtn", "Memo1", "nozzle 1", "StaticText1", "StartBtn" };
    ASSERT_EQ(Focus(), Round[0]);
    for (size_t I = 1; I < Round.size(); ++I) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focus(), Round[I]) << "Tab " << I;
    }
    for (size_t I = Round.size() - 1; I > 0; --I) {
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(Focus(), Round[I - 1]) << "Shift+Tab from " << Round[I];
    }
    EXPECT_EQ(Form->Memo1->Lines().Text(), Text) << "Tab typed nothing into the text box";
}

TEST_F(Keyboard, CtrlTabLeavesTheTextBoxWhichTakesTabOnlyWhenItWantsTabs)
{
    WidgetOf(Form->Memo1)->setFocus();
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Focus(), "nozzle 1");
    WidgetOf(Form->Memo1)->setFocus();
    Key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Focus(), "StopBtn");

    Form->Memo1->SetWantTabs(true);
    WidgetOf(Form->Memo1)->setFocus();
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), "Memo1");
    EXPECT_NE(Form->Memo1->Lines().Text().find('\t'), std::string::npos) << "a tab was typed";
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Focus(), "nozzle 1") << "Ctrl+Tab leaves it all the same";
    // The text stays the user's to edit.
    WidgetOf(Form->Memo1)->setFocus();
    Key(Qt::Key_X);
    EXPECT_NE(Form->Memo1->Lines().Text().find('x'), std::string::npos);
}

TEST_F(Keyboard, EnterPressesTheFocusedButtonAsSpaceDoes)
{
    // Qt reports the main key and the keypad's as different keys. The second pass also shows that
    // Start works after a Stop has set the flag.
    for (Qt::Key Enter : { Qt::Key_Return, Qt::Key_Enter }) {
        SCOPED_TRACE(Enter);
        WidgetOf(Form->StartBtn)->setFocus();
        Key(Enter);
        EXPECT_TRUE(Form->CycleWaiting()) << "Start began a run";
        WaitOneCycle();
        WidgetOf(Form->StopBtn)->setFocus();
        Key(Enter);
        // Stop does not cut the wait short; the run ends when the waiting cycle is over.
        WaitOneCycle();
        EXPECT_FALSE(Form->CycleWaiting()) << "Stop ended it";
        EXPECT_EQ(Form->Tag(), 1);
    }
}

TEST_F(Keyboard, TheFooterTakesTheFocusAndOpensThePageOnEnterOrSpace)
{
    WidgetOf(Form->StaticText1)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), "StaticText1");
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter);
    Key(Qt::Key_Space);
    EXPECT_EQ(Opened, std::vector<std::string>(3, "https://www.jettora.example/"));
    Key(Qt::Key_A);
    EXPECT_EQ(Opened.size(), 3u) << "other keys open nothing";

    // The focus shows as a dotted frame round the text, in the text's colour.
    QImage Focused = WidgetOf(Form->StaticText1)->grab().toImage();
    WidgetOf(Form->StartBtn)->setFocus();
    QImage Unfocused = WidgetOf(Form->StaticText1)->grab().toImage();
    // Blue counts changed pixels that are pure blue in the focused picture; the mask drops the
    // alpha byte. Equal totals mean the frame has no other colour, and the lower limit of 100
    // keeps two identical pictures from passing with 0 and 0.
    int Blue = 0, Changed = 0;
    for (int Y = 0; Y < Focused.height(); ++Y)
        for (int X = 0; X < Focused.width(); ++X)
            if (Focused.pixel(X, Y) != Unfocused.pixel(X, Y)) {
                ++Changed;
                Blue += (Focused.pixel(X, Y) & 0xFFFFFFu) == 0x0000FFu;
            }
    EXPECT_GT(Changed, 100);
    EXPECT_EQ(Blue, Changed);
}

TEST_F(Keyboard, TheArrowsHomeAndEndGoFromNozzleToNozzleByNumberAndThePlanKeepsTheLast)
{
    Nozzle(1)->SetFocus();
    // No wrapping at either end: Up stays on 1 and Right stays on 10. The walk stops on 4, so that
    // coming back by Shift+Tab can be told from going to the first or last nozzle.
    const std::pair<Qt::Key, const char*> Steps[] = {
        { Qt::Key_Right, "nozzle 2" }, { Qt::Key_Down, "nozzle 3" }, { Qt::Key_Left, "nozzle 2" },
        { Qt::Key_Up, "nozzle 1" },    { Qt::Key_Up, "nozzle 1" },   { Qt::Key_End, "nozzle 10" },
        { Qt::Key_Right, "nozzle 10" }, { Qt::Key_Home, "nozzle 1" }, { Qt::Key_Right, "nozzle 2" },
        { Qt::Key_Right, "nozzle 3" }, { Qt::Key_Right, "nozzle 4" },
    };
    for (auto [K, Want] : Steps) {
        Key(K);
        EXPECT_EQ(Focus(), Want) << "after key " << K;
    }
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), "StaticText1");
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), "nozzle 4") << "back to the nozzle focused last";
    EXPECT_TRUE(Nozzle(4)->Focused());
    EXPECT_FALSE(Nozzle(1)->Focused());
}

TEST_F(Keyboard, ARingShowsTheFocusedNozzleOnlyWhileThePlanHasTheFocus)
{
    const QImage Before = Grab(*Form);
    Nozzle(1)->SetFocus();
    QImage Shot = Grab(*Form);
    // Round nozzle 1's square at 216,136: two pixels of black, one of white.
    for (auto [X, Y, Rgb] : { std::tuple { 215, 148, 0x000000u }, { 214, 148, 0x000000u }, { 213, 148, 0xFFFFFFu },
                              std::tuple { 240, 148, 0x000000u }, { 242, 148, 0xFFFFFFu }, { 228, 135, 0x000000u },
                              std::tuple { 228, 160, 0x000000u }, { 228, 162, 0xFFFFFFu } })
        EXPECT_EQ(PixelAt(Shot, X, Y), Rgb) << X << "," << Y;
    // The square starts at x 216: 215 and 214 are black, 213 is white, and 212 is the first pixel
    // that must be untouched.
    EXPECT_EQ(PixelAt(Shot, 212, 148), PixelAt(Before, 212, 148)) << "nothing past the ring";
    EXPECT_EQ(PixelAt(Shot, 228, 148), PixelAt(Before, 228, 148)) << "the nozzle itself unchanged";

    Key(Qt::Key_Right);
    Shot = Grab(*Form);
    EXPECT_EQ(PixelAt(Shot, 214, 148), PixelAt(Before, 214, 148)) << "the ring left nozzle 1";
    EXPECT_EQ(PixelAt(Shot, 423, 140), 0x000000u) << "and is round nozzle 2";
    WidgetOf(Form->StartBtn)->setFocus(Qt::TabFocusReason);
    // Before was taken with Start focused, so the focus has to return there for the whole picture
    // to match.
    EXPECT_EQ(Grab(*Form), Before) << "no ring once the plan has no focus";
}
