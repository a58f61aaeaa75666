/*
 * Checks the main window as its stored layout and first activation leave it: the nozzles that
 * replace the template shapes, the stored properties, the footer, closing and the first picture.
 * Those tests share the MainWindow fixture, whose Opened and OpenerSucceeds stand in for the
 * desktop's opener. The last test uses no fixture and builds TForm1 from edited layout texts, to
 * see which are read and which are refused.
 */
#include "MainWindow.h"
#include "WindowHandle.h"

#include "platform/LayoutParser.h"
#include "platform/Resources.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr TColor Tan = 5091790;

struct TPlace {
    int Id, Left, Top;
};
// Positions are in the form's client area; each square is 24 by 24. The id is also the index into
// NozzleTable().
constexpr TPlace TemplatePlaces[] = {
    { 1, 216, 136 }, { 2, 424, 128 }, { 3, 496, 352 }, { 4, 320, 488 }, { 5, 144, 352 },
    { 6, 326, 208 }, { 7, 396, 266 }, { 8, 368, 358 }, { 9, 276, 356 }, { 10, 250, 266 },
};

} // namespace

TEST_F(MainWindow, TenNozzlesStandAtTheTemplatePlacesShowingOneToTen)
{
    const auto& Table = Form->NozzleTable();
    // One slot more than there are nozzles: slot 0 stays null so that ids 1 to 10 index the table
    // directly.
    ASSERT_EQ(Table.size(), 11u);
    EXPECT_EQ(Table[0], nullptr);
    for (const auto& P : TemplatePlaces) {
        SCOPED_TRACE(P.Id);
        TNozzle* N = Table[P.Id];
        ASSERT_NE(N, nullptr);
        EXPECT_EQ(N->BoundsRect(), Bounds(P.Left, P.Top, 24, 24));
        EXPECT_EQ(N->Tag(), P.Id);
        EXPECT_EQ(N->IdText(), std::to_string(P.Id));
        EXPECT_TRUE(N->ShowId);
        EXPECT_FALSE(N->IsOn);
        EXPECT_EQ(N->Brush()->Color(), Tan);
        EXPECT_EQ(N->Owner(), Form);
        EXPECT_EQ(N->Parent(), Form);
    }
    // Making a nozzle frees its template, so a field still set here would point at a deleted
    // shape.
    for (TShape* S : { Form->Shape1, Form->Shape2, Form->Shape3, Form->Shape4, Form->Shape5, Form->Shape6,
             Form->Shape7, Form->Shape8, Form->Shape9, Form->Shape10 })
        EXPECT_EQ(S, nullptr);
    EXPECT_EQ(Form->FiringColor(), clBlue);
    EXPECT_EQ(Form->IdleColor(), Tan);
}

TEST_F(MainWindow, GraphicControlsStackPictureThenLabelThenNozzlesById)
{
    std::vector<TControl*> Graphic;
    // Windowed controls such as the buttons are skipped, but the order among the rest is kept.
    // That order decides painting: a later control covers an earlier one, so the picture has to
    // come first.
    for (int I = 0; I < Form->ControlCount(); ++I)
        if (dynamic_cast<TGraphicControl*>(Form->Controls(I)))
            Graphic.push_back(Form->Controls(I));
    ASSERT_EQ(Graphic.size(), 12u);
    EXPECT_EQ(Graphic[0], Form->Image1);
    EXPECT_EQ(Graphic[1], Form->AvgLbl);
    // Two entries precede the nozzles, so nozzle 1 is at index 2 and nozzle 10 at index 11.
    for (int Id = 1; Id <= 10; ++Id)
        EXPECT_EQ(Graphic[Id + 1], Nozzle(Id));
}

TEST_F(MainWindow, LaterActivationsBuildNothing)
{
    // A copy of the pointers, so nozzles built afresh would show even if their number stayed the
    // same.
    std::vector<TNozzle*> Before = Form->NozzleTable();
    int Count = Form->ComponentCount();
    Form->FormActivate(Form);
    // The desktop handing the focus back, and another window of the program
    // taking it and giving it back.
    QEvent Activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(WidgetOf(Form), &Activate);
    TForm Other(nullptr);
    int OtherActivations = 0;
    struct TCount {
        int* Count;
        void Activated(TObject*) { ++*Count; }
    } Counter { &OtherActivations };
    Other.OnActivate = TNotifyEvent(&Counter, &TCount::Activated);
    QCoreApplication::sendEvent(WidgetOf(Other), &Activate);
    QCoreApplication::sendEvent(WidgetOf(Form), &Activate);
    // Proves that the other window really was activated; without it the test could pass with the
    // event lost.
    EXPECT_EQ(OtherActivations, 1);
    EXPECT_EQ(Form->NozzleTable(), Before);
    EXPECT_EQ(Form->ComponentCount(), Count);
}

TEST_F(MainWindow, WindowHasItsStoredLayout)
{
    EXPECT_EQ(Form->Caption(), "Jettora  Version 2.0");
    EXPECT_EQ(Form->BoundsRect(), Bounds(294, 55, 990, 683));
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    EXPECT_EQ(Form->Color(), clBtnFace);
    EXPECT_EQ(Form->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(Form->Font()->Height(), -11);
    EXPECT_EQ(Form->Font()->Style(), 0u);
    EXPECT_EQ(Form->Font()->Color(), clWindowText);

    EXPECT_EQ(Form->Image1->BoundsRect(), Bounds(48, 8, 585, 609));
    EXPECT_TRUE(Form->Image1->Stretch());
    EXPECT_TRUE(Form->Image1->OnDragDrop);
    EXPECT_TRUE(Form->Image1->OnDragOver);
    EXPECT_FALSE(Form->Image1->OnStartDrag);
    EXPECT_EQ(Form->Image1->DragMode(), dmManual);

    EXPECT_EQ(Form->AvgLbl->Caption(), "Avg. Nbr On: 0.00");
    EXPECT_EQ(Form->AvgLbl->Left(), 664);
    EXPECT_EQ(Form->AvgLbl->Top(), 568);
    EXPECT_EQ(Form->AvgLbl->Height(), 13);
    EXPECT_FALSE(Form->AvgLbl->OnDragOver);

    EXPECT_EQ(Form->StartBtn->BoundsRect(), Bounds(656, 16, 113, 25));
    EXPECT_EQ(Form->StartBtn->Caption(), "Start");
    EXPECT_EQ(Form->StartBtn->TabOrder(), 0);
    EXPECT_EQ(Form->StopBtn->BoundsRect(), Bounds(814, 16, 115, 25));
    EXPECT_EQ(Form->StopBtn->Caption(), "Stop");
    EXPECT_EQ(Form->StopBtn->TabOrder(), 1);

    EXPECT_EQ(Form->Memo1->BoundsRect(), Bounds(656, 48, 305, 497));
    EXPECT_EQ(Form->Memo1->Color(), TColor(14548991));
    EXPECT_EQ(Form->Memo1->Font()->Height(), -13);
    EXPECT_EQ(Form->Memo1->ScrollBars(), ssVertical);
    EXPECT_TRUE(Form->Memo1->WordWrap());
    EXPECT_EQ(Form->Memo1->TabOrder(), 2);
    EXPECT_FALSE(static_cast<QPlainTextEdit*>(WidgetOf(Form->Memo1))->isReadOnly());

    EXPECT_EQ(Form->StaticText1->Align(), alBottom);
    EXPECT_EQ(Form->StaticText1->Alignment(), taCenter);
    EXPECT_EQ(Form->StaticText1->Cursor(), crHandPoint);
    EXPECT_EQ(Form->StaticText1->Font()->Color(), clBlue);
    EXPECT_EQ(Form->StaticText1->Font()->Height(), -13);
    EXPECT_EQ(Form->StaticText1->Font()->Style(), TFontStyles(fsBold | fsUnderline));
    EXPECT_EQ(Form->StaticText1->TabOrder(), 3);
    EXPECT_FALSE(Form->StaticText1->Caption().empty());
}

TEST_F(MainWindow, ExplanationHasThirtyTwoLinesInSixParagraphs)
{
    TStrings Lines = Form->Memo1->Lines();
    ASSERT_EQ(Lines.Count(), 32);
    int Paragraphs = 0;
    bool InParagraph = false;
    for (const auto& Line : Lines.Lines()) {
        // A run of non-empty lines counts once, at its first line, and several empty lines in a
        // row add nothing. Lines a, b, empty, c would give two paragraphs.
        if (Line.empty())
            InParagraph = false;
        else if (!InParagraph) {
            InParagraph = true;
            ++Paragraphs;
        }
    }
    EXPECT_EQ(Paragraphs, 6);
    std::string Text = Lines.Text();
    for (const char* Point : { "OnPaint", "children's", "random", "TNozzle", "Drag and drop", "average", "about 5",
             "ShowId", "Version 2.0" })
        EXPECT_NE(Text.find(Point), std::string::npos) << Point;
}

TEST_F(MainWindow, StartButtonHasTheFocusAtStart)
{
    EXPECT_TRUE(WidgetOf(Form->StartBtn)->hasFocus());
}

TEST_F(MainWindow, FooterSpansTheBottomAndKeepsThereWhenTheWindowResizes)
{
    for (QSize Size : { QSize(982, 652), QSize(700, 500), QSize(1200, 800) }) {
        // The window starts maximized, so it is made normal before it is given a size of its own.
        // The events are then processed so that the layout has followed before it is measured.
        Form->SetWindowState(wsNormal);
        WidgetOf(Form)->resize(Size);
        QCoreApplication::processEvents();
        int W = Form->ClientWidth(), H = Form->ClientHeight();
        EXPECT_EQ(Form->StaticText1->BoundsRect(), Bounds(0, H - 20, W, 20)) << W << "x" << H;
        EXPECT_EQ(Form->StartBtn->BoundsRect(), Bounds(656, 16, 113, 25));
        EXPECT_EQ(Form->Image1->BoundsRect(), Bounds(48, 8, 585, 609));
    }
}

TEST_F(MainWindow, FooterClickAsksTheDesktopToOpenTheAddress)
{
    Form->StaticText1->Click();
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], Form->WebAddress());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(Form->WebAddress().rfind("https://", 0), 0u);
    EXPECT_NE(Form->WebAddress().find(".example"), std::string::npos);
}

TEST_F(MainWindow, FailingOpenerChangesNothing)
{
    // Set before the click. The attempt is still recorded, but the window stays open and the stop
    // flag, the form's tag, stays 0.
    OpenerSucceeds = false;
    Form->StaticText1->Click();
    EXPECT_EQ(Opened.size(), 1u);
    EXPECT_TRUE(WidgetOf(Form)->isVisible());
    EXPECT_EQ(Form->Tag(), 0);
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(MainWindow, ClosingSetsTheStopFlagAndEndsTheProgram)
{
    Form->Close();
    EXPECT_EQ(Form->Tag(), 1);
    EXPECT_FALSE(WidgetOf(Form)->isVisible());
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(MainWindow, NozzlesShowTanOverThePicture)
{
    QImage Shot = Grab(*Form);
    // Row 12 is the middle of the 24-pixel square. There the disc reaches the square's left edge,
    // so offset 0 hits the outline and offset 3 the fill before the digits begin.
    for (const auto& P : TemplatePlaces) {
        // Left of the number, inside the disc.
        EXPECT_EQ(Hex(PixelAt(Shot, P.Left + 3, P.Top + 12)), Hex(Rgb(Tan))) << P.Id;
        EXPECT_EQ(Hex(PixelAt(Shot, P.Left, P.Top + 12)), Hex(0)) << "outline of " << P.Id;
    }
}

// The window read from a layout text of the caller's: the text really is what
// is read, and one that leaves out a component the window's code reaches, or
// puts one where no window shows it, is turned away at once.
TEST(MainWindowLayout, AGivenLayoutIsReadAndOneMissingAComponentIsTurnedAway)
{
    const std::string Shipped = ResourceText("UMainForm.dfm");
    // Replaces the first match. A text not found fails the test but returns the layout unchanged,
    // so the table of cases can still be built.
    auto Edited = [&](const std::string& From, const std::string& To) {
        std::string Text = Shipped;
        auto At = Text.find(From);
        EXPECT_NE(At, std::string::npos) << From;
        return At == std::string::npos ? Text : Text.replace(At, From.size(), To);
    };
    // The shipped layout without the top-level object of that name.
    auto Without = [&](const std::string& Name) {
        std::string Text = Shipped;
        auto Begin = Text.find("  object " + Name + ": ");
        EXPECT_NE(Begin, std::string::npos) << Name;
        // The closing line is matched with its two-space indent, so the end of a nested object,
        // indented deeper, does not stop the cut early. The 7 is the length of that closing line
        // with both its line breaks.
        if (Begin != std::string::npos)
            Text.erase(Begin, Text.find("\n  end\n", Begin) + 7 - Begin);
        return Text;
    };
    struct TCase {
        const char* Name;
        std::string Text;
        const char* Message; // nullptr: read
    };
    // The last case closes Image1 only after a nested Shape1 and gives the old Shape1's remaining
    // lines to a new Shape1x, so the text stays well formed and just the nesting is wrong.
    const TCase Cases[] = {
        { "a caption of its own", Edited("Caption = 'Jettora  Version 2.0'", "Caption = 'Given'"), nullptr },
        { "a nozzle's template left out", Without("Shape7"),
            "layout line 1: TForm1 needs a component named Shape7, and the layout makes none" },
        { "the timer left out", Without("CycleTimer"),
            "layout line 1: TForm1 needs a component named CycleTimer, and the layout makes none" },
        { "the Stop button left out", Without("StopBtn"),
            "layout line 1: TForm1 needs a component named StopBtn, and the layout makes none" },
        { "a template on the picture", Edited("    OnDragOver = NozzleDragOver\n  end\n  object Shape1: TShape",
                                           "    OnDragOver = NozzleDragOver\n    object Shape1: TShape\n    end\n  end\n  object Shape1x: TShape"),
            "control Shape1 cannot sit on Image1: a TImage holds no controls" },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        try {
            TForm1 Form(nullptr, C.Text);
            // Getting past the constructor is itself a failure for a case that has a message.
            ASSERT_EQ(C.Message, nullptr) << "read without error";
            EXPECT_EQ(Form.Caption(), "Given");
            // Templates become nozzles on activation. This form is never shown, so its shape is
            // still there.
            EXPECT_NE(Form.Shape7, nullptr);
        } catch (const ELayoutError& E) {
            ASSERT_NE(C.Message, nullptr) << E.what();
            EXPECT_NE(std::string(E.what()).find(C.Message), std::string::npos) << E.what();
        }
    }
}
