#include "AccessibleEvents.h"
#include "WindowHandle.h"
#include "MainWindow.h"
#include "platform/DragDrop.h"
#include "platform/SysUtils.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>

namespace {

struct TPlace {
    int Id, Left, Top;
};
constexpr TPlace NozzlePlaces[] = {
    { 1, 216, 136 }, { 2, 424, 128 }, { 3, 496, 352 }, { 4, 320, 488 }, { 5, 144, 352 },
    { 6, 326, 208 }, { 7, 396, 266 }, { 8, 368, 358 }, { 9, 276, 356 }, { 10, 250, 266 },
};

// The window as a screen reader is given it.
class ScreenReader : public MainWindow {
protected:
    QAccessibleInterface* Window() const { return QAccessible::queryAccessibleInterface(WidgetOf(Form)); }

    QAccessibleInterface* Named(const QString& Name) const
    {
        for (int I = 0; I < Window()->childCount(); ++I)
            if (QAccessibleInterface* C = Window()->child(I); C->text(QAccessible::Name) == Name)
                return C;
        return nullptr;
    }

    QAccessibleInterface* NozzleNamed(int Id) const { return Named(QString("Nozzle %1").arg(Id)); }

    QRect OnScreen(int Left, int Top, int Width, int Height) const
    {
        TPoint P = Form->ClientToScreen({ Left, Top });
        return QRect(P.X, P.Y, Width, Height);
    }
};

} // namespace

TEST_F(ScreenReader, FindsThePlanTheAverageAndTenIdleNozzlesAtTheirPlaces)
{
    QAccessibleInterface* W = Window();
    EXPECT_EQ(W->role(), QAccessible::Window);
    EXPECT_EQ(W->text(QAccessible::Name), "Jettora  Version 2.0");

    // Topmost first, as the mouse meets them: the widgets, then the nozzles
    // from the last laid on the plan, the average label, and the plan below
    // them all.
    const int Painted = W->childCount() - 12;
    for (int I = 0; I < Painted; ++I)
        EXPECT_NE(W->child(I)->object(), nullptr) << "child " << I << " is a widget";

    QAccessibleInterface* Plan = W->child(Painted + 11);
    EXPECT_EQ(Plan->text(QAccessible::Name), "Fountain plan");
    EXPECT_EQ(Plan->role(), QAccessible::Graphic);
    EXPECT_EQ(Plan->rect(), OnScreen(48, 8, 585, 609));

    QAccessibleInterface* Average = W->child(Painted + 10);
    EXPECT_EQ(Average->text(QAccessible::Name), "Avg. Nbr On: 0.00");
    EXPECT_EQ(Average->role(), QAccessible::StaticText);

    for (const TPlace& P : NozzlePlaces) {
        SCOPED_TRACE(P.Id);
        QAccessibleInterface* N = W->child(Painted + 10 - P.Id);
        ASSERT_NE(N, nullptr);
        EXPECT_EQ(N->text(QAccessible::Name), QString("Nozzle %1").arg(P.Id));
        EXPECT_EQ(N->role(), QAccessible::Graphic);
        EXPECT_EQ(N->text(QAccessible::Description), "idle");
        EXPECT_TRUE(N->state().checkable);
        EXPECT_FALSE(N->state().checked);
        EXPECT_TRUE(N->state().movable);
        EXPECT_TRUE(N->state().focusable) << "the keyboard reaches the nozzles";
        EXPECT_FALSE(N->state().focused) << "until the plan is reached";
        EXPECT_EQ(N->rect(), OnScreen(P.Left, P.Top, 24, 24));
    }
}

TEST_F(ScreenReader, ANozzleIsNamedByItsNumberAlsoWhenTheNumberIsNotDrawn)
{
    Nozzle(3)->ShowId = false;
    ASSERT_NE(NozzleNamed(3), nullptr);
    EXPECT_EQ(Window()->indexOfChild(NozzleNamed(3)), Window()->indexOfChild(NozzleNamed(4)) + 1);
}

TEST_F(ScreenReader, FocusStartsOnStartAndTabGoesToStopThenTheTextBox)
{
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(Form->StartBtn));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(Form->StopBtn));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(Form->Memo1));
}

TEST_F(ScreenReader, EachSwitchOfAFiringRunIsAnnouncedAndReadsAsFiringOrIdle)
{
    TAccessibleEvents Events;
    QAccessibleInterface* One = NozzleNamed(1);
    QAccessibleInterface* Average = Named("Avg. Nbr On: 0.00");
    Form->StartBtnClick(Form->StartBtn);
    EXPECT_TRUE(Events.TakeNames(One, QAccessible::StateChanged).empty()) << "nothing switches before its second";

    // The run's first two switches: nozzle 1 on, then off again.
    struct TSwitch {
        bool Firing;
        const char* Average;
    };
    for (TSwitch S : { TSwitch { true, "Avg. Nbr. On:  1.00" }, TSwitch { false, "Avg. Nbr. On:  0.50" } }) {
        SCOPED_TRACE(S.Average);
        WaitOneCycle();
        std::vector<TAccessibleEvents::TEvent> Seen = Events.Take();
        auto Count = [&](QAccessibleInterface* I, QAccessible::Event Type) {
            return std::count_if(Seen.begin(), Seen.end(), [&](const auto& E) {
                return E.Interface == I && E.Type == Type && (Type != QAccessible::StateChanged || E.CheckedChanged);
            });
        };
        EXPECT_EQ(Count(One, QAccessible::StateChanged), 1);
        EXPECT_EQ(Count(One, QAccessible::DescriptionChanged), 1);
        EXPECT_EQ(Count(Average, QAccessible::NameChanged), 1);
        EXPECT_EQ(One->state().checked, S.Firing);
        EXPECT_EQ(One->text(QAccessible::Description), S.Firing ? "firing" : "idle");
        EXPECT_EQ(Average->text(QAccessible::Name), S.Average);
        for (int Id = 2; Id <= 10; ++Id)
            EXPECT_EQ(Count(NozzleNamed(Id), QAccessible::StateChanged), 0) << "nozzle " << Id;
    }
}

TEST_F(ScreenReader, SettingAStateAgainAnnouncesNothing)
{
    TAccessibleEvents Events;
    Nozzle(2)->IsOn = false;
    EXPECT_TRUE(Events.Take().empty());
    Nozzle(2)->IsOn = true;
    EXPECT_EQ(Events.TakeNames(NozzleNamed(2), QAccessible::StateChanged).size(), 1u);
    EXPECT_TRUE(NozzleNamed(2)->state().checked);
}

TEST_F(ScreenReader, ADroppedNozzleIsFoundAtItsNewPlace)
{
    TAccessibleEvents Events;
    QAccessibleInterface* Five = NozzleNamed(5);
    // The drop as the window handles it: grabbed at the nozzle's centre,
    // dropped at 100,300 on the picture.
    Mouse->SetCursorPos(Nozzle(5)->ClientToScreen({ 12, 12 }));
    TDragObject* DragObject = nullptr;
    Form->NozzleStartDrag(Nozzle(5), DragObject);
    ASSERT_EQ(Form->DragOffset(), (TPoint { 12, 12 }));
    Form->NozzleDragDrop(Form->Image1, Nozzle(5), 100 - 48, 300 - 8);
    EXPECT_EQ(Events.TakeNames(Five, QAccessible::LocationChanged).size(), 2u) << "left, then top";
    EXPECT_EQ(Five->rect(), OnScreen(100 - 12, 300 - 12, 24, 24));
    TPoint Centre = Form->ClientToScreen({ 100, 300 });
    EXPECT_EQ(Window()->childAt(Centre.X, Centre.Y), Five);
}

TEST_F(ScreenReader, EachCycleIsSpokenAsTheNozzleItsNewStateAndTheAverage)
{
    TAccessibleEvents Events;
    Form->StartBtnClick(Form->StartBtn);
    EXPECT_TRUE(Events.TakeSpoken().empty()) << "nothing is said before the first switch";
    WaitOneCycle();
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 1 firing, average 1.00" }) << "the first at once";
    // The average is said as the label shows it, with the user's separator.
    const char Separator = DecimalSeparator();
    SetDecimalSeparator(',');
    std::vector<QString> Spoken;
    for (int I = 0; I < 12 && Spoken.empty(); ++I) {
        WaitOneCycle();
        Spoken = Events.TakeSpoken();
    }
    ASSERT_EQ(Spoken.size(), 1u);
    EXPECT_TRUE(Spoken[0].contains(QRegularExpression("^Nozzle [0-9]+ (firing|idle), average [0-9],[0-9][0-9]$")))
        << Spoken[0].toStdString();
    SetDecimalSeparator(Separator);
}

// A screen reader queues what it is given; a cycle's words take five seconds
// at a slow voice, and a cycle a second would leave the listener further
// behind with every second. What is spoken is the newest cycle each time, no
// sooner than the one before can have been heard at that voice and the
// listener has had as long again to themselves, and no later than a cycle
// after that.
TEST_F(ScreenReader, ARunIsSpokenAsFastAsASlowVoiceCanSayItAlwaysItsNewestCycle)
{
    TAccessibleEvents Events;
    Form->StartBtnClick(Form->StartBtn);
    std::int64_t Last = -1;
    int Heard = 0;
    auto Shown = [&] { return QString::fromStdString(Average().substr(Average().find(':') + 3)); };
    for (int Step = 0; Step < 600; ++Step) {
        // The cycle that switches in the same millisecond as the one waiting
        // is spoken may come after it.
        const QString Before = Shown();
        Clock.Advance(100);
        QCoreApplication::processEvents();
        std::vector<QString> Spoken = Events.TakeSpoken();
        if (Spoken.empty())
            continue;
        ASSERT_EQ(Spoken.size(), 1u) << "at " << Clock.Now() << " ms";
        ++Heard;
        EXPECT_TRUE(Spoken[0].endsWith(Shown()) || Spoken[0].endsWith(Before))
            << Spoken[0].toStdString() << " is not the newest cycle, whose label reads " << Average();
        // "Nozzle 9 firing, average 0.67" with the role said before it: nine
        // words, 5.4 s at 100 words a minute, and as long again.
        if (Last >= 0) {
            EXPECT_GE(Clock.Now() - Last, 10800) << "at " << Clock.Now() << " ms";
            EXPECT_LE(Clock.Now() - Last, 11800) << "at " << Clock.Now() << " ms";
        }
        Last = Clock.Now();
    }
    EXPECT_GE(Heard, 5) << "in a minute";
}

// The screen reader reads the focused nozzle as it switches, naming it: the
// window adds only its state and the average, once the listener is free.
TEST_F(ScreenReader, TheFocusedNozzlesSwitchIsNamedOnceByTheScreenReaderAndItsStateAdded)
{
    TAccessibleEvents Events;
    Nozzle(1)->SetFocus();
    Form->StartBtnClick(Form->StartBtn);
    WaitOneCycle();
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "firing, average 1.00" }) << "the run's first switch";
    WaitOneCycle();
    EXPECT_TRUE(Events.TakeSpoken().empty()) << "the reading alone, while the listener hears the first";
    for (int I = 0; I < 30; ++I) {
        WaitOneCycle();
        for (const QString& Line : Events.TakeSpoken())
            EXPECT_FALSE(Line.startsWith("Nozzle 1 ")) << "the focused nozzle named twice: " << Line.toStdString();
    }
}

// Say-all and the caret read the text box a line at a time: the run leaves
// its reader a line only as often as they must hear the newest state.
TEST_F(ScreenReader, WhileTheTextBoxHasTheFocusTheRunLeavesItsReaderMoreTime)
{
    TAccessibleEvents Events;
    WidgetOf(Form->Memo1)->setFocus();
    Form->StartBtnClick(Form->StartBtn);
    std::vector<std::int64_t> At;
    for (int Step = 0; Step < 500; ++Step) {
        Clock.Advance(100);
        QCoreApplication::processEvents();
        if (!Events.TakeSpoken().empty())
            At.push_back(Clock.Now());
    }
    ASSERT_GE(At.size(), 3u);
    // Three times as long as a line takes is more than the 12 s after which
    // the newest state is given anyway.
    for (std::size_t I = 1; I < At.size(); ++I) {
        EXPECT_GE(At[I] - At[I - 1], 12000);
        EXPECT_LE(At[I] - At[I - 1], 13000);
    }
}

// Each caret move in the text box is answered by the screen reader with the
// letter or the line it comes to: a cycle line given after it would be cut
// unheard by the next key, so only the newest state every 12 s is.
TEST_F(ScreenReader, CaretMovesInTheTextBoxKeepTheListenerReading)
{
    TAccessibleEvents Events;
    WidgetOf(Form->Memo1)->setFocus();
    Form->StartBtnClick(Form->StartBtn);
    std::vector<std::int64_t> At;
    for (int Key = 0; Key < 22; ++Key) {
        QTest::keyClick(WidgetOf(Form->Memo1), Key % 4 == 3 ? Qt::Key_Down : Qt::Key_Right);
        for (int Step = 0; Step < 12; ++Step) {
            Clock.Advance(100);
            QCoreApplication::processEvents();
            if (!Events.TakeSpoken().empty())
                At.push_back(Clock.Now());
        }
    }
    ASSERT_EQ(At.size(), 2u) << "in 26 s of caret moves";
    EXPECT_GE(At[1] - At[0], 12000);
    EXPECT_LE(At[1] - At[0], 13000);
}

// A screen reader stops speaking at a key press: the listener is free again.
TEST_F(ScreenReader, AfterAKeyPressTheRunsNextCycleIsSpokenAtOnce)
{
    TAccessibleEvents Events;
    Form->StartBtnClick(Form->StartBtn);
    WaitOneCycle();
    EXPECT_EQ(Events.TakeSpoken().size(), 1u);
    WaitOneCycle();
    EXPECT_TRUE(Events.TakeSpoken().empty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    WaitOneCycle();
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 9 firing, average 0.67" });
}

TEST_F(ScreenReader, TheLastSwitchOfARunIsSpokenAtOnce)
{
    TAccessibleEvents Events;
    Form->StartBtnClick(Form->StartBtn);
    WaitOneCycle();
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 1 firing, average 1.00" });
    Form->StopBtnClick(Form->StopBtn);
    WaitOneCycle();
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 1 idle, average 0.50" });
    EXPECT_FALSE(Form->CycleWaiting());
}

TEST_F(ScreenReader, ACycleLeavesAKeyboardMovesRestingPlaceToBeSpoken)
{
    TAccessibleEvents Events;
    std::vector<QString> Spoken;
    auto Wait = [&](int Milliseconds) {
        for (int I = 0; I < Milliseconds; I += 100) {
            Clock.Advance(100);
            QCoreApplication::processEvents();
            std::vector<QString> More = Events.TakeSpoken();
            Spoken.insert(Spoken.end(), More.begin(), More.end());
        }
    };
    Nozzle(2)->SetFocus();
    Form->StartBtnClick(Form->StartBtn);
    Wait(1100);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    Wait(2000);
    // Onto the text box, where nothing takes a drop.
    for (int I = 0; I < 24; ++I)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    Wait(2000);
    std::vector<QString> Move;
    std::copy_if(Spoken.begin(), Spoken.end(), std::back_inserter(Move),
                 [](const QString& S) { return S.startsWith("Nozzle 2 "); });
    EXPECT_EQ(Move, (std::vector<QString> { "Nozzle 2 picked up", "Nozzle 2 at x 376, y 120 on the plan",
                                           "Nozzle 2 cannot be dropped here" }))
        << Spoken.size() << " utterances, cycles among them";
    EXPECT_GE(Spoken.size(), Move.size() + 1) << "the run was heard too";
}

TEST_F(ScreenReader, F2ReadsTheRunsStateWhereverTheFocusIs)
{
    TAccessibleEvents Events;
    auto F2 = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        return Events.TakeSpoken();
    };
    EXPECT_EQ(F2(), std::vector<QString> { "Average 0.00, 0 nozzles firing, stopped" });
    Form->StartBtnClick(Form->StartBtn);
    WaitOneCycle();
    Events.Take();
    EXPECT_EQ(F2(), std::vector<QString> { "Average 1.00, 1 nozzle firing, running" });
    for (QWidget* Focus : { WidgetOf(Form->Memo1), WidgetOf(Form->StaticText1), WidgetOf(Form->StopBtn) }) {
        Focus->setFocus();
        EXPECT_EQ(F2(), std::vector<QString> { "Average 1.00, 1 nozzle firing, running" });
    }
    Nozzle(3)->SetFocus();
    EXPECT_EQ(F2(), std::vector<QString> { "Average 1.00, 1 nozzle firing, running" });
    Form->StopBtnClick(Form->StopBtn);
    WaitOneCycle();
    Events.Take();
    EXPECT_EQ(F2(), std::vector<QString> { "Average 0.50, 0 nozzles firing, stopped" });
}

TEST_F(ScreenReader, ARunInAWindowThatIsNotActiveGoesOnInSilence)
{
    TAccessibleEvents Events;
    Form->StartBtnClick(Form->StartBtn);
    QWidget Other;
    Other.resize(50, 50);
    Other.show();
    Other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Other));
    WaitOneCycle();
    EXPECT_TRUE(Nozzle(1)->IsOn) << "the run goes on";
    EXPECT_TRUE(Events.TakeSpoken().empty());
    WidgetOf(Form)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
    WaitOneCycle();
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 1 idle, average 0.50" });
}

TEST_F(ScreenReader, ADropSaysWhereOnThePlanTheNozzleNowStandsAndACancelSaysSo)
{
    TAccessibleEvents Events;
    TDragManager& Manager = TDragManager::Instance();
    auto Drag = [&](TPoint To) {
        TPoint Grab = Nozzle(5)->ClientToScreen({ 12, 12 });
        Mouse->SetCursorPos(Grab);
        Manager.BeginDrag(Nozzle(5), Grab);
        Manager.DragTo(Form->ClientToScreen(To));
    };
    // Grabbed at its centre, dropped with it on 100,300 of the window: its
    // corner is at 88,288, which is 40,280 on the plan.
    Drag({ 100, 300 });
    Manager.Drop();
    EXPECT_EQ(Events.TakeSpoken(), (std::vector<QString> { "Nozzle 5 picked up", "Nozzle 5 dropped at x 40, y 280 on the plan" }));
    // Above the plan's top edge the place is negative.
    Drag({ 100, 10 });
    Manager.Drop();
    EXPECT_EQ(Events.TakeSpoken(), (std::vector<QString> { "Nozzle 5 picked up", "Nozzle 5 dropped at x 40, y -10 on the plan" }));

    Drag({ 200, 200 });
    Manager.CancelDrag();
    EXPECT_EQ(Events.TakeSpoken(), (std::vector<QString> { "Nozzle 5 picked up", "Drag of nozzle 5 cancelled" }));
    // Over the average label nothing takes the drop.
    Drag({ Form->AvgLbl->Left() + 2, Form->AvgLbl->Top() + 2 });
    Manager.Drop();
    EXPECT_EQ(Events.TakeSpoken(), (std::vector<QString> { "Nozzle 5 picked up", "Drag of nozzle 5 cancelled" }));
    EXPECT_EQ(Nozzle(5)->BoundsRect(), Bounds(88, -2, 24, 24));

    // A click moves nothing and is no drop.
    Drag({ 100, 10 });
    Manager.Drop();
    EXPECT_TRUE(Events.TakeSpoken().empty());
    EXPECT_EQ(Nozzle(5)->BoundsRect(), Bounds(88, -2, 24, 24));
}

TEST_F(ScreenReader, TheFocusedNozzleIsToldAsFocusedAndTheFooterReadsAsALink)
{
    TAccessibleEvents Events;
    auto Focused = [&] {
        QCoreApplication::processEvents(); // the nozzle is told after the widget
        std::vector<QString> Names;
        for (const auto& E : Events.Take())
            if (E.Type == QAccessible::Focus)
                Names.push_back(E.Name);
        return Names;
    };
    Nozzle(1)->SetFocus();
    std::vector<QString> Seen = Focused();
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen.back(), "Nozzle 1") << "the screen reader's focus ends on the nozzle";
    EXPECT_TRUE(NozzleNamed(1)->state().focused);
    EXPECT_EQ(NozzleNamed(1)->text(QAccessible::Description), "idle");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(Focused(), std::vector<QString> { "Nozzle 2" });
    EXPECT_FALSE(NozzleNamed(1)->state().focused);
    EXPECT_TRUE(NozzleNamed(2)->state().focused);

    // The widget that holds the focus for the nozzles speaks for the one it
    // focuses, and is not in the tree beside it.
    QAccessibleInterface* Stop = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    EXPECT_EQ(Stop->text(QAccessible::Name), "Nozzle 2");
    EXPECT_EQ(Stop->rect(), NozzleNamed(2)->rect());
    EXPECT_EQ(Window()->indexOfChild(Stop), -1);

    QAccessibleInterface* Footer = Named("Jettora by its author  -  www.jettora.example");
    ASSERT_NE(Footer, nullptr);
    EXPECT_EQ(Footer->role(), QAccessible::Link);
    EXPECT_TRUE(Footer->state().focusable);
    EXPECT_EQ(Footer->text(QAccessible::Description), "https://www.jettora.example/") << "where it leads";
}

TEST_F(ScreenReader, AKeyboardMoveIsSpokenAtThePickUpWhereTheKeysComeToRestAndAtTheDrop)
{
    TAccessibleEvents Events;
    Nozzle(1)->SetFocus();
    auto Press = [&](Qt::Key K, int Times = 1, Qt::KeyboardModifiers M = Qt::NoModifier) {
        for (int I = 0; I < Times; ++I)
            QTest::keyClick(QApplication::focusWidget(), K, M);
    };
    Events.Take();
    Press(Qt::Key_Space);
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 1 picked up" });
    Clock.Advance(600);
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 1 at x 168, y 128 on the plan" });
    // Presses in quick succession: only where they end is spoken.
    Press(Qt::Key_Right, 3);
    Clock.Advance(300);
    Press(Qt::Key_Down, 2, Qt::ShiftModifier);
    Clock.Advance(599);
    EXPECT_TRUE(Events.TakeSpoken().empty()) << "not while the keys still move it";
    Clock.Advance(1);
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 1 at x 171, y 148 on the plan" });
    // Out past the plan's left edge, onto bare window.
    Press(Qt::Key_Left, 23, Qt::ShiftModifier);
    Clock.Advance(600);
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 1 cannot be dropped here" });
    // The keys stop at the window's edge, at client x 3, and carry it back
    // from there.
    Press(Qt::Key_Right, 20, Qt::ShiftModifier);
    Press(Qt::Key_Space);
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Nozzle 1 dropped at x 155, y 148 on the plan" })
        << "the drop is spoken at once, and what was pending is dropped";
    Clock.Advance(600);
    EXPECT_TRUE(Events.TakeSpoken().empty());

    Press(Qt::Key_Space);
    Press(Qt::Key_Escape);
    EXPECT_EQ(Events.TakeSpoken(), (std::vector<QString> { "Nozzle 1 picked up", "Drag of nozzle 1 cancelled" }));
}
