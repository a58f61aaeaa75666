#include "AccessibleEvents.h"
#include "WindowHandle.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A shape with an on/off state of its own, as a program's control has one.
class TLamp : public TShape {
public:
    using TShape::TShape;
    TAccessibleCheck AccessibleCheck() const override { return Lit ? ckChecked : ckUnchecked; }
    void SetLit(bool Value)
    {
        Lit = Value;
        AccessibleChanged(acState);
    }
    bool Lit = false;
};

// A window with a picture under two overlapping shapes, a label and a
// button: what a screen reader finds on it.
class AccessibleSurface : public testing::Test {
protected:
    AccessibleSurface()
    {
        Form.SetClientWidth(200);
        Form.SetClientHeight(120);
        Picture = Add<TImage>("Plan", 0, 0, 200, 120);
        Lower = Add<TShape>("Lower", 10, 10, 24, 24);
        Upper = Add<TShape>("Upper", 20, 20, 24, 24);
        Caption = Add<TLabel>("", 100, 10, 0, 0);
        Caption->SetCaption("Ready");
        Button = new TButton(&Form);
        Button->SetParent(&Form);
        Button->SetBounds(120, 80, 60, 25);
        Button->SetCaption("Go");
        Form.Show();
    }

    template <class T>
    T* Add(const char* Name, int Left, int Top, int Width, int Height)
    {
        auto* C = new T(&Form);
        C->SetBounds(Left, Top, Width, Height);
        if (*Name)
            C->SetAccessibleName(Name);
        C->SetParent(&Form);
        return C;
    }

    QAccessibleInterface* Surface() const { return QAccessible::queryAccessibleInterface(WidgetOf(Form)); }

    // The surface's child that is the control, or null.
    QAccessibleInterface* Of(const TControl* Control) const
    {
        for (int I = 0; I < Surface()->childCount(); ++I)
            if (QAccessibleInterface* C = Surface()->child(I); C && C->text(QAccessible::Name)
                    == QString::fromStdString(Control->AccessibleName()))
                return C;
        return nullptr;
    }

    QRect OnScreen(const TControl* Control) const
    {
        TPoint P = Form.ClientToScreen({ Control->Left(), Control->Top() });
        return QRect(P.X, P.Y, Control->Width(), Control->Height());
    }

    TForm Form { nullptr };
    TImage* Picture = nullptr;
    TShape* Lower = nullptr;
    TShape* Upper = nullptr;
    TLabel* Caption = nullptr;
    TButton* Button = nullptr;
};

std::vector<QString> ChildNames(QAccessibleInterface* Parent)
{
    std::vector<QString> Names;
    for (int I = 0; I < Parent->childCount(); ++I)
        Names.push_back(Parent->child(I)->text(QAccessible::Name));
    return Names;
}

} // namespace

TEST_F(AccessibleSurface, ChildrenComeTopmostFirstTheWidgetsAboveThePaintedControls)
{
    QAccessibleInterface* S = Surface();
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->role(), QAccessible::Window);
    const std::vector<std::pair<QString, QAccessible::Role>> Want = {
        { "Go", QAccessible::PushButton }, { "Ready", QAccessible::StaticText }, { "Upper", QAccessible::Graphic },
        { "Lower", QAccessible::Graphic }, { "Plan", QAccessible::Graphic },
    };
    ASSERT_EQ(S->childCount(), static_cast<int>(Want.size()));
    for (int I = 0; I < S->childCount(); ++I) {
        SCOPED_TRACE(I);
        QAccessibleInterface* C = S->child(I);
        ASSERT_NE(C, nullptr);
        EXPECT_EQ(C->text(QAccessible::Name), Want[I].first);
        EXPECT_EQ(C->role(), Want[I].second);
        EXPECT_EQ(S->indexOfChild(C), I);
        // A widget's own interface, which is Qt's, names the widget it lies
        // on: the client surface the window scrolls, which holds it too and
        // names the window.
        if (QAccessibleInterface* P = C->parent(); C->object() && P != S) {
            ASSERT_NE(P, nullptr);
            EXPECT_EQ(P->object(), ClientWidgetOf(Form));
            EXPECT_EQ(P->parent(), S);
            EXPECT_GE(P->indexOfChild(C), 0);
        } else {
            EXPECT_EQ(C->parent(), S);
        }
        EXPECT_EQ(S->child(I), C) << "a control keeps one interface, so a screen reader can follow it";
    }
    EXPECT_EQ(S->child(-1), nullptr);
    EXPECT_EQ(S->child(5), nullptr);

    // Only what is shown is there; a control shown again is back in its place.
    Lower->SetVisible(false);
    EXPECT_EQ(ChildNames(S), (std::vector<QString> { "Go", "Ready", "Upper", "Plan" }));
    Lower->SetVisible(true);
    EXPECT_EQ(ChildNames(S), (std::vector<QString> { "Go", "Ready", "Upper", "Lower", "Plan" }));
    // A control that leaves for another parent leaves this one's children.
    TForm Other { nullptr };
    Upper->SetParent(&Other);
    EXPECT_EQ(ChildNames(S), (std::vector<QString> { "Go", "Ready", "Lower", "Plan" }));
    EXPECT_EQ(Of(Upper), nullptr);
    Upper->SetParent(&Form);
    // Joining again puts it on top.
    EXPECT_EQ(ChildNames(S), (std::vector<QString> { "Go", "Upper", "Ready", "Lower", "Plan" }));
}

// A screen reader's mouse review walks the children in order and takes the
// first whose box holds the pointer: that must be what hit testing, and the
// mouse, find there.
TEST_F(AccessibleSurface, TheFirstChildHoldingAPointIsTheOneTheMouseWouldReach)
{
    QAccessibleInterface* S = Surface();
    int Points = 0;
    for (int Y = 0; Y < 120; Y += 3)
        for (int X = 0; X < 200; X += 3) {
            TPoint P = Form.ClientToScreen({ X, Y });
            QAccessibleInterface* First = nullptr;
            for (int I = 0; I < S->childCount() && !First; ++I)
                if (S->child(I)->rect().contains(P.X, P.Y))
                    First = S->child(I);
            ASSERT_EQ(First, S->childAt(P.X, P.Y)) << "at " << X << "," << Y;
            ++Points;
        }
    EXPECT_GT(Points, 2000);
}

TEST_F(AccessibleSurface, EachChildHasItsPlaceOnTheScreenAndFollowsAMove)
{
    for (TControl* C : std::initializer_list<TControl*> { Picture, Lower, Upper, Caption }) {
        SCOPED_TRACE(C->AccessibleName());
        ASSERT_NE(Of(C), nullptr);
        EXPECT_EQ(Of(C)->rect(), OnScreen(C));
        EXPECT_FALSE(Of(C)->rect().isEmpty());
    }
    EXPECT_EQ(Of(Caption)->rect().size(), QSize(Caption->Width(), Caption->Height()))
        << "the label's place is its painted text's";
    Upper->SetBounds(50, 60, 30, 20);
    EXPECT_EQ(Of(Upper)->rect(), OnScreen(Upper));
    EXPECT_EQ(Of(Upper)->rect().size(), QSize(30, 20));
    WidgetOf(Form)->move(WidgetOf(Form)->pos() + QPoint(7, 5));
    EXPECT_EQ(Of(Upper)->rect(), OnScreen(Upper)) << "the window moved";
}

TEST_F(AccessibleSurface, HitTestingFindsWhatTheMouseWouldPressTopmostFirst)
{
    enum TUpper { Shown, Disabled, Hidden };
    struct TCase {
        int X, Y;
        TUpper UpperIs;
        const char* Want; // null: nothing there
    };
    const TCase Cases[] = {
        { 25, 25, Shown, "Upper" },     // where the two shapes overlap
        { 12, 12, Shown, "Lower" },     // the lower shape alone
        { 43, 43, Shown, "Upper" },     // the upper shape's last pixel
        { 44, 44, Shown, "Plan" },      // just past it: the picture
        { 5, 100, Shown, "Plan" },
        { 101, 11, Shown, "Ready" },
        { 130, 90, Shown, "Go" },       // the button lies above the picture
        { 25, 25, Disabled, "Lower" },  // the mouse passes a disabled control by
        { 25, 25, Hidden, "Lower" },
        { 210, 50, Shown, nullptr },    // outside the window
    };
    QAccessibleInterface* S = Surface();
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.X << "," << C.Y << " upper " << C.UpperIs);
        Upper->SetEnabled(C.UpperIs != Disabled);
        Upper->SetVisible(C.UpperIs != Hidden);
        TPoint P = Form.ClientToScreen({ C.X, C.Y });
        QAccessibleInterface* Hit = S->childAt(P.X, P.Y);
        if (!C.Want) {
            EXPECT_EQ(Hit, nullptr);
            continue;
        }
        ASSERT_NE(Hit, nullptr);
        EXPECT_EQ(Hit->text(QAccessible::Name), QString(C.Want));
        if (TGraphicControl* Pressed = Form.GraphicControlAt({ C.X, C.Y }); Pressed && Hit->object() == nullptr) {
            EXPECT_EQ(Hit, Of(Pressed)) << "the same control the mouse would press";
        }
    }
}

TEST_F(AccessibleSurface, NamesRolesAndStatesComeFromTheControls)
{
    // A label is read by its caption, unless it is given a name of its own.
    EXPECT_EQ(Of(Caption)->text(QAccessible::Name), "Ready");
    Caption->SetAccessibleName("Status");
    EXPECT_EQ(Surface()->child(1)->text(QAccessible::Name), "Status");
    // A windowed control's name goes to its widget, which speaks for itself.
    Button->SetAccessibleName("Begin");
    EXPECT_EQ(Surface()->child(0)->text(QAccessible::Name), "Begin");
    // A shape has no name but what it is given.
    auto* Plain = Add<TShape>("", 60, 60, 10, 10);
    EXPECT_EQ(Plain->AccessibleName(), "");
    EXPECT_EQ(Plain->AccessibleRole(), arGraphic);

    QAccessible::State S = Of(Lower)->state();
    EXPECT_FALSE(S.invisible);
    EXPECT_FALSE(S.disabled);
    EXPECT_FALSE(S.focusable) << "the keyboard reaches the widgets only";
    EXPECT_FALSE(S.movable);
    EXPECT_FALSE(S.checkable);
    Lower->SetDragMode(dmAutomatic);
    Lower->SetEnabled(false);
    S = Of(Lower)->state();
    EXPECT_TRUE(S.movable) << "the mouse drags it";
    EXPECT_TRUE(S.disabled);

    auto* Lamp = Add<TLamp>("Lamp", 150, 10, 10, 10);
    EXPECT_TRUE(Of(Lamp)->state().checkable);
    EXPECT_FALSE(Of(Lamp)->state().checked);
    Lamp->SetLit(true);
    EXPECT_TRUE(Of(Lamp)->state().checked);
}

TEST_F(AccessibleSurface, EachChangeIsAnnouncedAndANonChangeIsNot)
{
    TAccessibleEvents Events;
    auto* Lamp = Add<TLamp>("Lamp", 150, 10, 10, 10);
    Events.Take();
    struct TCase {
        const char* What;
        std::function<void()> Act;
        QAccessible::Event Type; // InvalidEvent: nothing at all is announced
        QString Name;            // of the control that announces it
    };
    const TCase Cases[] = {
        { "a move", [&] { Upper->SetLeft(60); }, QAccessible::LocationChanged, "Upper" },
        { "a resize", [&] { Upper->SetWidth(30); }, QAccessible::LocationChanged, "Upper" },
        { "the same place again", [&] { Upper->SetBounds(60, 20, 30, 24); }, QAccessible::InvalidEvent, "" },
        { "a new caption", [&] { Caption->SetCaption("Set"); }, QAccessible::NameChanged, "Set" },
        { "the same caption", [&] { Caption->SetCaption("Set"); }, QAccessible::InvalidEvent, "" },
        { "a name given", [&] { Lower->SetAccessibleName("Low"); }, QAccessible::NameChanged, "Low" },
        { "hiding", [&] { Lower->SetVisible(false); }, QAccessible::ObjectDestroyed, "Low" },
        { "showing", [&] { Lower->SetVisible(true); }, QAccessible::ObjectCreated, "Low" },
        { "a state", [&] { Lamp->SetLit(true); }, QAccessible::StateChanged, "Lamp" },
        { "a new control", [&] { Add<TShape>("New", 5, 5, 5, 5); }, QAccessible::ObjectCreated, "New" },
        { "a control freed", [&] { delete Upper; Upper = nullptr; }, QAccessible::ObjectDestroyed, "Upper" },
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        C.Act();
        std::vector<TAccessibleEvents::TEvent> Seen;
        for (const auto& E : Events.Take())
            if (E.Painted) // widgets announce for themselves
                Seen.push_back(E);
        if (C.Type == QAccessible::InvalidEvent) {
            EXPECT_TRUE(Seen.empty()) << Seen.size() << " events, the first " << Seen.front().Type;
            continue;
        }
        // A new caption also resizes the label, which is announced too.
        std::erase_if(Seen, [&](const auto& E) { return E.Type != C.Type; });
        ASSERT_EQ(Seen.size(), 1u);
        EXPECT_EQ(Seen[0].Name, C.Name);
        if (C.Type == QAccessible::StateChanged) {
            EXPECT_TRUE(Seen[0].CheckedChanged);
        }
    }
    // A label with a name of its own keeps it through a new caption.
    Caption->SetAccessibleName("Status");
    Events.Take();
    Caption->SetCaption("Other");
    EXPECT_TRUE(Events.TakeNames(Of(Caption), QAccessible::NameChanged).empty());
    EXPECT_EQ(Of(Caption)->text(QAccessible::Name), "Status");
}

TEST_F(AccessibleSurface, AFreedControlsInterfaceGoesWithIt)
{
    QAccessibleInterface* Interface = Of(Upper);
    ASSERT_NE(Interface, nullptr);
    QAccessible::Id Id = QAccessible::uniqueId(Interface);
    ASSERT_EQ(QAccessible::accessibleInterface(Id), Interface);
    delete Upper;
    EXPECT_EQ(QAccessible::accessibleInterface(Id), nullptr);
    EXPECT_EQ(ChildNames(Surface()), (std::vector<QString> { "Go", "Ready", "Lower", "Plan" }));
}

TEST_F(AccessibleSurface, AnAnnouncementIsANotificationOfTheWindowShownWithTheText)
{
    TAccessibleEvents Events;
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
    const int Before = Surface()->childCount();
    Form.Announce("Water on");
    ASSERT_EQ(Events.TakeSpoken(), std::vector<QString> { "Water on" });
    ASSERT_EQ(Surface()->childCount(), Before + 1);
    QAccessibleInterface* Note = Surface()->child(Before);
    EXPECT_EQ(Note->role(), QAccessible::Notification);
    EXPECT_EQ(Note->text(QAccessible::Name), "Water on");
    EXPECT_EQ(Note->parent(), Surface());
    EXPECT_EQ(Surface()->indexOfChild(Note), Before);
    EXPECT_FALSE(Note->state().invisible);
    EXPECT_TRUE(Note->rect().isEmpty()) << "the pointer never finds it";

    // Each announcement is news, the same words again too, each through an
    // object of its own that keeps its words until a screen reader has had
    // time to read them, however fast the next comes; the window lists the
    // newest.
    Form.Announce("Water on");
    Form.Announce("Water off");
    EXPECT_EQ(Events.TakeSpoken(), (std::vector<QString> { "Water on", "Water off" }));
    EXPECT_EQ(Note->text(QAccessible::Name), "Water on");
    QAccessibleInterface* Newest = Surface()->child(Before);
    EXPECT_NE(Newest, Note);
    EXPECT_EQ(Newest->text(QAccessible::Name), "Water off");
    EXPECT_EQ(Surface()->childCount(), Before + 1);
    const QAccessible::Id NoteId = QAccessible::uniqueId(Note);
    for (int I = 0; I < 10; ++I)
        Form.Announce("Drip");
    EXPECT_EQ(Events.TakeSpoken().size(), 10u);
    EXPECT_EQ(QAccessible::accessibleInterface(NoteId), nullptr) << "only the last few are kept";
    EXPECT_EQ(Surface()->childCount(), Before + 1);

    Form.Announce("");
    EXPECT_TRUE(Events.TakeSpoken().empty()) << "nothing to say";

    // A window's announcements go with it.
    QAccessible::Id GoneId = 0;
    {
        TForm Gone { nullptr };
        Gone.SetClientWidth(50);
        Gone.SetClientHeight(50);
        Gone.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Gone)));
        Gone.Announce("Bye");
        ASSERT_EQ(Events.TakeSpoken(), std::vector<QString> { "Bye" });
        QAccessibleInterface* GoneSurface = QAccessible::queryAccessibleInterface(WidgetOf(Gone));
        GoneId = QAccessible::uniqueId(GoneSurface->child(GoneSurface->childCount() - 1));
    }
    EXPECT_EQ(QAccessible::accessibleInterface(GoneId), nullptr);
    QAccessibleInterface* Last = Surface()->child(Before);
    EXPECT_EQ(QAccessible::accessibleInterface(QAccessible::uniqueId(Last)), Last) << "another window's stay";
}

TEST_F(AccessibleSurface, AWindowThatIsNotActiveAnnouncesNothing)
{
    TAccessibleEvents Events;
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
    TForm Other { nullptr };
    Other.SetClientWidth(50);
    Other.SetClientHeight(50);
    Other.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Other)));
    Form.Announce("Water on");
    EXPECT_TRUE(Events.TakeSpoken().empty());
    Other.Announce("Other on");
    EXPECT_EQ(Events.TakeSpoken(), std::vector<QString> { "Other on" });
}
