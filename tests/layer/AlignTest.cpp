/*
 * Checks where aligned controls end up, on the form itself and inside a panel. Panel builds each
 * control with a size and a side, and the tests compare the resulting bounds, the fake window's
 * viewport and the parent each handle was given. Later steps change an alignment or a size and
 * expect a fresh layout.
 */
#include "LayerFixture.h"

namespace {

class Align : public LayerTest {
protected:
    // The expected bounds rest on this client area of 300 by 200.
    Align() : LayerTest(300, 200) { }

    TCustomControl* Panel(TWinControl* Parent, TAlign Side, int Height)
    {
        auto* P = new TCustomControl(Form.get());
        // Alignment to the top or bottom keeps only the height from here; alNone keeps all four
        // values.
        P->SetBounds(5, 5, 50, Height);
        P->SetParent(Parent);
        P->SetAlign(Side);
        return P;
    }
};

TEST_F(Align, TopAndBottomControlsLieAlongTheWindowsEdgesOutsideWhatScrolls)
{
    TCustomControl* Upper = Panel(Form.get(), alTop, 20);
    TCustomControl* Lower = Panel(Form.get(), alBottom, 30);
    TCustomControl* Plain = Panel(Form.get(), alNone, 40);
    EXPECT_EQ(Upper->BoundsRect(), Bounds(0, 0, 300, 20));
    EXPECT_EQ(Lower->BoundsRect(), Bounds(0, 170, 300, 30));
    EXPECT_EQ(Plain->BoundsRect(), Bounds(5, 5, 50, 40));
    EXPECT_EQ(Form->ClientHeight(), 200);
    // 200 less the edges of 20 and 30.
    EXPECT_EQ(Window().ViewportHeight(), 150) << "the viewport lies between them";
    // The cast to a reference throws if the handle is not a fake window, so a wrong handle cannot
    // pass unnoticed.
    auto Parent = [](TWinControl* C) { return dynamic_cast<TFakeWindowBase&>(*C->Handle()).FakeParent; };
    EXPECT_EQ(Parent(Upper), &Window());
    EXPECT_EQ(Parent(Lower), &Window());
    EXPECT_EQ(Parent(Plain), Window().Surface()) << "a control not aligned scrolls with the client area";

    Plain->SetAlign(alTop);
    EXPECT_EQ(Parent(Plain), &Window()) << "aligned after it joined, it moves to the edge";
    EXPECT_EQ(Plain->BoundsRect(), Bounds(0, 20, 300, 40));
    // Plain adds 40 to the top edge: 200 - 20 - 40 - 30 = 110.
    EXPECT_EQ(Window().ViewportHeight(), 110);
}

TEST_F(Align, ControlsAlignedInAPanelShareItsClientAreaInTheOrderTheyJoined)
{
    TCustomControl* Outer = Panel(Form.get(), alNone, 100);
    Outer->SetBounds(10, 10, 120, 100);
    struct TCase {
        TAlign Side;
        int Height;
        TRect Expected;
    };
    // In a height of 100 the tops take 0 to 10 and 10 to 15, the bottom 85 to 100, and alClient
    // the 70 left, whatever height it asked for.
    const TCase Cases[] = {
        { alTop, 10, Bounds(0, 0, 120, 10) },
        { alBottom, 15, Bounds(0, 85, 120, 15) },
        { alTop, 5, Bounds(0, 10, 120, 5) },
        { alClient, 1, Bounds(0, 15, 120, 70) },
    };
    std::vector<TCustomControl*> Inner;
    for (const TCase& C : Cases)
        Inner.push_back(Panel(Outer, C.Side, C.Height));
    for (std::size_t I = 0; I < Inner.size(); ++I)
        EXPECT_EQ(Inner[I]->BoundsRect(), Cases[I].Expected) << "control " << I;
    Outer->SetBounds(10, 10, 200, 60);
    EXPECT_EQ(Inner[1]->BoundsRect(), Bounds(0, 45, 200, 15)) << "the bottom follows the new size";
    // 60 less 10, 5 and 15 leaves 30.
    EXPECT_EQ(Inner[3]->BoundsRect(), Bounds(0, 15, 200, 30));
}

} // namespace
