#include "MainWindow.h"
#include "WindowHandle.h"
#include "LayerProbe.h"

#include <QApplication>
#include <QObject>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr TColor Tan = 5091790;

// The label's text for a running average, worked out here in integers from
// what the test saw: halves of a hundredth round up, as the program promises.
std::string ExpectedAverage(std::int64_t Sum, std::int64_t Cycles)
{
    std::int64_t Hundredths = (Sum * 200 + Cycles) / (Cycles * 2);
    char Text[64];
    std::snprintf(Text, sizeof Text, "Avg. Nbr. On: %2lld.%02lld", static_cast<long long>(Hundredths / 100),
        static_cast<long long>(Hundredths % 100));
    return Text;
}

// Everything the window is made of, by count: components, widgets and the
// Qt objects under the window.
struct TCensus {
    int Components = 0;
    qsizetype Widgets = 0;
    qsizetype WindowObjects = 0;
    friend bool operator==(const TCensus&, const TCensus&) = default;
};

TCensus Count(TForm1* Form)
{
    return { Form->ComponentCount(), QApplication::allWidgets().size(),
        WidgetOf(Form)->findChildren<QObject*>().size() };
}

void PrintTo(const TCensus& C, std::ostream* Out)
{
    *Out << C.Components << " components, " << C.Widgets << " widgets, " << C.WindowObjects << " objects";
}

} // namespace

class LongRun : public MainWindow {
protected:
    int OnNow() const
    {
        int On = 0;
        for (int Id = 1; Id <= 10; ++Id)
            On += Nozzle(Id)->IsOn ? 1 : 0;
        return On;
    }
};

TEST_F(LongRun, AHundredThousandCyclesKeepTheCountTheLabelAndTheWindowInStep)
{
    Form->StartBtn->Click();
    // Warm-up: the first paints and font lookups make what they keep.
    std::int64_t Sum = 0;
    std::int64_t Cycles = 0;
    auto Cycle = [&] {
        Clock.Advance(1000);
        ++Cycles;
        int On = OnNow();
        Sum += On;
        ASSERT_EQ(Form->NozzlesOn(), On) << "cycle " << Cycles;
        ASSERT_GE(On, 0);
        ASSERT_LE(On, 10);
        ASSERT_EQ(Average(), ExpectedAverage(Sum, Cycles)) << "cycle " << Cycles;
        ASSERT_TRUE(Form->CycleWaiting()) << "cycle " << Cycles;
    };
    for (int I = 0; I < 100; ++I)
        ASSERT_NO_FATAL_FAILURE(Cycle());
    QCoreApplication::processEvents();
    const TCensus Before = Count(Form);

    for (int I = 100; I < 100000; ++I) {
        ASSERT_NO_FATAL_FAILURE(Cycle());
        if (I % 1000 == 0) {
            for (int Id = 1; Id <= 10; ++Id)
                ASSERT_EQ(Nozzle(Id)->Brush()->Color(), Nozzle(Id)->IsOn ? clBlue : Tan) << "cycle " << Cycles;
            // Let the window paint what the cycles marked.
            QCoreApplication::processEvents();
            ASSERT_EQ(Count(Form), Before) << "cycle " << Cycles;
        }
    }
    EXPECT_EQ(Cycles, 100000);
    EXPECT_EQ(Count(Form), Before);
    EXPECT_TRUE(TLayerProbe::TakeInvalidated(*Form).empty()) << "marked areas are kept only once asked for";
    // A fair draw of ten switches keeps about half of them on.
    EXPECT_NEAR(static_cast<double>(Sum) / static_cast<double>(Cycles), 5.0, 0.2);
}

// The run is event-driven: a held Start is applied when its cycle's wait
// ends and leaves one fresh waiting cycle, not a call that waits inside the
// one before it.
TEST_F(LongRun, TenThousandStartsDuringRunsEachLeaveOneWaitingCycleAtTheSameDepth)
{
    struct TDepth {
        TForm1* Form;
        const void* First = nullptr;
        const void* Last = nullptr;
        void Timer(TObject* Sender)
        {
            Last = __builtin_frame_address(0);
            if (!First)
                First = Last;
            Form->CycleTimerTimer(Sender);
        }
    } Depth { Form };
    Form->CycleTimer->OnTimer = TNotifyEvent(&Depth, &TDepth::Timer);

    Form->StartBtn->Click();
    for (int Start = 1; Start <= 10000; ++Start) {
        Clock.Advance(400);
        Form->StartBtn->Click();
        ASSERT_EQ(Clock.DueIn(Form->CycleTimer), 600) << "start " << Start << " is held, the wait goes on";
        Clock.Advance(600);
        ASSERT_TRUE(Form->CycleWaiting()) << "start " << Start;
        ASSERT_TRUE(Clock.IsArmed(Form->CycleTimer)) << "start " << Start;
        ASSERT_EQ(Clock.DueIn(Form->CycleTimer), 1000) << "start " << Start << ": one full wait, armed once";
        ASSERT_EQ(Form->NozzlesOn(), [&] {
            int On = 0;
            for (int Id = 1; Id <= 10; ++Id)
                On += Nozzle(Id)->IsOn ? 1 : 0;
            return On;
        }()) << "start " << Start;
        ASSERT_EQ(Depth.Last, Depth.First) << "start " << Start;
    }
    // Nothing is left held: one Stop ends the run after the one switch.
    Form->StopBtn->Click();
    Clock.Advance(1000);
    EXPECT_FALSE(Form->CycleWaiting());
    const std::string Shown = Average();
    Clock.Advance(100000);
    EXPECT_EQ(Average(), Shown);
    EXPECT_FALSE(Clock.IsArmed(Form->CycleTimer));
}
