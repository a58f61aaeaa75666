/*
 * Drives forms and their controls together with the Qt widgets behind them. Painting is judged by
 * the pixels of a grabbed form, and repainting by the rectangles marked since they were last
 * taken, so a test takes the old marks before the change it looks at. Further tests send mouse
 * moves, Tab keys, typing and pastes to the widgets and compare what the layer's objects then
 * hold. Tests that need the focus or the window's frame first wait until the window is active or
 * exposed.
 */
#include "LayerProbe.h"
#include "WindowHandle.h"
#include "Pixels.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

constexpr TColor Tan = 5091790;

class Surface : public testing::Test {
protected:
    Surface()
    {
        Form.SetClientWidth(200);
        Form.SetClientHeight(120);
        Form.SetColor(clWhite);
    }

    // Each shape is 24 by 24 and gets its place, colour and kind before its parent, so it joins
    // the form finished. The form owns it, so a test need not free it.
    TShape* AddShape(int Left, int Top, TColor Color, TShapeType Kind = stEllipse)
    {
        auto* S = new TShape(&Form);
        S->SetBounds(Left, Top, 24, 24);
        S->Brush()->SetColor(Color);
        S->SetShape(Kind);
        S->SetParent(&Form);
        return S;
    }

    TForm Form { nullptr };
};

// One marked rectangle must hold the whole of R; two that cover it only between them do not count.
// A mark larger than R passes, so the layer may join neighbouring areas into one.
bool Covers(const std::vector<TRect>& Marked, const TRect& R)
{
    for (const auto& M : Marked)
        if (M.Left <= R.Left && M.Top <= R.Top && M.Right >= R.Right && M.Bottom >= R.Bottom)
            return true;
    return false;
}

} // namespace

TEST_F(Surface, EllipseCoversExactlyItsBoxWithAOnePixelOutline)
{
    // The box starts at 10,20 and is 24 wide and high, so it spans columns 10 to 33 and rows 20 to
    // 43. Column 22 and row 32 are its middle, and 9, 34, 19 and 44 are the first pixels outside.
    AddShape(10, 20, Tan);
    QImage Shot = Grab(Form);
    // Outline on the edge columns and rows at the middle, fill inside,
    // background at the corners and just outside the box.
    EXPECT_EQ(Hex(PixelAt(Shot, 10, 32)), Hex(0x000000));
    EXPECT_EQ(Hex(PixelAt(Shot, 33, 32)), Hex(0x000000));
    EXPECT_EQ(Hex(PixelAt(Shot, 22, 20)), Hex(0x000000));
    EXPECT_EQ(Hex(PixelAt(Shot, 22, 43)), Hex(0x000000));
    EXPECT_EQ(Hex(PixelAt(Shot, 11, 32)), Hex(Rgb(Tan)));
    EXPECT_EQ(Hex(PixelAt(Shot, 22, 32)), Hex(Rgb(Tan)));
    for (auto [X, Y] : { std::pair { 10, 20 }, { 33, 20 }, { 10, 43 }, { 33, 43 }, { 9, 32 }, { 34, 32 }, { 22, 19 }, { 22, 44 } })
        EXPECT_EQ(Hex(PixelAt(Shot, X, Y)), Hex(0xFFFFFF)) << X << "," << Y;
}

TEST_F(Surface, LaterGraphicControlPaintsAboveEarlierAndWindowedAboveAll)
{
    // Blue spans columns 10 to 33, red 20 to 43 and the button 30 to 69. So column 15 is blue
    // alone, 25 lies in both shapes, and 35 lies in red and the button.
    AddShape(10, 10, clBlue, stRectangle);
    AddShape(20, 10, clRed, stRectangle);
    auto* Button = new TButton(&Form);
    Button->SetBounds(30, 10, 40, 24);
    Button->SetParent(&Form);
    WidgetOf(Form)->show();

    QImage Shot = Grab(Form);
    EXPECT_EQ(Hex(PixelAt(Shot, 15, 20)), Hex(Rgb(clBlue)));
    EXPECT_EQ(Hex(PixelAt(Shot, 25, 20)), Hex(Rgb(clRed)));
    // Only the absence of red is checked, since the button's own colours depend on the Qt style in
    // use.
    EXPECT_NE(Hex(PixelAt(Shot, 35, 20)), Hex(Rgb(clRed)));
    // Hit testing must agree with the painting: the control that joined later is found where the
    // two overlap, and a point no graphic control holds gives null.
    EXPECT_EQ(Form.GraphicControlAt({ 25, 20 }), Form.Controls(1));
    EXPECT_EQ(Form.GraphicControlAt({ 15, 20 }), Form.Controls(0));
    EXPECT_EQ(Form.GraphicControlAt({ 100, 100 }), nullptr);
}

TEST_F(Surface, PressFindsTopmostVisibleEnabledGraphicControl)
{
    auto* Lower = AddShape(10, 10, clBlue);
    auto* Upper = AddShape(20, 10, clRed);
    // The point lies 11 pixels across and 11 down from the middle of Upper's box, about 15.6 away
    // and so outside its circle of radius 12, yet it counts as a hit.
    EXPECT_EQ(Form.GraphicControlAt({ 21, 11 }), Upper) << "corners of the box count";
    Upper->SetEnabled(false);
    EXPECT_EQ(Form.GraphicControlAt({ 25, 20 }), Lower);
    // Enabled again before it is hidden, so that the last check depends on visibility alone.
    Upper->SetEnabled(true);
    Upper->SetVisible(false);
    EXPECT_EQ(Form.GraphicControlAt({ 25, 20 }), Lower);
}

TEST_F(Surface, RepaintMarksOnlyWhatChanged)
{
    auto* S = AddShape(10, 10, Tan);
    // Adding the shape may leave marks of its own; they are taken here so that the next call
    // reports only what follows.
    TLayerProbe::TakeInvalidated(Form);

    S->Brush()->SetColor(Tan);
    S->SetLeft(10);
    S->SetShape(stEllipse);
    EXPECT_TRUE(TLayerProbe::TakeInvalidated(Form).empty()) << "a value set to what it is marks nothing";

    S->Brush()->SetColor(clBlue);
    // Compared exactly, unlike the move below: a new colour marks one rectangle, the shape's own
    // box, and nothing beyond it.
    EXPECT_EQ(TLayerProbe::TakeInvalidated(Form), std::vector<TRect> { Bounds(10, 10, 24, 24) });

    S->Pen()->SetColor(clRed);
    EXPECT_EQ(TLayerProbe::TakeInvalidated(Form), std::vector<TRect> { Bounds(10, 10, 24, 24) });

    // A move has to mark both places, or the old picture would stay on the form. Covers is used
    // because one joined rectangle is as good as two.
    S->SetLeft(50);
    auto Marked = TLayerProbe::TakeInvalidated(Form);
    EXPECT_TRUE(Covers(Marked, Bounds(10, 10, 24, 24))) << "the old place";
    EXPECT_TRUE(Covers(Marked, Bounds(50, 10, 24, 24))) << "the new place";

    // The tag is not painted, so changing it must mark nothing.
    S->SetTag(7);
    EXPECT_TRUE(TLayerProbe::TakeInvalidated(Form).empty());
}

TEST(GraphicsObject, AnnouncesANewValueOnceAndTheSameValueNever)
{
    struct TCount : TObject {
        int Calls = 0;
        void Changed(TObject*) { ++Calls; }
    };
    TFont Font;
    TPen Pen;
    TBrush Brush;
    struct TCase {
        const char* Name;
        TGraphicsObject* Object;
        std::function<void()> SetNew;
    };
    // Each value has to differ from the one the object starts with, or the first call would
    // announce nothing and the count would be 0.
    const TCase Cases[] = {
        { "font name", &Font, [&] { Font.SetName("Courier"); } },
        { "font height", &Font, [&] { Font.SetHeight(-20); } },
        { "font style", &Font, [&] { Font.SetStyle(fsBold); } },
        { "font colour", &Font, [&] { Font.SetColor(clRed); } },
        { "pen colour", &Pen, [&] { Pen.SetColor(clRed); } },
        { "pen width", &Pen, [&] { Pen.SetWidth(3); } },
        { "pen style", &Pen, [&] { Pen.SetStyle(psClear); } },
        { "brush colour", &Brush, [&] { Brush.SetColor(clRed); } },
        { "brush style", &Brush, [&] { Brush.SetStyle(bsClear); } },
    };
    for (const auto& C : Cases) {
        TCount Count;
        // Font, Pen and Brush outlive each pass's Count, so the handler is bound to the new one
        // before anything is set; otherwise the event would call a Count already destroyed.
        C.Object->OnChange = TNotifyEvent(&Count, &TCount::Changed);
        C.SetNew();
        // The second call sets the value just set and must stay silent, which leaves the count at
        // 1.
        C.SetNew();
        EXPECT_EQ(Count.Calls, 1) << C.Name;
    }
}

TEST_F(Surface, MouseMoveReachesTheControlUnderItWithKeysAndButtonsHeld)
{
    struct TMove : TObject {
        TObject* Sender = nullptr;
        TShiftState Shift = 0;
        TPoint At;
        void Moved(TObject* S, TShiftState Sh, int X, int Y) { Sender = S, Shift = Sh, At = { X, Y }; }
    } Seen;
    // The shape and the form share one handler, so Sender tells which of them got the move.
    // Positions are local to the receiver: 15,25 on the form is 5,5 in the shape at 10,20, while
    // the form reports 100,90 unchanged.
    auto* S = AddShape(10, 20, Tan);
    S->OnMouseMove = TMouseMoveEvent(&Seen, &TMove::Moved);
    Form.OnMouseMove = TMouseMoveEvent(&Seen, &TMove::Moved);
    struct TCase {
        QPoint At;
        Qt::MouseButtons Buttons;
        Qt::KeyboardModifiers Keys;
        TObject* Sender;
        TShiftState Shift;
        TPoint Local;
    } Cases[] = {
        { { 15, 25 }, Qt::LeftButton, Qt::ShiftModifier, S, ssLeft | ssShift, { 5, 5 } },
        { { 15, 25 }, Qt::RightButton | Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, S,
            ssRight | ssMiddle | ssCtrl | ssAlt, { 5, 5 } },
        { { 100, 90 }, Qt::NoButton, Qt::NoModifier, &Form, 0, { 100, 90 } },
    };
    for (const auto& C : Cases) {
        // Built by hand to fix the held buttons and keys exactly. A move has no button that caused
        // it, hence NoButton, with those held passed separately.
        QMouseEvent Move(QEvent::MouseMove, QPointF(C.At), QPointF(ClientWidgetOf(Form)->mapToGlobal(C.At)),
            Qt::NoButton, C.Buttons, C.Keys);
        QApplication::sendEvent(ClientWidgetOf(Form), &Move);
        EXPECT_EQ(Seen.Sender, C.Sender) << C.At.x();
        EXPECT_EQ(Seen.Shift, C.Shift) << C.At.x();
        EXPECT_EQ(Seen.At, C.Local) << C.At.x();
    }
}

TEST_F(Surface, MovedShapeLeavesBackgroundBehind)
{
    auto* S = AddShape(10, 10, clBlue, stRectangle);
    S->SetLeft(100);
    QImage Shot = Grab(Form);
    EXPECT_EQ(Hex(PixelAt(Shot, 20, 20)), Hex(0xFFFFFF));
    EXPECT_EQ(Hex(PixelAt(Shot, 110, 20)), Hex(Rgb(clBlue)));
}

TEST_F(Surface, FreedControlLeavesItsParentAndRepaintsItsPlace)
{
    auto* S = AddShape(10, 10, clBlue, stRectangle);
    TLayerProbe::TakeInvalidated(Form);
    // The form owns the shape as well as showing it, so the shape must take itself off both lists,
    // or the form would later reach a freed control.
    delete S;
    EXPECT_EQ(Form.ControlCount(), 0);
    EXPECT_TRUE(Covers(TLayerProbe::TakeInvalidated(Form), Bounds(10, 10, 24, 24)));
    EXPECT_EQ(Hex(PixelAt(Grab(Form), 20, 20)), Hex(0xFFFFFF));
}

TEST(Label, AutoSizeFollowsTheCaptionAndKeepsTheLeftEdge)
{
    TForm Form(nullptr);
    auto* L = new TLabel(&Form);
    L->SetParent(&Form);
    L->SetBounds(664, 568, 86, 13);
    L->SetCaption("Avg. Nbr On: 0.00");
    EXPECT_EQ(L->Left(), 664);
    EXPECT_EQ(L->Height(), 13);
    // The old width of 86 gives way to the measured one. Asking the label's own canvas ties the
    // check to the font the label really uses.
    EXPECT_EQ(L->Width(), L->Canvas()->TextWidth("Avg. Nbr On: 0.00"));
    int Short = L->Width();

    TLayerProbe::TakeInvalidated(Form);
    // This text has one more dot and one more digit than the last, so the label must grow, to the
    // right only.
    L->SetCaption("Avg. Nbr. On: 10.00");
    EXPECT_GT(L->Width(), Short);
    EXPECT_EQ(L->Left(), 664);
    EXPECT_FALSE(TLayerProbe::TakeInvalidated(Form).empty());

    L->SetCaption("Avg. Nbr. On: 10.00");
    EXPECT_TRUE(TLayerProbe::TakeInvalidated(Form).empty()) << "the same caption marks nothing";
}

TEST(Label, TakesItsParentsFontUntilItHasOneOfItsOwn)
{
    TForm Form(nullptr);
    auto* L = new TLabel(&Form);
    L->SetParent(&Form);
    // Set after the label has joined, so the label must follow later changes to the form's font,
    // not just the font it found on joining.
    Form.Font()->SetHeight(-20);
    EXPECT_EQ(L->Font()->Height(), -20);
    L->SetParentFont(false);
    L->Font()->SetHeight(-9);
    // With ParentFont off, this change must stop at the form and leave the label's -9 alone.
    Form.Font()->SetHeight(-11);
    EXPECT_EQ(L->Font()->Height(), -9);
}

TEST(Fonts, WindowFontSubstituteIsThirteenPixelsHigh)
{
    TCanvas Canvas;
    Canvas.Font()->SetName("MS Sans Serif");
    Canvas.Font()->SetHeight(-11);
    // These sizes belong to the font that stands in for the named one; another substitute could
    // change them and so the width of every label that fits itself to its text.
    EXPECT_EQ(Canvas.TextHeight("10"), 13);
    EXPECT_EQ(Canvas.TextWidth("10"), 14);
}

TEST(FormCanvas, FollowsTheFormsFont)
{
    TForm Form(nullptr);
    Form.Font()->SetHeight(-13);
    Form.Font()->SetStyle(fsBold);
    EXPECT_EQ(Form.Canvas()->Font()->Height(), -13);
    EXPECT_EQ(Form.Canvas()->Font()->Style(), TFontStyles(fsBold));
}

TEST(StaticText, AlignedToTheBottomSpansTheClientWidth)
{
    TForm Form(nullptr);
    Form.SetClientWidth(400);
    Form.SetClientHeight(300);
    auto* Footer = new TStaticText(&Form);
    Footer->SetBounds(0, 10, 50, 20);
    Footer->SetParent(&Form);
    Footer->SetAlign(alBottom);
    // The height of 20 is kept, while the left edge, top and width give way to the alignment: 300
    // - 20 puts the top at 280, across all 400 pixels.
    EXPECT_EQ(Footer->BoundsRect(), Bounds(0, 280, 400, 20));

    Form.Show();
    Form.SetClientWidth(600);
    Form.SetClientHeight(500);
    // Lets Qt deliver resize events still waiting before the footer's new place is read: 500 - 20
    // = 480.
    QApplication::processEvents();
    EXPECT_EQ(Footer->BoundsRect(), Bounds(0, 480, 600, 20));
}

// The order is the layer's: Tab goes over the windowed controls and the
// graphic controls' one stop as TabOrder and GraphicsTabOrder place them,
// those without a place last in the order they joined, past what does not
// take the focus by Tab; the window opens on the first that does.
TEST(TabOrder, TabGoesWhereTheLayerPlacesEachStopAndTheWindowOpensOnTheFirst)
{
    TForm Form(nullptr);
    Form.SetClientWidth(400);
    Form.SetClientHeight(100);
    int Left = 0;
    // Buttons stand side by side, 60 pixels apart. A negative Order leaves the tab order unset,
    // which makes a control without a place.
    auto Button = [&](int Order, bool TabStop) {
        auto* B = new TButton(&Form);
        B->SetBounds(Left += 60, 10, 50, 25);
        B->SetParent(&Form);
        if (Order >= 0)
            B->SetTabOrder(Order);
        B->SetTabStop(TabStop);
        return B;
    };
    // Created first but given no place, so it must come after all the placed stops.
    TButton* Unplaced = Button(-1, true);
    TButton* Off = Button(0, false);
    TButton* Disabled = Button(0, true);
    Disabled->SetEnabled(false);
    TButton* First = Button(1, true);
    TButton* AfterStop = Button(2, true);
    auto* Shape = new TShape(&Form);
    Shape->SetBounds(10, 50, 24, 24);
    Shape->SetParent(&Form);
    Shape->SetTabStop(true);
    // The shape shares place 2 with AfterStop and is expected before it, though AfterStop joined
    // the form earlier.
    Form.SetGraphicsTabOrder(2);

    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
    EXPECT_TRUE(First->Focused()) << "the first place that takes the focus by Tab";
    EXPECT_FALSE(Off->TabStop());

    // Starting from First, four Tabs go to the shape, AfterStop and Unplaced, then round to First
    // again. Off and Disabled, both at place 0, are passed by.
    const std::vector<std::function<bool()>> Round = {
        [&] { return Shape->Focused(); },
        [&] { return AfterStop->Focused(); },
        [&] { return Unplaced->Focused(); },
        [&] { return First->Focused(); },
    };
    for (size_t I = 0; I < Round.size(); ++I) {
        // The key goes to whichever widget has the focus by now, so each Tab carries on from where
        // the last one led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(Round[I]()) << "Tab " << I + 1;
        EXPECT_FALSE(Off->Focused() || Disabled->Focused()) << "Tab " << I + 1;
    }

    Unplaced->SetFocus();
    EXPECT_TRUE(Unplaced->Focused());
    EXPECT_FALSE(First->Focused());
    // From Unplaced, the last stop, Tab would wrap round to First; with First no longer a stop it
    // must go on to the shape.
    First->SetTabStop(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Shape->Focused()) << "a control no longer a stop is passed by";
}

// Captions and lines are the objects' own, told to their windows; what the
// user types into the text box comes back into its lines.
TEST(StdCtrls, WhatTheControlsKeepIsWhatTheirWindowsShow)
{
    TForm Form(nullptr);
    auto* Button = new TButton(&Form);
    Button->SetParent(&Form);
    auto* Footer = new TStaticText(&Form);
    Footer->SetParent(&Form);
    auto* Memo = new TMemo(&Form);
    Memo->SetParent(&Form);
    EXPECT_EQ(Memo->Lines().Count(), 0) << "a new text box holds no line";

    Form.SetCaption("Window");
    Button->SetCaption("Go");
    Footer->SetCaption("footer");
    TStrings Lines;
    Lines.Add("one");
    Lines.Add("two");
    Memo->SetLines(Lines);
    EXPECT_EQ(WidgetOf(Form)->windowTitle(), "Window");
    // These casts are unchecked and rely on the Qt class the layer uses for each control, so they
    // must change along with it.
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(Button))->text(), "Go");
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(Footer))->text(), "footer");
    EXPECT_EQ(static_cast<QPlainTextEdit*>(WidgetOf(Memo))->toPlainText(), "one\ntwo");
    EXPECT_EQ(Memo->Lines().Lines(), Lines.Lines());

    auto* Edit = static_cast<QPlainTextEdit*>(WidgetOf(Memo));
    // At the end of the text the "!" joins "two", and Return then opens a third line.
    Edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(Edit, "!");
    QTest::keyClick(Edit, Qt::Key_Return);
    QTest::keyClicks(Edit, "three");
    EXPECT_EQ(Memo->Lines().Lines(), (std::vector<std::string> { "one", "two!", "three" }));
}

// Given its outer size alone, a window keeps inside it the frame the
// platform draws round it, whatever that frame is.
TEST(FormSize, AnOuterSizeAloneLeavesThePlatformsFrameOutOfTheClientArea)
{
    TForm Form(nullptr);
    Form.SetBounds(20, 30, 300, 200);
    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(Form)));
    const QWidget* Window = WidgetOf(Form);
    // The frame is what the outer size has beyond the inner one. If it were 2 wide and 30 high,
    // the client area would have to be 298 by 170; with no frame it keeps the full 300 by 200.
    const QSize Frame = Window->frameGeometry().size() - Window->size();
    EXPECT_EQ(Form.ClientWidth(), 300 - Frame.width());
    EXPECT_EQ(Form.ClientHeight(), 200 - Frame.height());
}

// Pasting from an empty clipboard leaves the text as it was, whichever way
// the paste is asked for, also when the clipboard was emptied after the menu
// was opened; with text there, each way pastes it. X11 and Wayland hand an
// empty clipboard over as data of no format, which Qt 6.4 cannot insert.
TEST(StdCtrls, APasteFromAnEmptyClipboardLeavesTheTextAsItWas)
{
    TForm Form(nullptr);
    auto* Memo = new TMemo(&Form);
    Memo->SetParent(&Form);
    auto* Edit = static_cast<QPlainTextEdit*>(WidgetOf(Memo));
    using TPaste = std::function<void()>;
    // Each way works in two steps, so that the clipboard can be changed between opening the menu
    // and choosing from it.
    const struct {
        const char* Way;
        // Readies the paste while the clipboard holds text; what it returns pastes.
        std::function<TPaste()> Ready;
    } Ways[] {
        { "Ctrl+V", [Edit] { return TPaste([Edit] { QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier); }); } },
        { "Shift+Insert", [Edit] { return TPaste([Edit] { QTest::keyClick(Edit, Qt::Key_Insert, Qt::ShiftModifier); }); } },
        { "the context menu", [Edit] {
             // The caller owns the menu Qt creates here. The returned function shares that
             // ownership, which keeps the menu and its actions alive until the paste has run;
             // std::function needs a copyable capture, so a unique_ptr would not do.
             std::shared_ptr<QMenu> Menu(Edit->createStandardContextMenu());
             return TPaste([Menu] {
                 // The action is found by its object name, as its visible text may be translated.
                 for (QAction* Action : Menu->actions())
                     if (Action->objectName() == QLatin1String("edit-paste"))
                         Action->trigger();
             });
         } },
    };
    const struct {
        const char* Clipboard;
        // Runs after Ready and before the paste. The "text" case does nothing, so " pasted" is
        // still there and "kept" becomes "kept pasted".
        std::function<void()> Fill;
        std::string Expected;
    } Clipboards[] {
        { "cleared", [] { QApplication::clipboard()->clear(); }, "kept" },
        { "data of no format", [] { QApplication::clipboard()->setMimeData(new QMimeData); }, "kept" },
        { "text", [] {}, "kept pasted" },
    };
    for (const auto& Clipboard : Clipboards)
        for (const auto& Way : Ways) {
            Edit->setPlainText("kept");
            // Setting the text puts the cursor at its start, where a paste would land before
            // "kept".
            Edit->moveCursor(QTextCursor::End);
            // Filled again on each pass, since the pass before may have emptied it.
            QApplication::clipboard()->setText(" pasted");
            const TPaste Paste = Way.Ready();
            Clipboard.Fill();
            Paste();
            EXPECT_EQ(Edit->toPlainText().toStdString(), Clipboard.Expected) << Way.Way << ", " << Clipboard.Clipboard;
            // The memo's own lines must agree with the widget, so a paste has to come back to them
            // just as typing does.
            EXPECT_EQ(Memo->Lines().Lines(), std::vector<std::string> { Clipboard.Expected })
                << Way.Way << ", " << Clipboard.Clipboard;
        }
}
