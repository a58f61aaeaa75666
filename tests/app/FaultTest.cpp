#include "MainWindow.h"
#include "WindowHandle.h"
#include "LayerProbe.h"

#include "platform/DragDrop.h"
#include "platform/Jpeg.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define JETTORA_LEAK_CHECK 1
#endif

namespace {

constexpr TColor Tan = 5091790;

// Qt's messages while alive, for checking that a fault stays quiet.
class TMessageLog {
public:
    TMessageLog() { Previous_ = qInstallMessageHandler(&TMessageLog::Record); }
    ~TMessageLog()
    {
        qInstallMessageHandler(Previous_);
        Lines().clear();
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> Recorded;
        return Recorded;
    }

private:
    static void Record(QtMsgType, const QMessageLogContext&, const QString& Message)
    {
        Lines().push_back(Message.toStdString());
    }
    QtMessageHandler Previous_;
};

// Sets an environment variable for a scope.
class TEnvironment {
public:
    TEnvironment(const char* Name, const std::string& Value) : Name_(Name)
    {
        if (const char* Old = std::getenv(Name))
            Old_ = Old;
        setenv(Name, Value.c_str(), 1);
    }
    ~TEnvironment()
    {
        if (Old_)
            setenv(Name_, Old_->c_str(), 1);
        else
            unsetenv(Name_);
    }

private:
    const char* Name_;
    std::optional<std::string> Old_;
};

} // namespace

// Ways the window can be stopped or let down halfway through something. Each
// must end without a crash and leave nothing broken behind; the sanitizer run
// of the same tests turns a use after free or a leak into a failure.
class Fault : public MainWindow {
protected:
    void TearDown() override
    {
        TDragManager::Instance().CancelDrag();
        MainWindow::TearDown();
    }

    TDragManager& Manager() const { return TDragManager::Instance(); }
    TPoint Centre(int Id) const { return { Nozzle(Id)->Left() + 12, Nozzle(Id)->Top() + 12 }; }

    // The window reads the pointer where the desktop has it, so it is put
    // there first; the button reports then go to the window's client surface
    // itself.
    void Mouse(QEvent::Type Type, TPoint Client, Qt::MouseButtons Buttons)
    {
        QPoint Global = ClientWidgetOf(Form)->mapToGlobal(QPoint(Client.X, Client.Y));
        QCursor::setPos(Global);
        QMouseEvent Event(Type, QPointF(Client.X, Client.Y), QPointF(Global),
            Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(ClientWidgetOf(Form), &Event);
    }
    void Press(TPoint Client) { Mouse(QEvent::MouseButtonPress, Client, Qt::LeftButton); }
    void MoveTo(TPoint Client) { Mouse(QEvent::MouseMove, Client, Qt::LeftButton); }
    void Release(TPoint Client) { Mouse(QEvent::MouseButtonRelease, Client, Qt::NoButton); }

    // The program ending: the application and every window and control it
    // owns are destroyed, as at the end of main.
    void EndProgram()
    {
        App.reset();
        Form = nullptr;
        Form1 = nullptr;
    }

    // After the end, no drag is left behind to take input or hold the cursor,
    // and the clock has no timer of the dead window left to fire.
    void ExpectNothingLeft()
    {
        EXPECT_FALSE(Manager().Dragging());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QWidget Other;
        Other.resize(50, 50);
        QMouseEvent Move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Other, &Move);
        Clock.Advance(10000);
        EXPECT_FALSE(Manager().Dragging());
    }
};

TEST_F(Fault, ClosingTheWindowDuringADragEndsCleanly)
{
    const TRect Before = Nozzle(3)->BoundsRect();
    Press(Centre(3));
    MoveTo({ 300, 300 });
    ASSERT_TRUE(Manager().Dragging());
    Form->Close();
    EXPECT_FALSE(WidgetOf(Form)->isVisible());
    EXPECT_TRUE(Application->Terminated());
    Release({ 320, 320 });
    EXPECT_FALSE(Manager().Dragging());
    EXPECT_EQ(Nozzle(3)->BoundsRect(), Before) << "a closed window takes no drop";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EndProgram();
    ExpectNothingLeft();
}

// No close first: the dragged nozzle, its target and the window are
// destroyed while the drag still refers to them.
TEST_F(Fault, TheProgramEndingWithTheButtonStillDownEndsTheDrag)
{
    Press(Centre(5));
    MoveTo({ 200, 200 });
    ASSERT_TRUE(Manager().Dragging());
    ASSERT_EQ(Manager().DragTarget(), Form->Image1);
    EndProgram();
    ExpectNothingLeft();
}

TEST_F(Fault, ClosingDuringAWaitWithHeldInputEndsAfterThatCyclesSwitch)
{
    Form->StartBtn->Click();
    WaitOneCycle();
    Clock.Advance(300);
    Form->StartBtn->Click();
    Form->StopBtn->Click();
    Form->Close();
    Form->Close();
    EXPECT_TRUE(WidgetOf(Form)->isVisible()) << "held until the switch";
    WaitOneCycle(); // the switch; the held Start and Stop go with the close
    EXPECT_FALSE(Nozzle(1)->IsOn);
    EXPECT_FALSE(WidgetOf(Form)->isVisible());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Form->Tag(), 1);
    EXPECT_FALSE(Form->CycleWaiting());
    EXPECT_FALSE(Clock.IsArmed(Form->CycleTimer));
    EndProgram();
    ExpectNothingLeft();
}

TEST_F(Fault, TheProgramEndingDuringAWaitWithHeldInputLeavesNoTimerBehind)
{
    Form->StartBtn->Click();
    Clock.Advance(500);
    Form->StartBtn->Click();
    Form->Close();
    ASSERT_TRUE(Clock.IsArmed(Form->CycleTimer));
    TTimer* Timer = Form->CycleTimer;
    EndProgram();
    EXPECT_FALSE(Clock.IsArmed(Timer)) << "the window's timer goes with it";
    ExpectNothingLeft();
}

TEST_F(Fault, ClosingDuringADragDuringARunEndsAfterTheSwitchAndTheDragWithIt)
{
    Form->StartBtn->Click();
    Clock.Advance(200);
    Press(Centre(7));
    MoveTo({ 150, 450 });
    ASSERT_TRUE(Manager().Dragging());
    Form->Close();
    EXPECT_TRUE(WidgetOf(Form)->isVisible()) << "held until the switch";
    MoveTo({ 160, 460 });
    WaitOneCycle();
    EXPECT_TRUE(Nozzle(1)->IsOn);
    EXPECT_FALSE(WidgetOf(Form)->isVisible());
    EXPECT_TRUE(Application->Terminated());
    MoveTo({ 170, 470 });
    Release({ 170, 470 });
    EXPECT_FALSE(Manager().Dragging());
    Clock.Advance(10000);
    EXPECT_EQ(Nozzle(1)->IsOn, true);
    EXPECT_FALSE(Form->CycleWaiting());
    EndProgram();
    ExpectNothingLeft();
}

TEST_F(Fault, APictureThatCannotBeDecodedLeavesTheWindowWorkingWithAnEmptyPicture)
{
    auto Garbage = std::make_unique<TJPEGImage>();
    std::vector<unsigned char> Bytes = { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0 };
    for (int I = 0; I < 500; ++I)
        Bytes.push_back(static_cast<unsigned char>(I * 37 + 11));
    Garbage->LoadFromBytes(Bytes);
    TJPEGImage* Picture = Garbage.get();
    Form->Image1->Picture()->SetGraphic(std::move(Garbage));
    Form->Image1->Invalidate();

    QImage Shot = Grab(*Form);
    EXPECT_FALSE(Picture->Decoded());
    EXPECT_FALSE(Picture->Error().empty());
    const std::uint32_t Face = Rgb(Form->Color());
    for (auto [X, Y] : { std::pair { 60, 20 }, { 400, 40 }, { 600, 600 }, { 100, 580 } })
        EXPECT_EQ(Hex(PixelAt(Shot, X, Y)), Hex(Face)) << "the picture's place shows the window at " << X << "," << Y;
    for (int Id = 1; Id <= 10; ++Id)
        EXPECT_EQ(Hex(PixelAt(Shot, Centre(Id).X - 9, Centre(Id).Y)), Hex(Rgb(Tan))) << "nozzle " << Id;

    Form->StartBtn->Click();
    WaitOneCycle();
    EXPECT_TRUE(Nozzle(1)->IsOn);
    EXPECT_EQ(Average(), "Avg. Nbr. On:  1.00");
    Shot = Grab(*Form);
    EXPECT_EQ(Hex(PixelAt(Shot, Centre(1).X - 9, Centre(1).Y)), Hex(Rgb(clBlue)));
    EXPECT_EQ(TLayerProbe::DecodeCount(*Picture), 1) << "a picture that failed is not tried again at every paint";
}

TEST_F(Fault, TheFooterWithNoDesktopHandlerInstalledIsSilentAndTheWindowGoesOn)
{
    QTemporaryDir Empty;
    ASSERT_TRUE(Empty.isValid());
    TEnvironment Path("PATH", Empty.path().toStdString());
    SetUrlOpener({}); // the real way out to the desktop
    TMessageLog Log;
    Form->StaticText1->Click();
    Form->StaticText1->Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(TMessageLog::Lines(), std::vector<std::string> {}) << "a missing handler is silent";
    EXPECT_TRUE(WidgetOf(Form)->isVisible());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(Form->Tag(), 0);
    Form->StartBtn->Click();
    WaitOneCycle();
    EXPECT_TRUE(Nozzle(1)->IsOn) << "the window goes on working";
}

// A whole session, from start-up to the end of the program. Our objects are
// all owned, so once the application is gone nothing of the window is left:
// no widget, and, in the sanitizer run, no block LeakSanitizer finds
// unreachable, apart from the third-party caches tests/lsan.supp names.
class Leak : public Fault {
protected:
    void SetUp() override
    {
        WidgetsBefore = QApplication::allWidgets().size();
        TopLevelsBefore = QApplication::topLevelWidgets().size();
        Fault::SetUp();
    }

    qsizetype WidgetsBefore = 0;
    qsizetype TopLevelsBefore = 0;
};

TEST_F(Leak, StartRunDragAndCloseLeaveNothingOfTheProgramBehind)
{
    ASSERT_GT(QApplication::allWidgets().size(), WidgetsBefore);
    Form->StartBtn->Click();
    for (int I = 0; I < 5; ++I)
        WaitOneCycle();
    Press(Centre(2));
    MoveTo({ 300, 200 });
    MoveTo({ 310, 210 });
    Release({ 310, 210 });
    EXPECT_EQ(Nozzle(2)->BoundsRect(), Bounds(298, 198, 24, 24)) << "the drag took place";
    Grab(*Form);
    Form->Close();
    WaitOneCycle();
    ASSERT_TRUE(Application->Terminated());
    EndProgram();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(QApplication::allWidgets().size(), WidgetsBefore);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), TopLevelsBefore);
    EXPECT_FALSE(Manager().Dragging());
#ifdef JETTORA_LEAK_CHECK
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer's report is above";
#endif
}
