/*
 * Plays mouse and key messages into a form with two boxes on the fake widgetset and checks how the
 * drag manager answers. Both boxes report their drag events to one recorder, so its list shows the
 * order of calls across source and target. The tests compare that list with the manager's state
 * and with the capture and cursor the widgetset was given. KeyMove starts from the same form with
 * a drag already picked up by keyboard. The manager is a single instance that outlives each test,
 * so a drag still running has to be cancelled before its boxes go.
 */
#include "LayerFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// What the controls hear of a drag, in order.
struct TRecorder {
    std::vector<std::string> Calls;
    // The answer DragOver gives for both boxes. Tests flip it in mid-drag, and it takes effect at
    // the next DragOver, not before.
    bool AcceptOn = true;

    static std::string NameOf(TObject* O)
    {
        // The cast gives null for a null pointer as well as for an object that is no component, so
        // "end One null" stands for a drag that ended without a target.
        auto* C = dynamic_cast<TComponent*>(O);
        return C ? C->Name() : "null";
    }
    void StartDrag(TObject* Sender, TDragObject*&) { Calls.push_back("start " + NameOf(Sender)); }
    void DragOver(TObject* Sender, TObject*, int, int, TDragState State, bool& Accept)
    {
        // Indexed by the value of TDragState, so the order here has to match the enum's: 0 enter,
        // 1 leave, 2 move. Reordering the enum would still compile but mislabel the calls.
        const char* Names[] = { "enter", "leave", "move" };
        Calls.push_back(std::string(Names[State]) + " " + NameOf(Sender));
        Accept = AcceptOn;
    }
    void DragDrop(TObject* Sender, TObject*, int X, int Y)
    {
        Calls.push_back("drop " + NameOf(Sender) + " " + std::to_string(X) + "," + std::to_string(Y));
    }
    void EndDrag(TObject* Sender, TObject* Target, int, int) { Calls.push_back("end " + NameOf(Sender) + " " + NameOf(Target)); }
};

// Its first box is dragged in automatic mode and takes drops; the second
// takes them too.
class DragRules : public LayerTest {
protected:
    DragRules()
    {
        Form->SetName("Form");
        Form->Show();
        for (const char* Name : { "One", "Two" }) {
            // One covers x 10 to 29 and Two x 100 to 119, both y 10 to 29. So the tests' 15,15
            // lies in One, 105,12 in Two and 300,200 on the bare form.
            auto* B = new TBox(Form.get(), Bounds(Boxes.empty() ? 10 : 100, 10, 20, 20));
            B->SetName(Name);
            B->SetDragMode(dmAutomatic);
            B->OnStartDrag = TStartDragEvent(&Rec, &TRecorder::StartDrag);
            B->OnDragOver = TDragOverEvent(&Rec, &TRecorder::DragOver);
            B->OnDragDrop = TDragDropEvent(&Rec, &TRecorder::DragDrop);
            B->OnEndDrag = TEndDragEvent(&Rec, &TRecorder::EndDrag);
            Boxes.push_back(B);
        }
    }
    // Runs before Rec is destroyed and before the base class lets the form go, so an end event
    // raised by the cancelling still finds its recorder.
    ~DragRules() override { Manager().CancelDrag(); }

    static TDragManager& Manager() { return TDragManager::Instance(); }

    // The mouse at a client point of the form, as the widgetset hands it on:
    // to the control that has it captured during a drag.
    bool Mouse(TMessageId Id, TPoint At, TMouseButton Button = mbLeft)
    {
        TLMessage Message { Id };
        Message.Pos = At;
        // Taken from the form's point before the receiver is known; a captured control's own
        // position is then worked out from it. With One holding the capture, 105,12 on the form
        // becomes 95,2 in the box.
        Message.ScreenPos = Form->ClientToScreen(At);
        Message.Button = Button;
        TControl* To = WS.DragDrop.Capture ? WS.DragDrop.Capture : Form.get();
        if (To != Form.get())
            Message.Pos = To->ScreenToClient(Message.ScreenPos);
        DeliverMessage(To, Message);
        return Message.Handled;
    }

    TRecorder Rec;
    std::vector<TBox*> Boxes;
};

TEST_F(DragRules, APressStartsTheDragTheTargetsAreAskedAndTheReleaseDropsOnTheOneThatAccepts)
{
    Mouse(LM_MOUSEDOWN, { 15, 15 });
    EXPECT_EQ(Manager().DragControl(), Boxes[0]) << "no movement is needed";
    EXPECT_EQ(WS.DragDrop.Capture, Boxes[0]);
    // The press also tracks the pointer once. As 15,15 lies in One, the source is its own first
    // target.
    EXPECT_EQ(Rec.Calls, (std::vector<std::string> { "start One", "enter One", "move One" }));
    EXPECT_EQ(WS.DragDrop.Cursor, crDrag);

    Rec.Calls.clear();
    EXPECT_TRUE(Mouse(LM_MOUSEMOVE, { 105, 12 })) << "the pointer is the drag's";
    EXPECT_EQ(WS.DragDrop.Cursor, crDrag);
    EXPECT_TRUE(Mouse(LM_MOUSEMOVE, { 300, 200 }));
    EXPECT_EQ(WS.DragDrop.Cursor, crNoDrop) << "bare window takes no drop";
    EXPECT_TRUE(Mouse(LM_MOUSEUP, { 300, 200 }, mbRight));
    EXPECT_TRUE(Manager().Dragging()) << "another button drops nothing";
    EXPECT_TRUE(Mouse(LM_MOUSEUP, { 300, 200 }));
    // Two is left when the pointer moves onto the bare form, so the releases there add nothing but
    // the end, which goes to the source.
    EXPECT_EQ(Rec.Calls, (std::vector<std::string> { "leave One", "enter Two", "move Two", "leave Two", "end One null" }));
    EXPECT_FALSE(Manager().Dragging());
    // Checked apart from Capture, since a keyboard drag is capturing with no control in Capture.
    EXPECT_FALSE(WS.DragDrop.Capturing);
    EXPECT_FALSE(WS.DragDrop.Cursor) << "the cursor is given back";
}

// Each cursor set costs the window system a request for every window.
TEST_F(DragRules, TheCursorIsSetOnlyAsItChanges)
{
    Mouse(LM_MOUSEDOWN, { 15, 15 });
    EXPECT_EQ(WS.DragDrop.CursorSets, 1) << "a press over a target that accepts shows the drag cursor alone";
    // The base for the counts below: a refusal adds one, accepting again a second, the next drag a
    // third and a refused press a fourth.
    const int AtStart = WS.DragDrop.CursorSets;
    for (int X = 16; X < 26; ++X)
        Mouse(LM_MOUSEMOVE, { X, 15 });
    EXPECT_EQ(WS.DragDrop.CursorSets, AtStart) << "ten moves over one accepting target";
    Mouse(LM_MOUSEMOVE, { 105, 12 });
    EXPECT_EQ(WS.DragDrop.CursorSets, AtStart) << "another target that accepts shows the same cursor";
    Rec.AcceptOn = false;
    Mouse(LM_MOUSEMOVE, { 106, 12 });
    // Gets the same refusal as the move before it, so the two moves together add one set.
    Mouse(LM_MOUSEMOVE, { 107, 12 });
    EXPECT_EQ(WS.DragDrop.Cursor, crNoDrop);
    EXPECT_EQ(WS.DragDrop.CursorSets, AtStart + 1);
    Rec.AcceptOn = true;
    Mouse(LM_MOUSEMOVE, { 108, 12 });
    EXPECT_EQ(WS.DragDrop.Cursor, crDrag);
    EXPECT_EQ(WS.DragDrop.CursorSets, AtStart + 2);
    Mouse(LM_MOUSEUP, { 108, 12 });

    // The next drag shows its cursor afresh.
    Mouse(LM_MOUSEDOWN, { 108, 12 });
    EXPECT_EQ(WS.DragDrop.Cursor, crDrag);
    // The last drag also ended on crDrag, so comparing with that cursor would wrongly skip this
    // set. Giving the cursor back on release is not counted.
    EXPECT_EQ(WS.DragDrop.CursorSets, AtStart + 3);
    Mouse(LM_MOUSEUP, { 108, 12 });

    Rec.AcceptOn = false;
    // No release follows; the fixture's destructor cancels this drag.
    Mouse(LM_MOUSEDOWN, { 108, 12 });
    EXPECT_EQ(WS.DragDrop.Cursor, crNoDrop) << "a press where no drop is taken";
    EXPECT_EQ(WS.DragDrop.CursorSets, AtStart + 4);
}

TEST_F(DragRules, ADropLandsWhereTheDragWasLastTrackedOnTheTargetThatTookIt)
{
    Mouse(LM_MOUSEDOWN, { 15, 15 });
    Mouse(LM_MOUSEMOVE, { 105, 12 });
    Rec.Calls.clear();
    Mouse(LM_MOUSEUP, { 105, 12 });
    // The target hears the leave before the drop, so it has to be remembered past the leave. The
    // point is in its own coordinates: 105,12 less the box's corner 100,10 gives 5,2.
    EXPECT_EQ(Rec.Calls, (std::vector<std::string> { "leave Two", "drop Two 5,2", "end One Two" }));
}

TEST_F(DragRules, EscTheApplicationLosingTheFocusOrARefusalEndTheDragWithNoDrop)
{
    struct TCase {
        const char* What;
        // Ends a running drag in the case's own way. It starts with the press already made and
        // Calls emptied.
        std::function<void()> End;
    };
    const TCase Cases[] = {
        { "Esc", [&] { EXPECT_TRUE(Key(vkEscape)); } },
        { "the application losing the focus", [&] {
              TLMessage Message { LM_CANCELMODE };
              // Sent to no control, so the drag has to end without any control passing the message
              // on.
              DeliverMessage(nullptr, Message);
          } },
        { "a refusal", [&] {
              Rec.AcceptOn = false;
              Mouse(LM_MOUSEMOVE, { 105, 12 });
              Mouse(LM_MOUSEUP, { 105, 12 });
          } },
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        Rec.AcceptOn = true;
        Mouse(LM_MOUSEDOWN, { 15, 15 });
        ASSERT_TRUE(Manager().Dragging());
        Rec.Calls.clear();
        C.End();
        EXPECT_FALSE(Manager().Dragging());
        // Has to stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_FALSE(Rec.Calls.empty());
        EXPECT_EQ(Rec.Calls.back(), "end One null");
        for (const std::string& Call : Rec.Calls)
            EXPECT_EQ(Call.find("drop"), std::string::npos) << Call;
    }
}

// Starts each test with box One picked up by Space. Calls may already hold entries from the
// pick-up, so tests look at the last call or clear the list first.
class KeyMove : public DragRules {
protected:
    KeyMove()
    {
        Boxes[0]->SetFocus();
        // An EXPECT, since GoogleTest's ASSERT macros return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(Key(vkSpace));
    }

    TRect Place() const
    {
        TRect P;
        // Filled in by LandingPlace but not looked at here; callers compare the rectangle alone.
        bool Accepted = false;
        EXPECT_TRUE(Manager().LandingPlace(Form.get(), P, Accepted));
        return P;
    }
};

TEST_F(KeyMove, SpacePicksUpTheArrowsCarryAndSpaceDropsWithNoPartForThePointer)
{
    EXPECT_TRUE(Manager().KeyDragging());
    EXPECT_TRUE(WS.DragDrop.Capturing);
    EXPECT_EQ(WS.DragDrop.Capture, nullptr) << "the pointer is no part of it";
    EXPECT_FALSE(WS.DragDrop.Cursor);
    EXPECT_EQ(Place(), Bounds(10, 10, 20, 20));
    const int F = FocusFrameWidth;
    EXPECT_EQ(Window().Surface()->LandingFrame, Bounds(10 - F, 10 - F, 20 + 2 * F, 20 + 2 * F));

    struct TCase {
        TKeyCode Key;
        TShiftState Shift;
        TPoint Corner;
    };
    // Each case goes on from where the one before left the box. A plain arrow moves it by 1 and
    // Shift by 10. Shift+Left from 11 would reach 1 but stops at FocusFrameWidth, which puts the
    // landing frame's left edge at 0.
    const TCase Cases[] = {
        { vkRight, 0, { 11, 10 } },
        { vkDown, ssShift, { 11, 20 } },
        { vkLeft, ssShift, { FocusFrameWidth, 20 } },
        { vkUp, 0, { FocusFrameWidth, 19 } },
        // Its grab point off the box's own place, over bare window.
        { vkDown, ssShift, { FocusFrameWidth, 29 } },
    };
    for (const TCase& C : Cases) {
        EXPECT_TRUE(Key(C.Key, C.Shift));
        EXPECT_EQ(Place(), Bounds(C.Corner.X, C.Corner.Y, 20, 20)) << "after key " << C.Key;
    }
    EXPECT_TRUE(Key(vkSpace, 0, true)) << "the Space held down";
    EXPECT_TRUE(Manager().Dragging()) << "its repeats drop nothing";
    Rec.Calls.clear();
    EXPECT_TRUE(Key(vkSpace));
    EXPECT_FALSE(Manager().Dragging());
    // This Space is a drop, yet the last case left the grab point over bare window, so there is no
    // target to name.
    EXPECT_EQ(Rec.Calls.back(), "end One null");
    EXPECT_FALSE(Window().Surface()->LandingFrame) << "the frame goes with the drag";
}

TEST_F(KeyMove, APressOfTheMouseCancelsItAndGoesOnAsAPress)
{
    // Built by hand rather than through Mouse, to go in with no receiving control and to show
    // Handled itself. Left false, it lets the press carry on to what lies under it.
    TLMessage Press { LM_MOUSEDOWN };
    Press.ScreenPos = Form->ClientToScreen({ 105, 15 });
    DeliverMessage(nullptr, Press);
    EXPECT_FALSE(Manager().Dragging());
    EXPECT_FALSE(Press.Handled);
    EXPECT_EQ(Rec.Calls.back(), "end One null");
}

TEST_F(KeyMove, TheScreenReaderHearsEveryKeyBeforeTheDragTakesItAndTheFormHearsNone)
{
    struct TListener : TMessageHook {
        TListener() : TMessageHook(hsScreenReader) { }
        void HookMessage(TControl*, TLMessage& Message) override
        {
            if (Message.Msg != LM_KEYDOWN)
                return;
            Heard.push_back(Message.Key);
            // Sampled while the key is being heard. For Esc the value true proves the order: had
            // the drag acted first, it would already be over.
            Dragging.push_back(TDragManager::Instance().Dragging());
        }
        std::vector<TKeyCode> Heard;
        std::vector<bool> Dragging;
    } Listener;
    WatchFormKeys();

    for (TKeyCode K : { vkRight, vkDown, vkEscape })
        EXPECT_TRUE(Key(K));
    EXPECT_EQ(Listener.Heard, (std::vector<TKeyCode> { vkRight, vkDown, vkEscape }));
    EXPECT_EQ(Listener.Dragging, (std::vector<bool> { true, true, true })) << "each heard before the drag acted";
    EXPECT_TRUE(FormKeys.empty());
    EXPECT_FALSE(Manager().Dragging());
}

} // namespace
