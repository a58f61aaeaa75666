/*
 * Drives the main window's nozzle drags with simulated mouse and key input and checks where
 * nozzles land, which control is asked to take them, what the cursor shows and how a drag ends.
 * The mouse fixture keeps the last point and the held button, from which its press, move and
 * release reports are built; fixtures derived from it shift, shrink or scroll the window, or carry
 * nozzles by keys. Drag state is read from the one shared drag manager, so a drag still running
 * must be cancelled before the next test. Where the order of handler calls matters, a recorder
 * stands between the controls and the form.
 */
#include "MainWindow.h"
#include "WindowHandle.h"

#include "platform/DragDrop.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWindow>
#include <functional>
#include <string>
#include <utility>

namespace {

// The fill the pixel checks expect of a nozzle that is off and has not been recoloured. It is a
// TColor, so it goes through Rgb before it is compared with a pixel.
constexpr TColor Tan = 5091790;

// A nozzle by its ID, anything else by its name in the layout.
std::string NameOf(TObject* Object)
{
    // A null target is a normal answer, for a point outside the window or a cancelled drag.
    // Without this check both casts would give null and it would read "?", the word for an object
    // of an unexpected type.
    if (!Object)
        return "nothing";
    // The nozzle cast comes before the component cast, so a nozzle is named by its ID even where
    // it would pass as a component too. Test expectations such as "nozzle 2" rest on this order.
    if (auto* N = dynamic_cast<TNozzle*>(Object))
        return "nozzle " + N->IdText();
    if (auto* C = dynamic_cast<TComponent*>(Object))
        return C->Name();
    return "?";
}

const char* StateName(TDragState State)
{
    switch (State) {
    case dsDragEnter: return "enter";
    case dsDragLeave: return "leave";
    case dsDragMove: return "move";
    }
    return "?";
}

// The leading space lets the result be appended straight to a word: "drop" + At(252, 392) reads
// "drop 252,392". The searches for " drop " with a space on both sides rely on it.
std::string At(int X, int Y)
{
    return " " + std::to_string(X) + "," + std::to_string(Y);
}

// Writes down every drag and mouse-move call the window's controls get, in
// order, and passes the drag calls on to the window's own handlers, so the
// drags still move the nozzles.
struct TRecorder {
    TForm1* Form;
    std::vector<std::string> Calls;

    // Logged before the call is passed on, so whatever the form's handler sets off in turn is
    // listed after the call that caused it. The drag and drop handlers below keep the same order.
    void StartDrag(TObject* Sender, TDragObject*& DragObject)
    {
        Calls.push_back("start " + NameOf(Sender));
        Form->NozzleStartDrag(Sender, DragObject);
    }
    // Accept goes by reference to the form's handler and is left alone here, so the form's own
    // answer is what decides the cursor and the drop while the recorder is attached.
    void DragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)
    {
        Calls.push_back(NameOf(Sender) + " " + StateName(State) + At(X, Y) + " from " + NameOf(Source));
        Form->NozzleDragOver(Sender, Source, X, Y, State, Accept);
    }
    void DragDrop(TObject* Sender, TObject* Source, int X, int Y)
    {
        Calls.push_back(NameOf(Sender) + " drop" + At(X, Y) + " from " + NameOf(Source));
        Form->NozzleDragDrop(Sender, Source, X, Y);
    }
    // Mouse moves end here: unlike the drag calls they are logged without being passed on to the
    // form.
    void MouseMove(TObject* Sender, TShiftState, int X, int Y)
    {
        Calls.push_back(NameOf(Sender) + " mouse move" + At(X, Y));
    }

    // The calls other than the mouse moves.
    std::vector<std::string> DragCalls() const
    {
        // Picks the calls by their text, so the words searched for must stay the same as those
        // MouseMove writes. The order of the remaining calls is kept.
        std::vector<std::string> Result;
        for (const auto& Call : Calls)
            if (Call.find("mouse move") == std::string::npos)
                Result.push_back(Call);
        return Result;
    }

    // Replaces the handlers of the form, the picture and the nozzles with ones bound to this very
    // object, so a copy of the recorder made afterwards would hear nothing. Controls not named
    // here, such as the text box or the label, leave no entry even when the drag passes over them.
    void Attach()
    {
        Form->OnMouseMove = TMouseMoveEvent(this, &TRecorder::MouseMove);
        Form->Image1->OnDragOver = TDragOverEvent(this, &TRecorder::DragOver);
        Form->Image1->OnDragDrop = TDragDropEvent(this, &TRecorder::DragDrop);
        // The table is indexed by nozzle ID, and the IDs run from 1 to 10; entry 0 is not a nozzle
        // to attach to.
        for (int Id = 1; Id <= 10; ++Id) {
            TNozzle* N = Form->NozzleTable()[Id];
            N->OnStartDrag = TStartDragEvent(this, &TRecorder::StartDrag);
            N->OnDragOver = TDragOverEvent(this, &TRecorder::DragOver);
            N->OnDragDrop = TDragDropEvent(this, &TRecorder::DragDrop);
            N->OnMouseMove = TMouseMoveEvent(this, &TRecorder::MouseMove);
        }
    }
};

} // namespace

// The main window under a mouse driven as the desktop drives it. The pointer
// is put in place before a press, because the window reads where it is; the
// button and movement reports then come through the window system to the
// program's window, which holds the pointer while a button is down and so
// hears of it outside its client area too.
class Drag : public MainWindow {
protected:
    // The order matters. A button still held after a failed assertion is released first, while the
    // form's window is there to receive the report. The cancel then ends a drag the release did
    // not, such as one from the keyboard, because the manager outlives the test. The base class's
    // teardown comes last.
    void TearDown() override
    {
        if (Held != Qt::NoButton)
            Release();
        TDragManager::Instance().CancelDrag();
        MainWindow::TearDown();
    }

    QWindow* Window() const { return WidgetOf(Form)->windowHandle(); }
    QPoint Global(TPoint Client) const { return WidgetOf(Form)->mapToGlobal(QPoint(Client.X, Client.Y)); }
    TDragManager& Manager() const { return TDragManager::Instance(); }
    // Nozzles are 24 pixels square, so 12 from the left and top is the middle. A nozzle grabbed
    // here and dropped at X,Y lands with its corner at X - 12, Y - 12.
    TPoint Centre(int Id) const { return { Nozzle(Id)->Left() + 12, Nozzle(Id)->Top() + 12 }; }

    // Puts the pointer on the client point. Over the window the platform
    // reports that move itself, and a move to where the last report was is
    // not reported again, so MoveTo's report and this one make one move.
    void PointTo(TPoint Client)
    {
        // The events are processed at once, so that a move the platform reports for the new
        // position is dealt with before the next step of the test and not in the middle of it.
        QCursor::setPos(Global(Client));
        QCoreApplication::processEvents();
    }

    // Builds the report from Last and Held, so callers set both first: Held is the button state
    // after the change, Button the one that changed, or none for a move. The timestamp goes up by
    // one with each report, which keeps them in order and lets Release decide how far apart two
    // presses seem.
    void Send(QEvent::Type Type, Qt::MouseButton Button)
    {
        QPointF Local(Last.X, Last.Y);
        qt_handleMouseEvent(Window(), Local, Window()->mapToGlobal(Local), Held, Button, Type, Qt::NoModifier,
            ++QTest::lastMouseTimestamp);
        QCoreApplication::processEvents();
    }

    // The pointer is placed while Held is still empty, so the move there belongs to no drag. Held
    // is set just before the report, since the state sent with a press includes the button
    // pressed.
    void Press(TPoint Client, Qt::MouseButton Button = Qt::LeftButton)
    {
        Last = Client;
        PointTo(Client);
        Held = Button;
        Send(QEvent::MouseButtonPress, Button);
    }
    // The reverse of Press: the report goes first and the pointer follows. The drag thus hears of
    // points outside the window too, where placing the pointer alone may bring no report.
    void MoveTo(TPoint Client)
    {
        Last = Client;
        Send(QEvent::MouseMove, Qt::NoButton);
        PointTo(Client);
    }
    // Releases where the pointer is; a press that follows within
    // NextPressAfter milliseconds makes a double-click.
    void Release(int NextPressAfter = 1000)
    {
        // Clears Held before sending, because the state in a release report no longer contains the
        // button, while the button itself is still needed as the one that changed.
        Qt::MouseButton Button = std::exchange(Held, Qt::NoButton);
        Send(QEvent::MouseButtonRelease, Button);
        // Moves the clock of the reports on, without waiting. The default of 1000 puts the next
        // press beyond the double-click interval, so tests that press the same nozzle repeatedly
        // get single presses; 50 puts it within.
        QTest::lastMouseTimestamp += NextPressAfter;
    }
    // Presses at the first point, moves through the others and releases at
    // the last.
    void DragAlong(std::initializer_list<TPoint> Path)
    {
        // Path needs at least one point. With just one the loop does not run and the result is a
        // click in place.
        Press(*Path.begin());
        for (auto P = Path.begin() + 1; P != Path.end(); ++P)
            MoveTo(*P);
        Release();
    }
    // Sent to the window and not to a chosen widget, so the key takes the way a real one takes
    // while the mouse button is down. Esc pressed this way ends a mouse drag, after which the test
    // still has to call Release.
    void PressKey(Qt::Key Key)
    {
        QTest::keyPress(Window(), Key);
        QTest::keyRelease(Window(), Key);
    }

    // The cursor the program shows over everything, by what it means.
    static std::string Cursor()
    {
        // Reads the top of Qt's stack of override cursors. A null result means that nothing
        // overrides the controls' own cursors, which is what the tests expect when no drag by
        // mouse is running.
        const QCursor* C = QApplication::overrideCursor();
        if (!C)
            return "none";
        switch (C->shape()) {
        case Qt::DragMoveCursor: return "drag";
        case Qt::ForbiddenCursor: return "no drop";
        case Qt::PointingHandCursor: return "hand";
        default: return "other " + std::to_string(C->shape());
        }
    }

    // Grabs the whole form anew for each pixel. A test that compares several pixels of one moment
    // takes a single Grab and reads them with PixelAt.
    std::uint32_t PixelOnScreen(TPoint Client) { return PixelAt(Grab(*Form), Client.X, Client.Y); }

    // The client point of the latest report. Release has no point of its own and reports from
    // here.
    TPoint Last;
    // The button down at present, or none. TearDown goes by it to see whether a release is still
    // owed.
    Qt::MouseButton Held = Qt::NoButton;
};

// The nozzle lies under the pointer it was grabbed by, so it is itself the first target and takes
// the drop. A drop in place then puts it at the drop point less the grab offset of 12,12, which is
// where it was.
TEST_F(Drag, APressStartsTheDragAtOnceAndAReleaseInPlaceLeavesTheNozzle)
{
    TRect Before = Nozzle(1)->BoundsRect();
    Press(Centre(1));
    EXPECT_TRUE(Manager().Dragging()) << "no movement is needed";
    EXPECT_EQ(Manager().DragControl(), Nozzle(1));
    EXPECT_TRUE(Nozzle(1)->Dragging());
    EXPECT_EQ(Manager().DragTarget(), Nozzle(1));
    EXPECT_EQ(Cursor(), "drag");
    Release();
    EXPECT_FALSE(Manager().Dragging());
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Before);
    EXPECT_EQ(Cursor(), "none");
}

TEST_F(Drag, PressesThatHitNoNozzleStartNothing)
{
    struct TCase {
        const char* Where;
        TPoint Point;
    };
    // Nozzle 1 covers 216 to 239 across and 136 to 159 down, so 215 and 160 are the nearest column
    // and row that miss it. The other points lie well away from the nozzles.
    const TCase Cases[] = {
        { "bare picture", { 100, 100 } },
        { "bare window", { 20, 300 } },
        { "label", { 670, 574 } },
        { "just left of nozzle 1", { 215, 148 } },
        { "just below nozzle 1", { 228, 160 } },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Where);
        Press(C.Point);
        EXPECT_FALSE(Manager().Dragging());
        EXPECT_EQ(Cursor(), "none");
        // Had the press picked up a nozzle, this move and the release would carry it off; the
        // bounds check at the end of the test would show that for nozzle 1.
        MoveTo({ C.Point.X + 30, C.Point.Y + 30 });
        Release();
    }
    SCOPED_TRACE("right button on nozzle 1");
    Press(Centre(1), Qt::RightButton);
    EXPECT_FALSE(Manager().Dragging());
    MoveTo({ 100, 100 });
    Release();
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(216, 136, 24, 24));
}

TEST_F(Drag, HiddenAndDisabledNozzlesAreNeitherPressedNorAsked)
{
    DragAlong({ Centre(1), Centre(2) }); // nozzle 1 now lies under nozzle 2
    ASSERT_EQ(Nozzle(1)->BoundsRect(), Nozzle(2)->BoundsRect());
    struct TCase {
        const char* What;
        bool Visible1, Visible2, Enabled2;
        const char* Pressed;
        const char* Asked;
    };
    // With both nozzles on the same square the higher ID is hit first. Hiding or disabling it lets
    // the lower one through, and with both hidden a press finds nothing to drag, while a nozzle
    // carried there finds the picture beneath.
    const TCase Cases[] = {
        { "both shown", true, true, true, "nozzle 2", "nozzle 2" },
        { "the upper hidden", true, false, true, "nozzle 1", "nozzle 1" },
        { "the upper disabled", true, true, false, "nozzle 1", "nozzle 1" },
        { "both hidden", false, false, true, "nothing", "Image1" },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        Nozzle(1)->SetVisible(C.Visible1);
        Nozzle(2)->SetVisible(C.Visible2);
        Nozzle(2)->SetEnabled(C.Enabled2);
        Press(Centre(2));
        EXPECT_EQ(NameOf(Manager().DragControl()), C.Pressed);
        // Esc before the release, so no drop takes place and the two nozzles still cover each
        // other in the next case.
        PressKey(Qt::Key_Escape);
        Release();
        // Nozzle 3 serves as the probe: carried over the pair, it shows which control is asked as
        // a target, by the same rules of visible and enabled as the press.
        Press(Centre(3));
        MoveTo(Centre(2));
        EXPECT_EQ(NameOf(Manager().DragTarget()), C.Asked);
        PressKey(Qt::Key_Escape);
        Release();
    }
}

TEST_F(Drag, TheNozzlesSquareCornersCountAsTheNozzle)
{
    // The first and last pixel of the nozzle each way, outside the round disc but inside its
    // bounds. The grab offsets therefore run from 0,0 to 23,23, and Esc keeps the nozzle at
    // 216,136 for the next corner.
    for (TPoint Corner : { TPoint { 216, 136 }, TPoint { 239, 136 }, TPoint { 216, 159 }, TPoint { 239, 159 } }) {
        SCOPED_TRACE(testing::Message() << Corner.X << "," << Corner.Y);
        Press(Corner);
        EXPECT_EQ(Manager().DragControl(), Nozzle(1));
        EXPECT_EQ(Form->DragOffset(), (TPoint { Corner.X - 216, Corner.Y - 136 }));
        PressKey(Qt::Key_Escape);
        Release();
    }
}

TEST_F(Drag, ADoubleClickStartsADragToo)
{
    struct TSeen : QObject {
        int DoubleClicks = 0;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            // Adds one for a double-click and nothing for other events. Returning false lets the
            // event go on to the form, so that counting does not get in the way of the drag.
            DoubleClicks += Event->type() == QEvent::MouseButtonDblClick;
            return false;
        }
    } Seen;
    ClientWidgetOf(Form)->installEventFilter(&Seen);
    Press(Centre(3));
    // The next press comes about 50 milliseconds later on the reports' clock. Qt then delivers it
    // as a double-click in place of a second plain press, and a drag has to start from that event
    // as well.
    Release(50);
    Press(Centre(3));
    ASSERT_EQ(Seen.DoubleClicks, 1) << "the second press came as a double-click";
    EXPECT_EQ(Manager().DragControl(), Nozzle(3));
    MoveTo({ Centre(3).X + 40, Centre(3).Y + 30 });
    Release();
    EXPECT_EQ(Nozzle(3)->BoundsRect(), Bounds(496 + 40, 352 + 30, 24, 24));
    ClientWidgetOf(Form)->removeEventFilter(&Seen);
}

TEST_F(Drag, ADropMovesTheNozzleByTheMouseDisplacement)
{
    struct TCase {
        const char* What;
        int Id;
        TPoint Grab; // in the nozzle
        std::vector<TPoint> Path; // after the press, the last is the drop
        const char* Target;
    };
    // The landing corner is the drop point less the grab. In the first case nozzle 1 is pressed at
    // 221,143, 5,7 inside its corner of 216,136, and dropped at 100,500, so it lands at 95,493.
    const TCase Cases[] = {
        { "onto the picture", 1, { 5, 7 }, { { 230, 200 }, { 160, 420 }, { 100, 500 } }, "Image1" },
        { "across other nozzles onto the picture", 6, { 12, 12 }, { { 408, 278 }, { 288, 368 }, { 80, 60 } }, "Image1" },
        { "onto another nozzle", 1, { 12, 12 }, { { 300, 140 }, { 430, 135 } }, "nozzle 2" },
        { "a little, within its own square", 3, { 4, 4 }, { { 505, 357 }, { 510, 362 } }, "nozzle 3" },
        { "onto the picture's top row", 7, { 12, 20 }, { { 300, 100 }, { 300, 8 } }, "Image1" },
        { "onto the picture's left column", 5, { 20, 3 }, { { 48, 300 } }, "Image1" },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TNozzle* N = Nozzle(C.Id);
        // Read afresh for each case, because nozzle 1 is dragged twice: the first case leaves it
        // at 95,493 and the third picks it up from there.
        const TRect Start = N->BoundsRect();
        Press({ Start.Left + C.Grab.X, Start.Top + C.Grab.Y });
        EXPECT_EQ(Form->DragOffset(), C.Grab);
        for (TPoint P : C.Path) {
            MoveTo(P);
            EXPECT_EQ(N->BoundsRect(), Start) << "the nozzle stays put until the drop";
        }
        TPoint Drop = C.Path.back();
        // Asked while the button is still down, since the release ends the drag.
        EXPECT_EQ(NameOf(Manager().DragTarget()), C.Target);
        Release();
        EXPECT_EQ(N->BoundsRect(), Bounds(Drop.X - C.Grab.X, Drop.Y - C.Grab.Y, 24, 24))
            << "the grabbed point lies under the drop point";
    }
    // Grabbed 20 below its top and dropped at row 8, it lies at 8 - 20. The landing place is not
    // limited to the client area.
    EXPECT_EQ(Nozzle(7)->Top(), -12);
}

// A flick, or a busy moment: by the time the press is handled the pointer
// has gone on, through the moves still waiting behind the press. The nozzle
// lands where it would have moved with the pointer from where it was
// pressed, however far the pointer had got meanwhile.
TEST_F(Drag, AQuickDragLandsWhereThePointerTookTheNozzleFromThePress)
{
    struct TCase {
        const char* What;
        TPoint Ahead; // where the pointer is when the press is handled
    };
    const TCase Cases[] = {
        { "the first move already made", { 469, 253 } },
        { "the pointer at the end of its flick", { 600, 286 } },
        { "the pointer already outside the window", { 1400, 40 } },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TNozzle* N = Nozzle(6);
        // Back to the same start for each case, so that the press point 338,220 is its centre and
        // gives the offset 12,12.
        N->SetBounds(326, 208, 24, 24);
        const TPoint Grab { 338, 220 };
        QCursor::setPos(Global(C.Ahead));
        QCoreApplication::processEvents();
        // Press is not used here because it would first bring the pointer to the pressed point.
        // Here the report says 338,220 while the real pointer is already at Ahead, so an offset
        // taken from the live pointer would come out wrong.
        Last = Grab;
        Held = Qt::LeftButton;
        Send(QEvent::MouseButtonPress, Qt::LeftButton);
        EXPECT_EQ(Form->DragOffset(), (TPoint { 12, 12 }));
        for (TPoint P : { TPoint { 469, 253 }, TPoint { 600, 286 }, TPoint { 281, 258 } })
            MoveTo(P);
        Release();
        // The last move is to 281,258, and less the offset of 12,12 that is 269,246, whichever
        // point the pointer had reached when the press was handled.
        EXPECT_EQ(N->BoundsRect(), Bounds(269, 246, 24, 24));
    }
}

TEST_F(Drag, ShortDragsWalkANozzleOffThePictureAndPastTheWindowsEdge)
{
    // Each drag drops on the nozzle itself, 18 pixels left of the grab.
    for (int Step = 1; Step <= 9; ++Step) {
        TNozzle* N = Nozzle(5);
        // Grabbed at 20 and dropped at 2 from the left edge, so each drag shifts the nozzle by 18.
        // The ninth starts with the edge at 0, grabs at 20, still inside the window, and leaves
        // the edge at 144 - 162 = -18.
        DragAlong({ { N->Left() + 20, N->Top() + 12 }, { N->Left() + 10, N->Top() + 12 }, { N->Left() + 2, N->Top() + 12 } });
        ASSERT_EQ(N->BoundsRect(), Bounds(144 - 18 * Step, 352, 24, 24)) << "after drag " << Step;
    }
    EXPECT_LT(Nozzle(5)->Left(), 0);
    // With the left edge at -18, the window's first column shows the nozzle's column 18, which in
    // the middle row is fill and not outline.
    EXPECT_EQ(Hex(PixelOnScreen({ 0, 352 + 12 })), Hex(Rgb(Tan))) << "the part still inside the window shows";
}

TEST_F(Drag, ANozzleKeepsItsPlaceInTheStackWhereverItIsDropped)
{
    struct TCase {
        const char* What;
        int Dragged, Onto;
        TPoint Shift; // of the dropped nozzle from the one it lands on
        int Upper;
    };
    // Whichever nozzle is dragged, the higher ID ends up on top. No nozzle appears in two cases,
    // so the places and the blue brush left by one case do not reach the next.
    const TCase Cases[] = {
        { "partly onto a higher ID", 1, 2, { 10, 0 }, 2 },
        { "partly onto a lower ID", 4, 3, { 10, 0 }, 4 },
        { "exactly onto a higher ID", 5, 6, { 0, 0 }, 6 },
        { "exactly onto a lower ID", 9, 8, { 0, 0 }, 9 },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        TNozzle* Dragged = Nozzle(C.Dragged);
        TNozzle* Onto = Nozzle(C.Onto);
        // Blue tells the dragged nozzle's pixels from the other's.
        Dragged->Brush()->SetColor(clBlue);
        // The drop point is the wanted corner plus 12,12, as the nozzle is grabbed at its centre.
        // In the first case nozzle 2 is at 424,128, so the drop is at 446,140 and nozzle 1 lands
        // at 434,128.
        TPoint Drop { Onto->Left() + C.Shift.X + 12, Onto->Top() + C.Shift.Y + 12 };
        DragAlong({ Centre(C.Dragged), Drop });
        ASSERT_EQ(Dragged->BoundsRect(), Bounds(Drop.X - 12, Drop.Y - 12, 24, 24));

        // Inside both discs, above the numbers.
        TPoint Both { Onto->Left() + C.Shift.X + 6, Onto->Top() + 3 };
        // Asks the same question three ways: which control the form finds at the point, whose
        // colour is painted there, and which nozzle a press takes. Painting and hit testing have
        // to agree on the order.
        EXPECT_EQ(Form->GraphicControlAt(Both), Nozzle(C.Upper));
        EXPECT_EQ(Hex(PixelOnScreen(Both)), Hex(Rgb(C.Upper == C.Dragged ? clBlue : Tan)));
        Press(Both);
        EXPECT_EQ(Manager().DragControl(), Nozzle(C.Upper)) << "the press goes to the upper nozzle";
        PressKey(Qt::Key_Escape);
        Release();
    }
}

TEST_F(Drag, ANozzleDroppedOnTheTopRowSticksOutAboveTheClientAreaAndCanBeTakenFromThere)
{
    // Grabbed 20 pixels below its top edge and dropped on the picture's top row.
    DragAlong({ { Centre(1).X, 136 + 20 }, { 300, 100 }, { 300, 8 } });
    ASSERT_EQ(Nozzle(1)->BoundsRect(), Bounds(288, -12, 24, 24));

    // The window's frame above the client area, over the part that sticks out.
    const TPoint OverFrame { 300, -1 };
    ASSERT_EQ(QApplication::widgetAt(Global(OverFrame)), nullptr) << "no widget of ours lies there";
    // Grabs the nozzle 17 below its top, 5 - (-12), through the part still inside the client area.
    // Row -1 is still within the nozzle's bounds, so it remains the target although the pointer is
    // over the frame.
    Press({ 300, 5 });
    MoveTo(OverFrame);
    EXPECT_EQ(Manager().DragTarget(), Nozzle(1));
    EXPECT_EQ(Cursor(), "drag");
    MoveTo({ 200, -1 });
    EXPECT_EQ(Manager().DragTarget(), Form) << "the frame where no nozzle sticks out is the window's";
    EXPECT_EQ(Cursor(), "no drop");
    MoveTo(OverFrame);
    Release();
    // Dropped at row -1 with the grab 17 down, the top comes to -18. The drop is taken by the
    // nozzle itself, by its part above the client area.
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(288, -18, 24, 24));
}

// The window is wider than the offscreen screen; shifted left, its right
// column with the buttons and the text box lies on the screen too.
class DragAcrossTheWholeWindow : public Drag {
protected:
    // The window is brought back to its normal state before it is moved. The assertion then makes
    // sure of the premise: the Stop button is found on the screen, so a later "nothing" as target
    // means a point off the window and not off the screen.
    void SetUp() override
    {
        Drag::SetUp();
        Form->SetWindowState(wsNormal);
        WidgetOf(Form)->move(-150, 20);
        QCoreApplication::processEvents();
        ASSERT_EQ(ControlOfWidget(QApplication::widgetAt(Global({ 850, 28 }))), Form->StopBtn);
    }
};

TEST_F(DragAcrossTheWholeWindow, TheCursorShowsWhereADropIsTakenAndADropElsewhereMovesNothing)
{
    struct TCase {
        const char* Where;
        TPoint Point;
        const char* Target;
        const char* Cursor;
        bool Moves;
    };
    // Only the picture and the nozzles take a drop. The nozzle's own square counts too: dropped at
    // 220,140 after a grab at its centre, nozzle 1 moves to 208,128.
    const TCase Cases[] = {
        { "the picture", { 400, 500 }, "Image1", "drag", true },
        { "another nozzle", { 330, 498 }, "nozzle 4", "drag", true },
        { "the nozzle itself", { 220, 140 }, "nozzle 1", "drag", true },
        { "the label", { 670, 574 }, "AvgLbl", "no drop", false },
        { "the bare window", { 644, 300 }, "Form1", "no drop", false },
        { "the Start button", { 700, 28 }, "StartBtn", "no drop", false },
        { "the Stop button", { 850, 28 }, "StopBtn", "no drop", false },
        { "the text box", { 800, 300 }, "Memo1", "no drop", false },
        { "the footer", { 500, 640 }, "StaticText1", "no drop", false },
        { "outside the window", { 500, 700 }, "nothing", "no drop", false },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Where);
        Press(Centre(1));
        // A stop halfway from nozzle 1's centre, 228,148, so the target is reached by a movement
        // and not in one jump. For the picture's point 400,500 it is at 314,324.
        MoveTo({ (228 + C.Point.X) / 2, (148 + C.Point.Y) / 2 });
        MoveTo(C.Point);
        EXPECT_EQ(NameOf(Manager().DragTarget()), C.Target);
        EXPECT_EQ(Cursor(), C.Cursor);
        Release();
        EXPECT_EQ(Cursor(), "none");
        EXPECT_EQ(Nozzle(1)->BoundsRect(), C.Moves ? Bounds(C.Point.X - 12, C.Point.Y - 12, 24, 24) : Bounds(216, 136, 24, 24));
        // Puts the nozzle back after the cases that moved it, so that the next press starts at
        // 228,148 again.
        Nozzle(1)->SetBounds(216, 136, 24, 24);
    }
}

TEST_F(DragAcrossTheWholeWindow, WhereTheDropIsTakenTheCursorIsTheNozzlesDragCursor)
{
    // The nozzle's own cursor replaces the drag cursor from the press on, wherever a drop is
    // taken. The refusal cursor is not affected by it, as the text box at 800,300 shows.
    Nozzle(1)->SetDragCursor(crHandPoint);
    Press(Centre(1));
    EXPECT_EQ(Cursor(), "hand");
    MoveTo({ 400, 500 });
    EXPECT_EQ(Cursor(), "hand");
    MoveTo({ 800, 300 });
    EXPECT_EQ(Cursor(), "no drop");
    PressKey(Qt::Key_Escape);
    Release();
}

TEST_F(Drag, TargetsAreAskedInOrderWithTheCursorInTheirOwnCoordinates)
{
    TRecorder Rec { Form, {} };
    Rec.Attach();
    // Brings the pointer over the nozzle before the list is cleared, so the plain mouse move this
    // causes does not stand in front of the drag's calls.
    PointTo(Centre(1));
    Rec.Calls.clear();
    Press(Centre(1)); // 228,148
    MoveTo({ 228, 100 }); // the picture
    MoveTo({ 230, 102 });
    MoveTo({ 436, 140 }); // nozzle 2's centre
    MoveTo({ 700, 300 }); // the text box, which has no say
    MoveTo({ 300, 400 }); // the picture
    Release();
    // The picture starts at 48,8, so 228,100 is its 180,92. The control being left hears the new
    // point in its own coordinates: nozzle 1, at 216,136, gets 12,-36. An entered control gets an
    // enter and then a move at the same point, and the release asks the target once more, as a
    // leave, before the drop.
    EXPECT_EQ(Rec.Calls, (std::vector<std::string> {
                             "start nozzle 1",
                             "nozzle 1 enter 12,12 from nozzle 1",
                             "nozzle 1 move 12,12 from nozzle 1",
                             "nozzle 1 leave 12,-36 from nozzle 1",
                             "Image1 enter 180,92 from nozzle 1",
                             "Image1 move 180,92 from nozzle 1",
                             "Image1 move 182,94 from nozzle 1",
                             "Image1 leave 388,132 from nozzle 1",
                             "nozzle 2 enter 12,12 from nozzle 1",
                             "nozzle 2 move 12,12 from nozzle 1",
                             "nozzle 2 leave 276,172 from nozzle 1",
                             "Image1 enter 252,392 from nozzle 1",
                             "Image1 move 252,392 from nozzle 1",
                             "Image1 leave 252,392 from nozzle 1",
                             "Image1 drop 252,392 from nozzle 1",
                         }));
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(288, 388, 24, 24));
}

TEST_F(Drag, ADropThatIsRefusedAtTheLastAskMovesNothing)
{
    struct TRefuser {
        std::vector<TDragState> States;
        void DragOver(TObject*, TObject*, int, int, TDragState State, bool& Accept)
        {
            States.push_back(State);
            // Says yes to enter and move and no to the ask made on release. That last answer
            // decides, so the earlier ones, which had the cursor show a drop as welcome, do not
            // let it through.
            Accept = State != dsDragLeave;
        }
    } Refuser;
    Form->Image1->OnDragOver = TDragOverEvent(&Refuser, &TRefuser::DragOver);
    DragAlong({ Centre(1), { 100, 100 } });
    EXPECT_EQ(Refuser.States, (std::vector<TDragState> { dsDragEnter, dsDragMove, dsDragLeave }));
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(216, 136, 24, 24));
}

TEST_F(Drag, TheMouseMoveHandlersHearNothingOfTheDrag)
{
    TRecorder Rec { Form, {} };
    Rec.Attach();
    // First shows that the recorder does hear plain moves over the form and over a nozzle, the
    // latter in the nozzle's coordinates. Without that, silence during the drag would prove
    // nothing.
    PointTo({ 20, 300 });
    ASSERT_EQ(Rec.Calls, std::vector<std::string> { "Form1 mouse move 20,300" });
    PointTo(Centre(2));
    ASSERT_EQ(Rec.Calls.back(), "nozzle 2 mouse move 12,12");
    Rec.Calls.clear();
    Press(Centre(2));
    MoveTo({ 20, 300 });
    MoveTo(Centre(3));
    MoveTo({ 300, 300 });
    Release();
    for (const auto& Call : Rec.Calls)
        EXPECT_EQ(Call.find("mouse move"), std::string::npos) << Call;
    Rec.Calls.clear();
    // One entry is expected although MoveTo both reports the move and places the pointer, since
    // the second of the two brings no new position.
    MoveTo({ 20, 310 });
    EXPECT_EQ(Rec.Calls, std::vector<std::string> { "Form1 mouse move 20,310" }) << "heard again after the drop";
}

TEST_F(Drag, EscCancelsTheDragAndBringsBackTheCursor)
{
    TRecorder Rec { Form, {} };
    Rec.Attach();
    // Puts a cursor on Qt's stack before the drag begins. The drag's cursor has to cover it and,
    // when cancelled, take away no more than its own, so that this one shows again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Press(Centre(1));
    MoveTo({ 100, 100 });
    ASSERT_EQ(Cursor(), "drag");
    // Cleared just before Esc, so that whatever drag call is in the list at the end was made by
    // the cancel or by the move and release after it.
    Rec.Calls.clear();
    PressKey(Qt::Key_Escape);
    EXPECT_FALSE(Manager().Dragging());
    EXPECT_EQ(Cursor(), "other " + std::to_string(Qt::WaitCursor)) << "the cursor from before the drag";
    MoveTo({ 120, 100 });
    Release();
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(216, 136, 24, 24));
    EXPECT_EQ(Rec.DragCalls(), std::vector<std::string> {}) << "a cancelled drag calls no handler";
    // Takes the test's own cursor off the stack. That "none" is left shows the drag left nothing
    // behind, and later tests start with an empty stack.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(Cursor(), "none");
}

TEST_F(Drag, LosingTheApplicationFocusCancelsTheDrag)
{
    TRecorder Rec { Form, {} };
    Rec.Attach();
    Press(Centre(1));
    MoveTo({ 100, 100 });
    ASSERT_TRUE(Manager().Dragging());
    Rec.Calls.clear();
    // What Qt tells the application when the desktop gives the focus to
    // another program.
    QApplicationStateChangeEvent Inactive(Qt::ApplicationInactive);
    // sendEvent delivers the event before it returns, so the drag can be checked on the next line
    // and the event may live on the stack.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &Inactive);
    EXPECT_FALSE(Manager().Dragging());
    EXPECT_EQ(Cursor(), "none");
    Release();
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(216, 136, 24, 24));
    EXPECT_EQ(Rec.DragCalls(), std::vector<std::string> {}) << "a cancelled drag calls no handler";
}

TEST_F(Drag, TheDraggedNozzleHearsHowEachDragEnded)
{
    struct TEnds {
        std::vector<std::string> Seen;
        void EndDrag(TObject* Sender, TObject* Target, int X, int Y)
        {
            // The point is written down just when there is a target, as it is meant in that
            // target's coordinates. A drop at 100,100 on the picture, which starts at 48,8, reads
            // "52,92".
            Seen.push_back(NameOf(Sender) + " ended on " + NameOf(Target) + (Target ? At(X, Y) : ""));
        }
    } Ends;
    for (int Id = 1; Id <= 10; ++Id)
        Nozzle(Id)->OnEndDrag = TEndDragEvent(&Ends, &TEnds::EndDrag);
    struct TCase {
        const char* What;
        std::function<void()> Act;
        std::string Want;
    };
    // Each case takes another nozzle, so all start from their places in the layout. Cancelled and
    // refused drags are reported as well, with no target, though the drag-over and drop handlers
    // hear nothing of a cancel.
    const TCase Cases[] = {
        { "a drop on the picture", [&] { DragAlong({ Centre(1), { 100, 100 } }); },
          "nozzle 1 ended on Image1 52,92" },
        { "a click in place", [&] { DragAlong({ Centre(2) }); }, "nozzle 2 ended on nozzle 2 12,12" },
        { "a release where nothing takes it",
          [&] { DragAlong({ Centre(3), { Form->AvgLbl->Left() + 2, Form->AvgLbl->Top() + 2 } }); },
          "nozzle 3 ended on nothing" },
        { "Esc", [&] { Press(Centre(4)); MoveTo({ 100, 300 }); PressKey(Qt::Key_Escape); Release(); },
          "nozzle 4 ended on nothing" },
        { "the application losing the focus", [&] {
              Press(Centre(5));
              QApplicationStateChangeEvent Inactive(Qt::ApplicationInactive);
              QCoreApplication::sendEvent(QCoreApplication::instance(), &Inactive);
              Release();
          }, "nozzle 5 ended on nothing" },
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Ends.Seen.clear();
        C.Act();
        // Compares the whole list, so a second report for the same drag would fail the test as
        // surely as a missing one.
        EXPECT_EQ(Ends.Seen, std::vector<std::string> { C.Want }) << "once, after the drop if there is one";
    }
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(88, 88, 24, 24));
}

TEST_F(Drag, OneDragAtATime)
{
    Press(Centre(1));
    // A second start while nozzle 1 is being dragged has no effect: the manager keeps its nozzle,
    // the drop at 100,100 moves that one to 88,88, and nozzle 2 stays at 424,128.
    Manager().BeginDrag(Nozzle(2), Nozzle(2)->ClientToScreen({ 12, 12 }));
    EXPECT_EQ(Manager().DragControl(), Nozzle(1));
    MoveTo({ 100, 100 });
    Release();
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(88, 88, 24, 24));
    EXPECT_EQ(Nozzle(2)->BoundsRect(), Bounds(424, 128, 24, 24));
}

TEST_F(Drag, ANozzleSwitchedWhileDraggedLandsInItsNewColour)
{
    // Hidden for a moment so that the picture under the nozzle can be read at two points, 3 pixels
    // in and at the very edge. After the drop the same points must show these colours again,
    // neither fill nor outline.
    Nozzle(1)->SetVisible(false);
    const std::uint32_t Picture[] = { PixelOnScreen({ 216 + 3, 136 + 12 }), PixelOnScreen({ 216, 136 + 12 }) };
    Nozzle(1)->SetVisible(true);
    Form->StartBtn->Click(); // the first cycle switches nozzle 1
    Press(Centre(1));
    MoveTo({ 150, 200 });
    WaitOneCycle();
    ASSERT_TRUE(Nozzle(1)->IsOn);
    EXPECT_TRUE(Manager().Dragging()) << "the switch leaves the drag running";
    MoveTo({ 100, 520 });
    Release();
    ASSERT_EQ(Nozzle(1)->BoundsRect(), Bounds(88, 508, 24, 24));
    // One shot for all four pixels, so new and old place are compared at the same moment. The
    // nozzle lies at 88,508, where its middle row has the outline in column 0 and the fill in
    // column 3.
    QImage Shot = Grab(*Form);
    EXPECT_EQ(Hex(PixelAt(Shot, 88 + 3, 508 + 12)), Hex(Rgb(clBlue)));
    EXPECT_EQ(Hex(PixelAt(Shot, 88, 508 + 12)), Hex(0)) << "outline";
    EXPECT_EQ(Hex(PixelAt(Shot, 216 + 3, 136 + 12)), Hex(Picture[0])) << "the picture is back at the old place";
    EXPECT_EQ(Hex(PixelAt(Shot, 216, 136 + 12)), Hex(Picture[1]));
}

TEST_F(Drag, DragsAreServedDuringTheRunsWaitWithoutTouchingItsTimer)
{
    Form->StartBtn->Click();
    // A cycle lasts 1000 on the test's clock, so 700 remain after this step. The drags that follow
    // must leave that figure as it is; the next 700 then complete the cycle and the timer is armed
    // for a full 1000 again.
    Clock.Advance(300);
    DragAlong({ Centre(4), { 332, 420 }, { 140, 130 } });
    EXPECT_EQ(Nozzle(4)->BoundsRect(), Bounds(128, 118, 24, 24));
    EXPECT_TRUE(Clock.IsArmed(Form->CycleTimer));
    EXPECT_EQ(Clock.DueIn(Form->CycleTimer), 700);
    DragAlong({ Centre(4), { 152, 140 } });
    EXPECT_EQ(Clock.DueIn(Form->CycleTimer), 700);
    Clock.Advance(700);
    EXPECT_TRUE(Nozzle(1)->IsOn) << "the cycle switches on time";
    EXPECT_EQ(Average(), "Avg. Nbr. On:  1.00");
    DragAlong({ Centre(1), { 300, 300 } });
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(288, 288, 24, 24));
    EXPECT_EQ(Clock.DueIn(Form->CycleTimer), 1000);
}

// The window smaller than its layout and scrolled: the pointer's points here
// are the window's own, and the client point under one lies by the scroll
// further on.
class DragInAScrolledWindow : public Drag {
protected:
    // The resize is processed before scrolling, because the bars' ranges follow from the window's
    // size. A bar given a value beyond its range would stop short of it.
    void SetUp() override
    {
        Drag::SetUp();
        Form->SetWindowState(wsNormal);
        WidgetOf(Form)->resize(500, 400);
        QCoreApplication::processEvents();
        ScrollTo({ 100, 150 });
    }

    // The window's own bars, which its scroll area keeps.
    QScrollBar* Bar(Qt::Orientation Orientation) const
    {
        auto* Area = qobject_cast<QAbstractScrollArea*>(WidgetOf(Form));
        if (!Area)
            return nullptr;
        return Orientation == Qt::Horizontal ? Area->horizontalScrollBar() : Area->verticalScrollBar();
    }
    // Where the bar lies in the window.
    QRect InWindow(QScrollBar* B) const { return QRect(B->mapTo(WidgetOf(Form), QPoint(0, 0)), B->size()); }
    void ScrollTo(TPoint Origin)
    {
        Bar(Qt::Horizontal)->setValue(Origin.X);
        Bar(Qt::Vertical)->setValue(Origin.Y);
        QCoreApplication::processEvents();
        // Checks that the form really took the scroll, since a scroll bar quietly limits a value
        // to its range. The assertion leaves just this helper, not the test that called it.
        ASSERT_EQ(Form->ScrollOrigin(), Origin);
    }
};

TEST_F(DragInAScrolledWindow, TheGrabbedPointLandsUnderTheDropPoint)
{
    const QRect VertBar = InWindow(Bar(Qt::Vertical));
    struct TCase {
        const char* What;
        int Id;
        TPoint Grab; // in the nozzle
        std::vector<TPoint> Path; // window points after the press, the last is the drop
        int ScrollDownTo; // during the drag, before the last move; 0 for no scroll
        const char* Target;
        bool Moves;
    };
    const TCase Cases[] = {
        { "onto the picture", 3, { 5, 7 }, { { 300, 250 }, { 200, 300 } }, 0, "Image1", true },
        { "onto the picture, scrolled on the way", 8, { 12, 12 }, { { 250, 250 }, { 150, 260 } }, 200, "Image1",
            true },
        { "onto a nozzle below it", 10, { 3, 20 }, { { 200, 150 }, { 300, 125 } }, 0, "nozzle 7", true },
        { "onto the scroll bar over the picture", 3, { 12, 12 }, { { 400, 200 }, { VertBar.center().x(), 200 } },
            0, "Form1", false },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        // The second case leaves the window scrolled down to 200, so each case sets the starting
        // scroll again. The press below counts on exactly 100,150.
        ScrollTo({ 100, 150 });
        TNozzle* N = Nozzle(C.Id);
        const TRect Start = N->BoundsRect();
        // From client to window point by taking off the scroll. Nozzle 3 at 496,352, grabbed at
        // 5,7, is pressed at 401,209 in the window.
        Press({ Start.Left + C.Grab.X - 100, Start.Top + C.Grab.Y - 150 });
        ASSERT_EQ(Form->DragOffset(), C.Grab);
        for (size_t I = 0; I < C.Path.size(); ++I) {
            // Scrolls just before the last move, while the button is down, so the drop has to be
            // worked out from the scroll at that time and not from the one at the press.
            if (I + 1 == C.Path.size() && C.ScrollDownTo)
                ScrollTo({ 100, C.ScrollDownTo });
            MoveTo(C.Path[I]);
        }
        EXPECT_EQ(NameOf(Manager().DragTarget()), C.Target);
        Release();
        const TPoint Drop = C.Path.back();
        // Read after the drop, as the scroll may have changed on the way. Nozzle 8 dropped at
        // window point 150,260 with the scroll at 100,200 is at client point 250,460 and lands at
        // 238,448.
        const TPoint Origin = Form->ScrollOrigin();
        if (!C.Moves) {
            EXPECT_EQ(N->BoundsRect(), Start);
            continue;
        }
        EXPECT_EQ(N->BoundsRect(), Bounds(Drop.X + Origin.X - C.Grab.X, Drop.Y + Origin.Y - C.Grab.Y, 24, 24))
            << "the grabbed point lies under the drop point";
        // On screen too: the nozzle's outline and fill where it was dropped.
        const TPoint Left { Drop.X - C.Grab.X, Drop.Y - C.Grab.Y + 12 };
        EXPECT_EQ(Hex(PixelOnScreen(Left)), Hex(0x000000));
        EXPECT_EQ(Hex(PixelOnScreen({ Left.X + 3, Left.Y })), Hex(Rgb(Tan)));
    }
}

// The same drags from the keyboard: the plan reached by Tab, a nozzle picked
// up with Space and carried by the arrow keys.
class KeyDrag : public Drag {
protected:
    void SetUp() override
    {
        Drag::SetUp();
        // Given the focus directly: Tab through the text box would scroll
        // this window, smaller than the layout, and move the plan.
        Nozzle(1)->SetFocus();
        ASSERT_TRUE(Form->GraphicsFocused());
    }

    // Looks up the focused widget for each key, because a key may move the focus. With no widget
    // focused the key goes to the window itself.
    void Key(Qt::Key K, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        QWidget* To = QApplication::focusWidget() ? QApplication::focusWidget() : WidgetOf(Form);
        QTest::keyClick(To, K, Modifiers);
    }
    void Keys(Qt::Key K, int Times, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
        for (int I = 0; I < Times; ++I)
            Key(K, Modifiers);
    }
    // Focuses nozzle Id by the arrow keys, from nozzle 1.
    void FocusNozzle(int Id)
    {
        // Home goes to nozzle 1 and each Right to the next ID, so nozzle 3 takes two. Not for use
        // during a drag, when the arrows carry the nozzle and leave the focus alone.
        Key(Qt::Key_Home);
        Keys(Qt::Key_Right, Id - 1);
        ASSERT_TRUE(Nozzle(Id)->Focused());
    }
};

TEST_F(KeyDrag, ArrowsCarryThePickedUpNozzleAndSpaceOrEnterDropsIt)
{
    struct TCase {
        const char* What;
        int Id;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Moves;
        Qt::Key DropKey;
        TPoint By; // where it lands, from where it was
    };
    // An arrow moves by 1 and with Shift by 10, and the steps add up: Left and Up with Shift take
    // nozzle 2 from 424,128 to 414,118. The case without moves still goes through a pick-up and a
    // drop.
    const TCase Cases[] = {
        { "a pixel a press", 1, { { Qt::Key_Right, {} }, { Qt::Key_Right, {} }, { Qt::Key_Down, {} } }, Qt::Key_Space, { 2, 1 } },
        { "ten with Shift", 2, { { Qt::Key_Left, Qt::ShiftModifier }, { Qt::Key_Up, Qt::ShiftModifier } }, Qt::Key_Return, { -10, -10 } },
        { "not at all", 6, {}, Qt::Key_Space, { 0, 0 } },
        { "further along the plan", 10, { { Qt::Key_Right, Qt::ShiftModifier }, { Qt::Key_Right, Qt::ShiftModifier } }, Qt::Key_Enter, { 20, 0 } },
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        TRecorder Rec { Form, {} };
        Rec.Attach();
        FocusNozzle(C.Id);
        const TRect Start = Nozzle(C.Id)->BoundsRect();
        Key(Qt::Key_Space);
        ASSERT_TRUE(Manager().Dragging());
        EXPECT_EQ(Form->DragOffset(), (TPoint { 12, 12 })) << "grabbed at its centre";
        for (auto [K, M] : C.Moves) {
            Key(K, M);
            EXPECT_EQ(Nozzle(C.Id)->BoundsRect(), Start) << "the nozzle stays put until the drop";
        }
        Key(C.DropKey);
        EXPECT_FALSE(Manager().Dragging());
        EXPECT_EQ(Nozzle(C.Id)->BoundsRect(), Bounds(Start.Left + C.By.X, Start.Top + C.By.Y, 24, 24));
        // Makes sure there is a first and a last entry, as front and back may not be called on an
        // empty list. They must be the start and the drop: the keys use the same handlers as the
        // mouse.
        ASSERT_FALSE(Rec.DragCalls().empty());
        EXPECT_EQ(Rec.DragCalls().front(), "start nozzle " + std::to_string(C.Id)) << "through the window's handlers";
        EXPECT_NE(Rec.DragCalls().back().find(" drop "), std::string::npos) << Rec.DragCalls().back();
        EXPECT_TRUE(Nozzle(C.Id)->Focused()) << "the focus stays on the nozzle";
    }
}

TEST_F(KeyDrag, EscAFocusChangeAClickOrAPlaceThatTakesNoDropLeaveTheNozzleWhereItWas)
{
    struct TCase {
        const char* What;
        std::function<void()> End;
    };
    const TCase Cases[] = {
        { "Esc", [&] { Key(Qt::Key_Escape); } },
        { "Tab to the footer", [&] { Key(Qt::Key_Tab); } },
        { "a click elsewhere", [&] { Press({ 20, 300 }); Release(); } },
        { "the application losing the focus", [&] {
              QApplicationStateChangeEvent Inactive(Qt::ApplicationInactive);
              QCoreApplication::sendEvent(QCoreApplication::instance(), &Inactive);
          } },
        // From nozzle 3's centre 130 pixels right is bare window, between the
        // plan and the text box.
        { "a drop on bare window", [&] { Keys(Qt::Key_Right, 13, Qt::ShiftModifier); Key(Qt::Key_Space); } },
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        TRecorder Rec { Form, {} };
        Rec.Attach();
        // Some endings, such as Tab, take the focus off the plan. It has to be back there before
        // FocusNozzle, whose Home and arrow keys would otherwise go to another control.
        if (!Form->GraphicsFocused())
            Nozzle(3)->SetFocus();
        FocusNozzle(3);
        Key(Qt::Key_Space);
        // One step before the end, so the landing place differs from the nozzle's own and a drop
        // made by mistake would show in the bounds.
        Key(Qt::Key_Down);
        C.End();
        EXPECT_FALSE(Manager().Dragging());
        EXPECT_EQ(Nozzle(3)->BoundsRect(), Bounds(496, 352, 24, 24));
        for (const auto& Call : Rec.DragCalls())
            EXPECT_EQ(Call.find(" drop "), std::string::npos) << Call;
        Key(Qt::Key_Down);
        EXPECT_EQ(Nozzle(3)->BoundsRect(), Bounds(496, 352, 24, 24)) << "the keys no longer carry it";
    }
}

TEST_F(KeyDrag, AKeyboardMoveWorksDuringARunAndTheNozzleLandsInItsNewState)
{
    Form->StartBtn->Click(); // the first cycle switches nozzle 1
    // Space goes to the focused widget, so nozzle 1 is given the focus after the button has been
    // clicked.
    Nozzle(1)->SetFocus();
    Key(Qt::Key_Space);
    WaitOneCycle();
    ASSERT_TRUE(Nozzle(1)->IsOn);
    EXPECT_TRUE(Manager().Dragging()) << "the switch leaves the drag running";
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Space);
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(226, 136, 24, 24));
    EXPECT_TRUE(Nozzle(1)->IsOn);
    EXPECT_TRUE(Form->CycleWaiting()) << "the run goes on";
}

TEST_F(KeyDrag, ThePlanShowsWhereTheNozzleWouldLandAndWhetherItWouldBeTaken)
{
    // The focus is set before the first shot and set again before the last, so both show the same
    // focus mark and differ by nothing but what the move may have left behind.
    Nozzle(3)->SetFocus();
    const QImage Before = Grab(*Form);
    Key(Qt::Key_Space);
    Keys(Qt::Key_Down, 40);
    // The landing place, 40 below: black against the nozzle, white outside.
    const TRect Place = Bounds(496, 392, 24, 24);
    QImage Shot = Grab(*Form);
    EXPECT_EQ(PixelAt(Shot, Place.Left - 1, Place.Top + 12), 0x000000u);
    EXPECT_EQ(PixelAt(Shot, Place.Left - 3, Place.Top + 12), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(Shot, Place.Left + 3, Place.Top - 2), 0x000000u) << "taken: unbroken";
    // Over bare window, where nothing takes it, the black is broken.
    Keys(Qt::Key_Right, 13, Qt::ShiftModifier);
    Shot = Grab(*Form);
    const TRect Refused = Bounds(496 + 130, 392, 24, 24);
    // In the broken ring the top edge changes along its length: white 1 pixel in and black 3
    // pixels in. Reading both tells a broken line from one that is missing or whole.
    EXPECT_EQ(PixelAt(Shot, Refused.Left + 1, Refused.Top - 2), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(Shot, Refused.Left + 3, Refused.Top - 2), 0x000000u);
    Key(Qt::Key_Escape);
    Nozzle(3)->SetFocus();
    Shot = Grab(*Form);
    // Goes over the landing place with 3 pixels around it, 30 by 30 in all, which covers the
    // ring's white outer line as well as the black.
    for (int Y = Place.Top - 3; Y < Place.Bottom + 3; ++Y)
        for (int X = Place.Left - 3; X < Place.Right + 3; ++X)
            ASSERT_EQ(PixelAt(Shot, X, Y), PixelAt(Before, X, Y)) << "nothing is left at " << X << "," << Y;
}

// The window here is smaller than the layout and scrolls.
TEST_F(KeyDrag, WhereTheKeysCarryANozzleStaysInTheWindowAndInSight)
{
    const QWidget* Client = ClientWidgetOf(Form);
    ASSERT_LT(Form->ClientWidth(), Client->width()) << "the window scrolls";
    struct TCase {
        const char* What;
        Qt::Key Key;
        std::function<bool(const TRect&)> AtEdge;
    };
    // The edge is met with the width of the focus frame to spare, so that the frame around the
    // landing place still fits inside the layout.
    const TCase Cases[] = {
        { "left", Qt::Key_Left, [](const TRect& R) { return R.Left == FocusFrameWidth; } },
        { "up", Qt::Key_Up, [](const TRect& R) { return R.Top == FocusFrameWidth; } },
        { "right, past the text box", Qt::Key_Right,
          [&](const TRect& R) { return R.Right == Client->width() - FocusFrameWidth; } },
        { "down", Qt::Key_Down, [&](const TRect& R) { return R.Bottom == Client->height() - FocusFrameWidth; } },
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Nozzle(7)->SetFocus();
        Key(Qt::Key_Space);
        TRect Place;
        bool Accepted = false;
        // Asks for up to 1500 pixels. That has to be enough to reach the edge, which is checked
        // after the loop; the presses beyond it must change nothing.
        for (int I = 0; I < 150; ++I) {
            Key(C.Key, Qt::ShiftModifier);
            ASSERT_TRUE(Manager().LandingPlace(Form, Place, Accepted));
            // Read after every press, because the window scrolls along with the landing place. The
            // four checks then hold the place and its frame within the part that shows at that
            // moment.
            const TPoint Origin = Form->ScrollOrigin();
            ASSERT_GE(Place.Left - FocusFrameWidth, Origin.X) << "in sight after " << I + 1 << " presses";
            ASSERT_GE(Place.Top - FocusFrameWidth, Origin.Y);
            ASSERT_LE(Place.Right + FocusFrameWidth, Origin.X + Form->ClientWidth());
            ASSERT_LE(Place.Bottom + FocusFrameWidth, Origin.Y + Form->ClientHeight());
        }
        EXPECT_TRUE(C.AtEdge(Place)) << Place.Left << "," << Place.Top << " " << Place.Right << "," << Place.Bottom;
        EXPECT_EQ(Place.Right - Place.Left, 24);
        EXPECT_EQ(Place.Bottom - Place.Top, 24);
        // The opposite way it moves again at once.
        const TRect AtEdge = Place;
        // The opposite arrow without Shift, so one pixel. The differences both ways add up to 1
        // just if the place moves back at once: presses made against the edge are not saved up to
        // be undone first.
        Key(C.Key == Qt::Key_Left ? Qt::Key_Right : C.Key == Qt::Key_Right ? Qt::Key_Left
                : C.Key == Qt::Key_Up                                    ? Qt::Key_Down
                                                                         : Qt::Key_Up);
        ASSERT_TRUE(Manager().LandingPlace(Form, Place, Accepted));
        EXPECT_EQ(std::abs(Place.Left - AtEdge.Left) + std::abs(Place.Top - AtEdge.Top), 1);
        Key(Qt::Key_Escape);
        EXPECT_EQ(Nozzle(7)->BoundsRect(), Bounds(396, 266, 24, 24));
    }
}

TEST_F(KeyDrag, WhereANozzleWouldLandShowsAboveTheTextBoxBrokenThere)
{
    Nozzle(2)->SetFocus();
    const QImage Before = Grab(*Form);
    Key(Qt::Key_Space);
    Keys(Qt::Key_Right, 30, Qt::ShiftModifier);
    // Nozzle 2 from 424,128 to 724,128, over the text box.
    TRect Place;
    // Starts as true, so the false expected below must have come from the call.
    bool Accepted = true;
    ASSERT_TRUE(Manager().LandingPlace(Form, Place, Accepted));
    ASSERT_EQ(Place, Bounds(724, 128, 24, 24));
    EXPECT_FALSE(Accepted);
    ASSERT_TRUE(Form->Memo1->BoundsRect().Left < Place.Left && Place.Right < Form->Memo1->BoundsRect().Right);
    // Without scroll, client and window points are the same, so Place can be used as it is to read
    // pixels from the shot.
    ASSERT_EQ(Form->ScrollOrigin(), (TPoint { 0, 0 }));
    QImage Shot = Grab(*Form);
    // Broken along the top: white, then black from 2 pixels in.
    EXPECT_EQ(PixelAt(Shot, Place.Left + 1, Place.Top - 2), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(Shot, Place.Left + 3, Place.Top - 2), 0x000000u);
    EXPECT_NE(PixelAt(Before, Place.Left + 3, Place.Top - 2), 0x000000u) << "the text box's own pixel";
    EXPECT_EQ(PixelAt(Shot, Place.Left - 3, Place.Top + 12), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(Shot, Place.Left + 12, Place.Top + 12), PixelAt(Before, Place.Left + 12, Place.Top + 12))
        << "the text box shows through inside the ring";
    Key(Qt::Key_Escape);
    Shot = Grab(*Form);
    EXPECT_EQ(PixelAt(Shot, Place.Left + 3, Place.Top - 2), PixelAt(Before, Place.Left + 3, Place.Top - 2))
        << "gone with the move";
}

TEST_F(KeyDrag, AHeldSpacePicksUpOnceAndDropsNothing)
{
    // Makes the key press a keyboard sends while a key is held: the last argument marks it as a
    // repeat. QTest's key calls send fresh presses, so the event is built by hand.
    auto Repeat = [](Qt::Key K) {
        QKeyEvent Event(QEvent::KeyPress, K, Qt::NoModifier, QString(QChar(K == Qt::Key_Space ? ' ' : '\r')), true);
        QApplication::sendEvent(QApplication::focusWidget(), &Event);
    };
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(Manager().Dragging());
    for (int I = 0; I < 5; ++I)
        Repeat(Qt::Key_Space);
    EXPECT_TRUE(Manager().Dragging()) << "the repeats of the Space held down drop nothing";
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    Key(Qt::Key_Right);
    Repeat(Qt::Key_Return);
    EXPECT_TRUE(Manager().Dragging());
    Key(Qt::Key_Space);
    EXPECT_FALSE(Manager().Dragging());
    // Just the one Right between pick-up and drop counts, from 216 to 217. The repeats of Space
    // and Return neither dropped the nozzle early nor moved it.
    EXPECT_EQ(Nozzle(1)->BoundsRect(), Bounds(217, 136, 24, 24));
    // Nor does a held Space pick up again once dropped.
    Repeat(Qt::Key_Space);
    EXPECT_FALSE(Manager().Dragging());
}

// Qt's bridge to a screen reader watches the application's keys from an
// event filter made before any drag: each key of a keyboard move passes it,
// so the screen reader hears each press, and stops speaking at it, while
// the drag still takes the key.
TEST_F(KeyDrag, EveryKeyOfAMoveFromTheKeyboardPassesAnApplicationWatchMadeBeforeIt)
{
    struct TWatch : QObject {
        std::vector<int> Pressed;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            // The Shift a click with Shift presses first is no key of the move.
            if (Event->type() != QEvent::KeyPress)
                return false;
            const auto* Key = static_cast<QKeyEvent*>(Event);
            if (Key->key() != Qt::Key_Shift)
                Pressed.push_back(Key->key());
            return false;
        }
    } Watch;
    // Qt calls the filter installed last before the earlier ones. One the drag installed later
    // that swallowed the keys would therefore keep them from this watch, and the list below would
    // be short.
    QCoreApplication::instance()->installEventFilter(&Watch);
    const TRect Start = Nozzle(1)->BoundsRect();
    Key(Qt::Key_Space);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    TRect Place;
    bool Accepted = false;
    ASSERT_TRUE(Manager().LandingPlace(Form, Place, Accepted));
    // Right by 1 and Shift with Down by 10. This is the other half of the test: the keys pass the
    // watch and still do their work in the drag.
    EXPECT_EQ(Place, Bounds(Start.Left + 1, Start.Top + 10, 24, 24)) << "the drag took them";
    Key(Qt::Key_Escape);
    QCoreApplication::instance()->removeEventFilter(&Watch);
    EXPECT_FALSE(Manager().Dragging());
    EXPECT_EQ(Watch.Pressed, (std::vector<int> { Qt::Key_Space, Qt::Key_Right, Qt::Key_Down, Qt::Key_Escape }));
}

TEST_F(KeyDrag, TheMouseCursorIsNoPartOfAMoveFromTheKeyboard)
{
    Key(Qt::Key_Space);
    Keys(Qt::Key_Right, 3);
    // A mouse drag shows its cursor through the override stack from the press on; a move by keys
    // must put nothing there, neither while it runs nor after Esc.
    EXPECT_EQ(Cursor(), "none");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Cursor(), "none");
}
