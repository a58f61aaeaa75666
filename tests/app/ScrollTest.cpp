#include "MainWindow.h"
#include "WindowHandle.h"

#include <QAccessible>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

namespace {

constexpr TColor Tan = 5091790;

} // namespace

// The main window in its normal state at a size of the test's choosing, with
// the scroll bars a user would drag or click.
class ScrolledWindow : public MainWindow {
protected:
    void ResizeTo(QSize Size)
    {
        Form->SetWindowState(wsNormal);
        WidgetOf(Form)->resize(Size);
        QCoreApplication::processEvents();
        ASSERT_EQ(WidgetOf(Form)->size(), Size);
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
    bool Shown(Qt::Orientation Orientation) const
    {
        QScrollBar* B = Bar(Orientation);
        return B && B->isVisible();
    }

    // Where the control's client point shows in the window, by the control's
    // own reckoning.
    QPoint InWindow(TControl* Control, TPoint Point) const
    {
        TPoint Screen = Control->ClientToScreen(Point);
        return WidgetOf(Form)->mapFromGlobal(QPoint(Screen.X, Screen.Y));
    }

    static std::vector<TPoint> Corners(TControl* Control)
    {
        const int W = Control->Width() - 1;
        const int H = Control->Height() - 1;
        return { { 0, 0 }, { W, 0 }, { 0, H }, { W, H } };
    }

    // The window shows the control's point: the control itself (a windowed
    // one) or the client surface (a graphic one) is there, not a scroll bar,
    // the footer or nothing.
    bool InSight(TControl* Control, const std::vector<TPoint>& Points) const
    {
        for (TPoint Point : Points) {
            QPoint P = InWindow(Control, Point);
            QWidget* Under = WidgetOf(Form)->childAt(P);
            if (!WidgetOf(Form)->rect().contains(P))
                return false;
            auto* Windowed = dynamic_cast<TWinControl*>(Control);
            if (Windowed ? ControlOfWidget(Under) != Windowed : Under != ClientWidgetOf(Form))
                return false;
        }
        return true;
    }
    bool InSight(TControl* Control) const { return InSight(Control, Corners(Control)); }

    // Clicks the scroll bars' arrows, row by row from the top left, until
    // the control's points are in sight.
    bool ScrollUntilInSight(TControl* Control, const std::vector<TPoint>& Points)
    {
        QScrollBar* Across = Bar(Qt::Horizontal);
        QScrollBar* Down = Bar(Qt::Vertical);
        Across->setValue(0);
        Down->setValue(0);
        for (;;) {
            for (Across->setValue(0);; Across->triggerAction(QAbstractSlider::SliderSingleStepAdd)) {
                if (InSight(Control, Points))
                    return true;
                if (Across->value() == Across->maximum())
                    break;
            }
            if (Down->value() == Down->maximum())
                return false;
            Down->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
    }
    bool ScrollUntilInSight(TControl* Control) { return ScrollUntilInSight(Control, Corners(Control)); }

    void CheckFooterOnTheBottomEdge()
    {
        const QRect Footer = WidgetOf(Form->StaticText1)->geometry();
        const int Right = Shown(Qt::Vertical) ? InWindow(Bar(Qt::Vertical)).x() : WidgetOf(Form)->width();
        const int Bottom = Shown(Qt::Horizontal) ? InWindow(Bar(Qt::Horizontal)).y() : WidgetOf(Form)->height();
        EXPECT_EQ(Footer, QRect(0, Bottom - 20, Right, 20));
    }
};

TEST_F(ScrolledWindow, AWindowSmallerThanItsLayoutScrollsToEveryControl)
{
    struct TCase {
        QSize Size;
        bool Across, Down;
    };
    // The controls reach 961 across and 617 down, with the footer's 20 below.
    const TCase Cases[] = {
        { { 640, 461 }, true, true }, // maximised on a 640x480 screen
        { { 960, 518 }, true, true }, // maximised on 1920x1080 at scale 2
        { { 1000, 500 }, false, true },
        { { 900, 700 }, true, false },
        // Each bar takes the room that makes the other one needed.
        { { 950, 645 }, true, true },
        { { 961, 637 - 1 }, true, true },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Size.width()) + "x" + std::to_string(C.Size.height()));
        ResizeTo(C.Size);
        ASSERT_EQ(Shown(Qt::Horizontal), C.Across);
        ASSERT_EQ(Shown(Qt::Vertical), C.Down);
        std::vector<TControl*> Controls { Form->Image1, Form->AvgLbl, Form->StartBtn, Form->StopBtn, Form->Memo1 };
        for (int Id = 1; Id <= 10; ++Id)
            Controls.push_back(Nozzle(Id));
        for (TControl* Control : Controls) {
            SCOPED_TRACE(Control->Name().empty() ? "nozzle " + std::to_string(Control->Tag()) : Control->Name());
            // The picture is taller than some of these windows: each of its
            // corners comes into sight, if not all at once.
            for (TPoint Corner : Corners(Control)) {
                SCOPED_TRACE(std::to_string(Corner.X) + "," + std::to_string(Corner.Y));
                ASSERT_TRUE(ScrollUntilInSight(Control, { Corner }));
                CheckFooterOnTheBottomEdge();
            }
            if (Control->Height() < 400) {
                EXPECT_TRUE(ScrollUntilInSight(Control)) << "all at once";
            }
            if (auto* N = dynamic_cast<TNozzle*>(Control)) {
                QPoint Fill = InWindow(N, { 4, 12 });
                EXPECT_EQ(Hex(PixelAt(Grab(*Form), Fill.x(), Fill.y())), Hex(Rgb(Tan)));
            }
        }
        EXPECT_EQ(Form->StaticText1->Width(), Form->ClientWidth());
    }
}

// The bars are settled with the window's size: the client surface is laid
// out once and painted once, not again as the bars come.
TEST_F(ScrolledWindow, AResizeLaysTheSurfaceOutOnceWithTheBarsItNeeds)
{
    struct TCounter : QObject {
        int Resizes = 0, Paints = 0;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            Resizes += Event->type() == QEvent::Resize;
            Paints += Event->type() == QEvent::Paint;
            return false;
        }
    };
    const QSize Sizes[] = { { 1200, 800 }, { 960, 518 }, { 1200, 800 }, { 640, 461 }, { 1000, 500 }, { 900, 700 },
        { 950, 645 } };
    auto* Area = qobject_cast<QAbstractScrollArea*>(WidgetOf(Form));
    ASSERT_TRUE(Area);
    ResizeTo({ 1200, 800 });
    for (QSize Size : Sizes) {
        SCOPED_TRACE(std::to_string(Size.width()) + "x" + std::to_string(Size.height()));
        TCounter Surface;
        ClientWidgetOf(Form)->installEventFilter(&Surface);
        ResizeTo(Size);
        QCoreApplication::processEvents();
        ClientWidgetOf(Form)->removeEventFilter(&Surface);
        EXPECT_LE(Surface.Resizes, 1);
        EXPECT_LE(Surface.Paints, 1);
    }
}

TEST_F(ScrolledWindow, StartScrolledIntoSightStartsARun)
{
    ResizeTo({ 640, 461 });
    ASSERT_FALSE(InSight(Form->StartBtn));
    ASSERT_TRUE(ScrollUntilInSight(Form->StartBtn));
    QTest::mouseClick(WidgetOf(Form)->childAt(InWindow(Form->StartBtn, { 56, 12 })), Qt::LeftButton);
    EXPECT_TRUE(Form->CycleWaiting());
    WaitOneCycle();
    EXPECT_TRUE(Nozzle(1)->IsOn);
}

TEST_F(ScrolledWindow, TheWheelScrollsDownAndAcrossAndTabBringsTheFocusIntoSight)
{
    ResizeTo({ 640, 461 });
    QWindow* Window = WidgetOf(Form)->windowHandle();
    // To the widget under the pointer, and on to its parents until one takes
    // it, as Qt hands on a wheel turned on the desktop.
    auto Wheel = [&](QPoint Delta) {
        const QPoint At(100, 100);
        QWidget* Under = WidgetOf(Form)->childAt(At);
        ASSERT_EQ(Under, ClientWidgetOf(Form));
        for (QWidget* W = Under; W; W = W->isWindow() ? nullptr : W->parentWidget()) {
            QPointF Local = W->mapFrom(WidgetOf(Form), At);
            QWheelEvent Event(Local, Window->mapToGlobal(QPointF(At)), {}, Delta, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(W, &Event);
            if (Event.isAccepted())
                return;
        }
    };
    Wheel({ 0, -120 });
    EXPECT_GT(Form->ScrollOrigin().Y, 0);
    EXPECT_EQ(Form->ScrollOrigin().X, 0);
    Wheel({ -120, 0 });
    EXPECT_GT(Form->ScrollOrigin().X, 0);

    Bar(Qt::Horizontal)->setValue(0);
    Bar(Qt::Vertical)->setValue(0);
    ASSERT_TRUE(WidgetOf(Form->StartBtn)->hasFocus());
    QTest::keyClick(WidgetOf(Form->StartBtn), Qt::Key_Tab);
    ASSERT_TRUE(WidgetOf(Form->StopBtn)->hasFocus());
    EXPECT_TRUE(InSight(Form->StopBtn));
}

TEST_F(ScrolledWindow, TheKeysBringTheFocusedNozzleIntoSight)
{
    ResizeTo({ 640, 461 });
    // Tab from the text box, scrolled to the right, to the plan.
    WidgetOf(Form->Memo1)->setFocus();
    QTest::keyClick(WidgetOf(Form->Memo1), Qt::Key_Tab);
    ASSERT_TRUE(Nozzle(1)->Focused());
    EXPECT_TRUE(InSight(Nozzle(1), Corners(Nozzle(1))));
    // Nozzle 4 lies below the window's lower edge.
    for (int I = 0; I < 3; ++I)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_TRUE(Nozzle(4)->Focused());
    EXPECT_TRUE(InSight(Nozzle(4), Corners(Nozzle(4))));
}

TEST_F(ScrolledWindow, AWindowThatHoldsItsLayoutShowsNoScrollBarsAndLooksAsBefore)
{
    for (QSize Size : { QSize(982, 652), QSize(1280, 771), QSize(961, 637) }) {
        SCOPED_TRACE(std::to_string(Size.width()) + "x" + std::to_string(Size.height()));
        ResizeTo(Size);
        EXPECT_FALSE(Shown(Qt::Horizontal));
        EXPECT_FALSE(Shown(Qt::Vertical));
        EXPECT_EQ(Form->ClientWidth(), Size.width());
        EXPECT_EQ(Form->ClientHeight(), Size.height());
        EXPECT_EQ(Form->ScrollOrigin(), TPoint {});
        CheckFooterOnTheBottomEdge();
        const QImage Before = Grab(*Form);

        // Shrunk, scrolled to the far corner and grown again, the window
        // shows every pixel as it did.
        ResizeTo({ 500, 400 });
        Bar(Qt::Horizontal)->setValue(Bar(Qt::Horizontal)->maximum());
        Bar(Qt::Vertical)->setValue(Bar(Qt::Vertical)->maximum());
        ASSERT_NE(Form->ScrollOrigin(), TPoint {});
        ResizeTo(Size);
        EXPECT_EQ(Form->ScrollOrigin(), TPoint {});
        EXPECT_TRUE(Grab(*Form) == Before);
    }
}

TEST_F(ScrolledWindow, TheCornerBetweenTheBarsIsPaintedAsTheScrollAreaPaintsIt)
{
    // Unscrolled at this size, the text box lies under the corner: it is
    // not to show through.
    ResizeTo({ 900, 500 });
    ASSERT_TRUE(Shown(Qt::Horizontal));
    ASSERT_TRUE(Shown(Qt::Vertical));
    const QRect Corner(QPoint(InWindow(Bar(Qt::Vertical)).x(), InWindow(Bar(Qt::Horizontal)).y()),
        QPoint(WidgetOf(Form)->width() - 1, WidgetOf(Form)->height() - 1));
    ASSERT_FALSE(Corner.isEmpty());
    ASSERT_TRUE(Form->Memo1->BoundsRect().Contains({ Corner.left(), Corner.top() }));

    QWidget* Window = WidgetOf(Form);
    QImage Want(Corner.size(), QImage::Format_RGB32);
    Want.fill(Window->palette().color(QPalette::Window));
    {
        QPainter Painter(&Want);
        QStyleOption Option;
        Option.initFrom(Window);
        Option.rect = QRect(QPoint(0, 0), Corner.size());
        Window->style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &Option, &Painter, Window);
    }
    const QImage Shown = Grab(*Form).copy(Corner);
    EXPECT_NE(Hex(PixelAt(Shown, 0, 0)), Hex(Rgb(Form->Memo1->Color())));
    EXPECT_TRUE(Shown == Want);
}

TEST_F(ScrolledWindow, AScreenReaderFindsTheControlsWhereTheScrolledWindowShowsThem)
{
    ResizeTo({ 500, 400 });
    Bar(Qt::Horizontal)->setValue(100);
    Bar(Qt::Vertical)->setValue(150);
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(WidgetOf(Form));
    const QPoint Corner = WidgetOf(Form)->mapToGlobal(QPoint(496 - 100, 352 - 150));
    QAccessibleInterface* Three = Window->childAt(Corner.x() + 12, Corner.y() + 12);
    ASSERT_NE(Three, nullptr);
    EXPECT_EQ(Three->text(QAccessible::Name), "Nozzle 3");
    EXPECT_EQ(Three->rect(), QRect(Corner, QSize(24, 24)));
    // The vertical bar lies over the picture; it is what is found there.
    const QPoint OnBar = WidgetOf(Form)->mapToGlobal(InWindow(Bar(Qt::Vertical)).center());
    QAccessibleInterface* Found = Window->childAt(OnBar.x(), OnBar.y());
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found->object(), Bar(Qt::Vertical));
}
