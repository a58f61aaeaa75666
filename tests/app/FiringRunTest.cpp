/*
 * Drives the window through firing runs on a clock the tests move themselves, and checks which
 * nozzle switched, its colour and the text of the average. Each wait of 1000 ends by flipping one
 * drawn nozzle; the number then on joins a sum, shown divided by the cycles of the run so far.
 * Start, Stop and close that come during a wait take effect only at that cycle's switch, and many
 * of the tests are about their order. The expected nozzles rest on the random sequence from a zero
 * state, so a change to the draws alters the tables here.
 */
#include "MainWindow.h"
#include "WindowHandle.h"
#include "LayerProbe.h"

#include "platform/SysUtils.h"

#include <cctype>
#include <ostream>
#include <string>

namespace {

// Brush colour of a nozzle that is off; one that is on has clBlue.
constexpr TColor Tan = 5091790;

struct TStep {
    int Id;
    bool On;
    // The label's whole text, compared exactly. The number fills five characters, so a one-digit
    // average has two spaces before it.
    const char* Average;
};

// Nozzle numbers start at 1 and are also the table's index. The result is in ascending order, so
// tests can compare it with a literal list.
std::vector<int> OnIds(TForm1* Form)
{
    std::vector<int> Ids;
    for (int Id = 1; Id <= 10; ++Id)
        if (Form->NozzleTable()[Id]->IsOn)
            Ids.push_back(Id);
    return Ids;
}

} // namespace

class FiringRun : public MainWindow {
protected:
    // Each step uses up one wait, so the list must name every cycle in order. A step left out
    // would shift all later checks by one switch.
    void ExpectSteps(std::initializer_list<TStep> Steps)
    {
        for (const auto& S : Steps) {
            // The same checks serve every step, so the trace is what tells which step failed.
            SCOPED_TRACE(testing::Message() << "nozzle " << S.Id << " to " << (S.On ? "on" : "off"));
            WaitOneCycle();
            EXPECT_EQ(Nozzle(S.Id)->IsOn, S.On);
            EXPECT_EQ(Nozzle(S.Id)->Brush()->Color(), S.On ? clBlue : Tan);
            EXPECT_EQ(Average(), S.Average);
        }
    }
};

// A draw is one less than the nozzle it picks: 0, 0, 8, 2, 2 here are nozzles 1, 1, 9, 3, 3 in the
// first run's table.
TEST(NozzleRandom, RepeatsTheSameSequenceFromAZeroState)
{
    NozzleRandSeed = 0;
    std::vector<int> Draws;
    for (int I = 0; I < 20; ++I)
        Draws.push_back(NozzleRandom(10));
    EXPECT_EQ(Draws, (std::vector<int> { 0, 0, 8, 2, 2, 6, 3, 1, 3, 4, 0, 4, 0, 8, 0, 2, 9, 3, 7, 3 }));
    NozzleRandSeed = 0;
    EXPECT_EQ(NozzleRandom(10), 0);
    // With N at 1 the only result allowed is 0.
    for (std::int32_t N : { 1, 2, 7, 1000 })
        for (int I = 0; I < 200; ++I) {
            std::int32_t R = NozzleRandom(N);
            ASSERT_TRUE(R >= 0 && R < N) << N;
        }
}

TEST_F(FiringRun, FirstRunSwitchesTheRepeatableSequenceAndShowsTheRunningAverage)
{
    Form->StartBtn->Click();
    // The starting text has no dot after "Nbr" and one space, so it can't be mistaken for a text
    // written by a cycle.
    EXPECT_EQ(Average(), "Avg. Nbr On: 0.00") << "nothing changes before the first wait ends";
    Clock.Advance(999);
    EXPECT_FALSE(Nozzle(1)->IsOn);
    ExpectSteps({ { 1, true, "Avg. Nbr. On:  1.00" } });
    // After these switches 0, 1, 2, 1, 2, 3, 4, 3 and 4 nozzles are on. With the first cycle's 1
    // the sums run 1, 2, 4, 5, 7 and so on up to 21, and 21 over ten cycles is 2.10.
    ExpectSteps({
        { 1, false, "Avg. Nbr. On:  0.50" },
        { 9, true, "Avg. Nbr. On:  0.67" },
        { 3, true, "Avg. Nbr. On:  1.00" },
        { 3, false, "Avg. Nbr. On:  1.00" },
        { 7, true, "Avg. Nbr. On:  1.17" },
        { 4, true, "Avg. Nbr. On:  1.43" },
        { 2, true, "Avg. Nbr. On:  1.75" },
        { 4, false, "Avg. Nbr. On:  1.89" },
        { 5, true, "Avg. Nbr. On:  2.10" },
    });
}

TEST_F(FiringRun, StopDuringTheFirstWaitStillSwitchesThatCycle)
{
    Form->StartBtn->Click();
    Clock.Advance(400);
    Form->StopBtn->Click();
    EXPECT_EQ(Form->Tag(), 0) << "held until the cycle has switched";
    ExpectSteps({ { 1, true, "Avg. Nbr. On:  1.00" } });
    EXPECT_EQ(Form->Tag(), 1);
    Clock.Advance(10000);
    EXPECT_EQ(OnIds(Form), std::vector<int> { 1 });
    EXPECT_EQ(Average(), "Avg. Nbr. On:  1.00");
    EXPECT_FALSE(Form->CycleWaiting());
}

// The nozzles keep their state and the draws go on between runs, while the sum and the cycle count
// start again. Nozzle 9 is still on, so the new run's first switch makes two on and shows 2 / 1 =
// 2.00, then 3 / 2 = 1.50.
TEST_F(FiringRun, SecondRunContinuesTheSequenceWithFreshCounters)
{
    Form->StartBtn->Click();
    WaitOneCycle();
    WaitOneCycle();
    Clock.Advance(100);
    Form->StopBtn->Click();
    WaitOneCycle();
    EXPECT_EQ(OnIds(Form), std::vector<int> { 9 });
    Clock.Advance(5000);

    Form->StartBtn->Click();
    EXPECT_EQ(Average(), "Avg. Nbr. On:  0.67") << "the last run's text until the first cycle ends";
    ExpectSteps({
        { 3, true, "Avg. Nbr. On:  2.00" },
        { 3, false, "Avg. Nbr. On:  1.50" },
        { 7, true, "Avg. Nbr. On:  1.67" },
        { 4, true, "Avg. Nbr. On:  2.00" },
        { 2, true, "Avg. Nbr. On:  2.40" },
        { 4, false, "Avg. Nbr. On:  2.50" },
    });
}

// With no wait to hold it, Stop sets Tag to 1 at once. The Start after it must still run in spite
// of that.
TEST_F(FiringRun, StopWithNoRunChangesNothingVisibleAndStartStillRuns)
{
    Form->StopBtn->Click();
    EXPECT_EQ(Form->Tag(), 1);
    EXPECT_EQ(Average(), "Avg. Nbr On: 0.00");
    EXPECT_TRUE(OnIds(Form).empty());
    Form->StartBtn->Click();
    ExpectSteps({ { 1, true, "Avg. Nbr. On:  1.00" } });
}

TEST_F(FiringRun, StartDuringARunRestartsTheAverageAfterTheNextFullWait)
{
    Form->StartBtn->Click();
    WaitOneCycle(); // 1 on: 1.00
    WaitOneCycle(); // 1 off: 0.50
    WaitOneCycle(); // 9 on: 0.67
    Clock.Advance(300);
    Form->StartBtn->Click();
    EXPECT_EQ(Clock.DueIn(Form->CycleTimer), 700) << "the waiting cycle is not cut short";
    // The old run's fourth cycle has 2 on, giving (1 + 0 + 1 + 2) / 4 = 1.00. The fresh run then
    // needs a full wait of its own, hence 1000 due.
    Clock.Advance(700); // 3 on in the old run, then the fresh run begins
    EXPECT_EQ(Average(), "Avg. Nbr. On:  1.00");
    EXPECT_EQ(Clock.DueIn(Form->CycleTimer), 1000);
    ExpectSteps({
        { 3, false, "Avg. Nbr. On:  1.00" }, // fresh run: 9 on, counted at its start
        { 7, true, "Avg. Nbr. On:  1.50" },
    });
    Form->StopBtn->Click();
    WaitOneCycle();
    Clock.Advance(10000);
    EXPECT_FALSE(Form->CycleWaiting()) << "one Stop ends everything";
}

// The Start comes last, so it outlives the Stop: Tag is 0 after the switch and the average starts
// again, with 0 / 1 and then 1 / 2.
TEST_F(FiringRun, StopThenStartWithinOneWaitGoesOnAsAFreshRun)
{
    Form->StartBtn->Click();
    Clock.Advance(200);
    Form->StopBtn->Click();
    Form->StartBtn->Click();
    ExpectSteps({ { 1, true, "Avg. Nbr. On:  1.00" } });
    EXPECT_EQ(Form->Tag(), 0);
    ExpectSteps({ { 1, false, "Avg. Nbr. On:  0.00" }, { 9, true, "Avg. Nbr. On:  0.50" } });
}

TEST_F(FiringRun, StartThenStopWithinOneWaitGivesOneMoreSwitchThenTheEnd)
{
    Form->StartBtn->Click();
    Clock.Advance(200);
    Form->StartBtn->Click();
    Form->StopBtn->Click();
    ExpectSteps({ { 1, true, "Avg. Nbr. On:  1.00" } });
    ExpectSteps({ { 1, false, "Avg. Nbr. On:  0.00" } }); // the fresh run's one cycle: its NbrOn
    Clock.Advance(10000);
    EXPECT_TRUE(OnIds(Form).empty());
    EXPECT_FALSE(Form->CycleWaiting());
}

TEST_F(FiringRun, CloseDuringAWaitEndsTheProgramAfterThatCyclesSwitch)
{
    Form->StartBtn->Click();
    Clock.Advance(500);
    Form->Close();
    EXPECT_TRUE(WidgetOf(Form)->isVisible()) << "held until the switch";
    EXPECT_FALSE(Application->Terminated());
    WaitOneCycle();
    EXPECT_TRUE(Nozzle(1)->IsOn);
    EXPECT_EQ(Form->Tag(), 1);
    EXPECT_FALSE(WidgetOf(Form)->isVisible());
    EXPECT_TRUE(Application->Terminated());
    Clock.Advance(10000);
    EXPECT_EQ(OnIds(Form), std::vector<int> { 1 }) << "no further switch";
}

// Input that comes during one wait, as the letters S (Start), T (Stop) and
// C (close) in the order it came, after some full cycles of a run.
struct THeldInput {
    const char* Name;
    int CyclesBefore;
    std::string Input;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// THeldInput.
void PrintTo(const THeldInput& Case, std::ostream* Out) { *Out << Case.Name; }

// MainWindow is a fixture without parameters; WithParamInterface adds GetParam to it.
class CloseDuringAWait : public MainWindow, public testing::WithParamInterface<THeldInput> { };

TEST_P(CloseDuringAWait, EndsTheProgramRightAfterThatCyclesSwitchWhateverWasHeld)
{
    const THeldInput& Case = GetParam();
    Form->StartBtn->Click();
    for (int I = 0; I < Case.CyclesBefore; ++I)
        WaitOneCycle();
    Clock.Advance(300);
    for (char Input : Case.Input)
        switch (Input) {
        case 'S': Form->StartBtn->Click(); break;
        case 'T': Form->StopBtn->Click(); break;
        case 'C': Form->Close(); break;
        }
    ASSERT_TRUE(WidgetOf(Form)->isVisible()) << "held until the switch";

    std::vector<bool> Before;
    for (int Id = 1; Id <= 10; ++Id)
        Before.push_back(Nozzle(Id)->IsOn);
    // Counts nozzles that differ from the state saved before the switch, so one going off counts
    // as much as one going on.
    auto Switched = [&] {
        int Count = 0;
        for (int Id = 1; Id <= 10; ++Id)
            Count += Nozzle(Id)->IsOn != Before[Id - 1];
        return Count;
    };
    Clock.Advance(700);
    QCoreApplication::processEvents();
    EXPECT_EQ(Switched(), 1) << "the waiting cycle's switch";
    EXPECT_FALSE(WidgetOf(Form)->isVisible());
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(Form->CycleWaiting());

    // Long enough for 200 waits, more than the hundred held Starts could use if each still ran a
    // cycle.
    Clock.Advance(200000);
    QCoreApplication::processEvents();
    EXPECT_EQ(Switched(), 1) << "no nozzle switches after a close";
}

INSTANTIATE_TEST_SUITE_P(HeldInput, CloseDuringAWait,
    testing::Values(THeldInput { "close alone", 0, "C" },
        THeldInput { "a hundred Starts then a close", 0, std::string(100, 'S') + "C" },
        THeldInput { "twenty Starts, Stop, close", 2, std::string(20, 'S') + "TC" },
        THeldInput { "Stop then Start then close", 1, "TSC" },
        THeldInput { "Start after the close", 0, "CS" },
        THeldInput { "closes between Starts", 3, "SCSCTS" }),
    [](const testing::TestParamInfo<THeldInput>& Info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "close alone"
        // becomes "close_alone". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string Name;
        for (char C : std::string(Info.param.Name))
            Name += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
        return Name;
    });

// Flag and colour are separate, so both are set as a switch would leave them. The first draw is
// nozzle 1, the one left off, and ten on after one cycle gives 10 / 1, which fills all five
// characters.
TEST_F(FiringRun, NineOnAndTheTenthDrawnShowsTenWithOneSpace)
{
    for (int Id = 1; Id <= 10; ++Id)
        if (Id != 1) {
            Nozzle(Id)->IsOn = true;
            Nozzle(Id)->Brush()->SetColor(clBlue);
        }
    Form->StartBtn->Click();
    ExpectSteps({ { 1, true, "Avg. Nbr. On: 10.00" } });
}

TEST_F(FiringRun, DecimalSeparatorFollowsTheLocale)
{
    char Saved = DecimalSeparator();
    SetDecimalSeparator(',');
    Form->StartBtn->Click();
    for (int I = 0; I < 6; ++I)
        WaitOneCycle();
    // Six cycles sum to 7, and 7 / 6 is 1.17. EXPECT_EQ carries on after a failure, so the saved
    // separator is restored either way.
    EXPECT_EQ(Average(), "Avg. Nbr. On:  1,17");
    SetDecimalSeparator(Saved);
}

TEST_F(FiringRun, ACycleRepaintsOnlyTheSwitchedNozzleAndTheLabel)
{
    Form->StartBtn->Click();
    QCoreApplication::processEvents();
    // Throws away the areas marked so far, so that only those of the cycle are looked at below.
    TLayerProbe::TakeInvalidated(*Form);
    WaitOneCycle();
    std::vector<TRect> Marked = TLayerProbe::TakeInvalidated(*Form);
    ASSERT_FALSE(Marked.empty());
    TRect Label = Form->AvgLbl->BoundsRect();
    for (const auto& R : Marked) {
        bool OnNozzle = R == Nozzle(1)->BoundsRect();
        // Width is left out of the comparison, so a marked area may be wider or narrower than the
        // label is now.
        bool OnLabel = R.Left == Label.Left && R.Top == Label.Top && R.Height() == Label.Height();
        EXPECT_TRUE(OnNozzle || OnLabel);
    }
    EXPECT_FALSE(Clock.IsArmed(Form->CycleTimer) && Clock.DueIn(Form->CycleTimer) < 1000);
}

TEST_F(FiringRun, ManyCyclesKeepTheCountInStepWithTheNozzles)
{
    Form->StartBtn->Click();
    for (int Cycle = 1; Cycle <= 2000; ++Cycle) {
        Clock.Advance(1000);
        int On = static_cast<int>(OnIds(Form).size());
        for (int Id = 1; Id <= 10; ++Id)
            ASSERT_EQ(Nozzle(Id)->Brush()->Color(), Nozzle(Id)->IsOn ? clBlue : Tan);
        ASSERT_GE(On, 0);
        ASSERT_LE(On, 10);
    }
    std::string Text = Average();
    double Shown = std::stod(Text.substr(Text.find(':') + 1));
    // Each cycle flips one of ten nozzles at random, so over 2000 cycles about half are on. The
    // margin of 1.0 leaves room for chance and for the start with none on.
    EXPECT_NEAR(Shown, 5.0, 1.0);
}
