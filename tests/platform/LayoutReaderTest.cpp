/*
 * Checks how a form layout written as text becomes live components, and how a faulty one is
 * refused. Text goes either through ParseLayout, which yields a tree of objects and typed values,
 * or through ReadLayout, which fills a form: objects land in fields bound by name, and event
 * properties find their methods in a handler table. Bindings and handlers must be in place before
 * the read. A fault surfaces as an ELayoutError with a line and a message, which the table-driven
 * tests compare. Expected lines count from 1, so an edit to a layout text can move them.
 */
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Jpeg.h"
#include "platform/LayoutReader.h"
#include "platform/StdCtrls.h"

#include "Pixels.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Form with a field for each object in Sample and a handler for each event it names. The handlers
// log to Calls and set their reference arguments, so a test can tell which ran, in which order,
// and whether arguments got through. The error tests use it too, since its fields and handlers
// decide which names count as unknown.
class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* AOwner = nullptr)
        : TForm(AOwner)
    {
        // The fields already hold nullptr here, since member initialisers run before the
        // constructor body, so nothing overwrites a binding afterwards. An object in the layout
        // without a field of its name is refused, and so is one whose class does not fit the
        // field's pointer type.
        BindField("Dot", Dot);
        BindField("Title", Title);
        BindField("Go", Go);
        BindField("Notes", Notes);
        BindField("Footer", Footer);
        BindField("Tick", Tick);
        BindField("Inner", Inner);

        // Each method is wrapped in the event type it serves, and the table keeps that type. That
        // is how OnDragDrop = GoClick fails for its type although the name GoClick is found.
        Handlers.Add("FormActivate", TNotifyEvent(this, &TTestForm::FormActivate));
        Handlers.Add("FormCloseQuery", TCloseQueryEvent(this, &TTestForm::FormCloseQuery));
        Handlers.Add("GoClick", TNotifyEvent(this, &TTestForm::GoClick));
        Handlers.Add("FooterClick", TNotifyEvent(this, &TTestForm::FooterClick));
        Handlers.Add("TickTimer", TNotifyEvent(this, &TTestForm::TickTimer));
        Handlers.Add("DotDragOver", TDragOverEvent(this, &TTestForm::DotDragOver));
        Handlers.Add("DotDragDrop", TDragDropEvent(this, &TTestForm::DotDragDrop));
        Handlers.Add("DotStartDrag", TStartDragEvent(this, &TTestForm::DotStartDrag));
        Handlers.Add("DotMouseMove", TMouseMoveEvent(this, &TTestForm::DotMouseMove));
    }

    void Read(const std::string& Text) { ReadLayout(*this, Text, Handlers); }

    TShape* Dot = nullptr;
    TLabel* Title = nullptr;
    TButton* Go = nullptr;
    TMemo* Notes = nullptr;
    TStaticText* Footer = nullptr;
    TTimer* Tick = nullptr;
    TLabel* Inner = nullptr;

    TLayoutHandlers Handlers;
    std::vector<std::string> Calls;

private:
    void FormActivate(TObject*) { Calls.push_back("FormActivate"); }
    void FormCloseQuery(TObject*, bool& CanClose)
    {
        Calls.push_back("FormCloseQuery");
        // The test passes in true, so a false afterwards shows that the handler wrote to the
        // caller's own variable.
        CanClose = false;
    }
    // Logs another text when the sender is not the bound button, so a plain "GoClick" also proves
    // that the event names its source.
    void GoClick(TObject* Sender) { Calls.push_back(Sender == Go ? "GoClick" : "GoClick from elsewhere"); }
    void FooterClick(TObject*) { Calls.push_back("FooterClick"); }
    void TickTimer(TObject*) { Calls.push_back("TickTimer"); }
    void DotDragOver(TObject*, TObject*, int X, int Y, TDragState, bool& Accept)
    {
        Calls.push_back("DotDragOver " + std::to_string(X) + "," + std::to_string(Y));
        Accept = true;
    }
    void DotDragDrop(TObject*, TObject*, int, int) { Calls.push_back("DotDragDrop"); }
    void DotStartDrag(TObject*, TDragObject*&) { Calls.push_back("DotStartDrag"); }
    void DotMouseMove(TObject*, TShiftState, int, int) { Calls.push_back("DotMouseMove"); }
};

std::string Lines(std::initializer_list<const char*> Text)
{
    std::string Out;
    // Ends each entry with a newline, the last one too, so the nth entry is line n of the text as
    // long as no entry holds a newline itself. Expected line numbers rest on this.
    for (const char* Line : Text)
        Out += std::string(Line) + "\n";
    return Out;
}

// A layout whose shape "Dot" holds one property, on line 3.
std::string OnDot(const char* Property)
{
    return Lines({ "object Panel: TTestForm", "  object Dot: TShape", Property, "  end", "end" });
}

// A layout whose form holds one property, on line 2.
std::string OnForm(const char* Property)
{
    return Lines({ "object Panel: TTestForm", Property, "end" });
}

// Mixes integers, strings, identifiers, sets and a string list with dotted names, events and
// nesting. Some expected values combine several entries: Footer's place follows from ClientWidth,
// ClientHeight and its own Height, and Title gets its font height from the form. PixelsPerInch and
// TextHeight only have to be accepted, as no test reads them back.
const std::string Sample = Lines({
    "object Panel: TTestForm",
    "  Left = 10",
    "  Top = 20",
    "  Width = 300",
    "  Height = 200",
    "  ClientWidth = 280",
    "  ClientHeight = 160",
    "  Caption = 'Test window'",
    "  Color = clWhite",
    "  Font.Charset = DEFAULT_CHARSET",
    "  Font.Height = -12",
    "  Font.Name = 'DejaVu Sans'",
    "  WindowState = wsMaximized",
    "  OnActivate = FormActivate",
    "  OnCloseQuery = FormCloseQuery",
    "  PixelsPerInch = 96",
    "  TextHeight = 13",
    "  object Dot: TShape",
    "    Left = 5",
    "    Top = 6",
    "    Width = 24",
    "    Height = 25",
    "    Brush.Color = 5091790",
    "    Brush.Style = bsClear",
    "    Pen.Color = clRed",
    "    Pen.Width = 2",
    "    Pen.Style = psClear",
    "    Shape = stEllipse",
    "    DragMode = dmAutomatic",
    "    Cursor = crHandPoint",
    "    Tag = -7",
    "    OnDragOver = DotDragOver",
    "    OnDragDrop = DotDragDrop",
    "    OnStartDrag = DotStartDrag",
    "    OnMouseMove = DotMouseMove",
    "  end",
    "  object Title: TLabel",
    "    Left = 40",
    "    Top = 50",
    "    AutoSize = False",
    "    Width = 70",
    "    Height = 15",
    "    Caption = 'Count'",
    "    Font.Style = [fsBold, fsItalic]",
    "  end",
    "  object Go: TButton",
    "    Caption = 'Go'",
    "    TabOrder = 1",
    "    Enabled = False",
    "    OnClick = GoClick",
    "  end",
    "  object Notes: TMemo",
    "    Color = 14548991",
    "    Lines.Strings = (",
    "      'one'",
    "      'two')",
    "    ScrollBars = ssBoth",
    "    WordWrap = False",
    "    TabOrder = 0",
    "    object Inner: TLabel",
    "      Visible = False",
    "    end",
    "  end",
    "  object Footer: TStaticText",
    "    Height = 20",
    "    Align = alBottom",
    "    Alignment = taCenter",
    "    Caption = 'footer'",
    "    Font.Color = clBlue",
    "    ParentFont = False",
    "    OnClick = FooterClick",
    "  end",
    "  object Tick: TTimer",
    "    Enabled = False",
    "    Interval = 250",
    "    OnTimer = TickTimer",
    "  end",
    "end",
});

// Gives each test its own form, freshly read from Sample, so a test may change it. A read that
// throws in SetUp fails the test before its body runs.
class LayoutRead : public testing::Test {
protected:
    void SetUp() override { Form.Read(Sample); }
    TTestForm Form;
};

} // namespace

TEST_F(LayoutRead, OuterObjectSetsTheFormItself)
{
    EXPECT_EQ(Form.Name(), "Panel");
    EXPECT_EQ(Form.Caption(), "Test window");
    // The outer size stays 300 by 200 although the layout also sets a client area of 280 by 160
    // and a maximised state.
    EXPECT_EQ(Form.BoundsRect(), Bounds(10, 20, 300, 200));
    EXPECT_EQ(Form.ClientWidth(), 280);
    EXPECT_EQ(Form.ClientHeight(), 160);
    EXPECT_EQ(Form.Color(), clWhite);
    EXPECT_EQ(Form.Font()->Height(), -12);
    EXPECT_EQ(Form.Font()->Name(), "DejaVu Sans");
    EXPECT_EQ(Form.WindowState(), wsMaximized);
}

TEST_F(LayoutRead, NestedObjectsAreOwnedNamedBoundAndJoinTheirParentInTextOrder)
{
    // Has to be fatal: the loop below indexes Expected and Names by the form's count, and both
    // hold seven entries.
    ASSERT_EQ(Form.ComponentCount(), 7);
    // Depth first: Inner comes before Footer because it is written inside Notes, which ends before
    // Footer begins.
    const std::vector<TComponent*> Expected = { Form.Dot, Form.Title, Form.Go, Form.Notes, Form.Inner, Form.Footer, Form.Tick };
    const char* Names[] = { "Dot", "Title", "Go", "Notes", "Inner", "Footer", "Tick" };
    for (int I = 0; I < Form.ComponentCount(); ++I) {
        EXPECT_EQ(Form.Components(I), Expected[I]) << Names[I];
        EXPECT_EQ(Form.Components(I)->Name(), Names[I]);
        EXPECT_EQ(Form.Components(I)->Owner(), &Form);
    }

    // Tick is absent because a timer is a component but no control, and Inner because its parent
    // is Notes.
    const std::vector<TControl*> OnForm = { Form.Dot, Form.Title, Form.Go, Form.Notes, Form.Footer };
    ASSERT_EQ(Form.ControlCount(), static_cast<int>(OnForm.size()));
    for (int I = 0; I < Form.ControlCount(); ++I) {
        EXPECT_EQ(Form.Controls(I), OnForm[I]) << I;
        EXPECT_EQ(OnForm[I]->Parent(), &Form);
    }
    // Nested in a windowed control, a control joins that control, still
    // owned by the form.
    EXPECT_EQ(Form.Inner->Parent(), Form.Notes);
    ASSERT_EQ(Form.Notes->ControlCount(), 1);
    EXPECT_EQ(Form.Notes->Controls(0), Form.Inner);
}

TEST_F(LayoutRead, PropertiesReachTheirControls)
{
    TShape& Dot = *Form.Dot;
    EXPECT_EQ(Dot.BoundsRect(), Bounds(5, 6, 24, 25));
    EXPECT_EQ(Dot.Brush()->Color(), 5091790u);
    EXPECT_EQ(Dot.Brush()->Style(), bsClear);
    EXPECT_EQ(Dot.Pen()->Color(), clRed);
    EXPECT_EQ(Dot.Pen()->Width(), 2);
    EXPECT_EQ(Dot.Pen()->Style(), psClear);
    EXPECT_EQ(Dot.Shape(), stEllipse);
    EXPECT_EQ(Dot.DragMode(), dmAutomatic);
    EXPECT_EQ(Dot.Cursor(), crHandPoint);
    EXPECT_EQ(Dot.Tag(), -7);

    EXPECT_FALSE(Form.Title->AutoSize());
    EXPECT_EQ(Form.Title->BoundsRect(), Bounds(40, 50, 70, 15));
    EXPECT_EQ(Form.Title->Caption(), "Count");
    EXPECT_EQ(Form.Title->Font()->Style(), fsBold | fsItalic);

    EXPECT_EQ(Form.Go->Caption(), "Go");
    EXPECT_EQ(Form.Go->TabOrder(), 1);
    EXPECT_FALSE(Form.Go->Enabled());

    EXPECT_EQ(Form.Notes->Color(), 14548991u);
    EXPECT_EQ(Form.Notes->Lines().Lines(), (std::vector<std::string> { "one", "two" }));
    EXPECT_EQ(Form.Notes->ScrollBars(), ssBoth);
    EXPECT_FALSE(Form.Notes->WordWrap());
    EXPECT_EQ(Form.Notes->TabOrder(), 0);
    EXPECT_FALSE(Form.Inner->Visible());

    EXPECT_EQ(Form.Footer->Align(), alBottom);
    // The layout gives only a height of 20. alBottom supplies the rest from the client area of 280
    // by 160: left 0, full width 280, and top 160 - 20 = 140.
    EXPECT_EQ(Form.Footer->BoundsRect(), Bounds(0, 140, 280, 20));
    EXPECT_EQ(Form.Footer->Alignment(), taCenter);
    EXPECT_EQ(Form.Footer->Caption(), "footer");
    EXPECT_EQ(Form.Footer->Font()->Color(), clBlue);

    EXPECT_FALSE(Form.Tick->Enabled());
    EXPECT_EQ(Form.Tick->Interval(), 250);
}

TEST_F(LayoutRead, AStoredFontIsTheControlsOwnAndOutlivesAChangeOfTheParentFont)
{
    // The layout writes no ParentFont for Title; storing Font.Style alone has cut it loose from
    // the form's font. Dot stores no font property and goes on following.
    EXPECT_FALSE(Form.Title->ParentFont());
    EXPECT_TRUE(Form.Dot->ParentFont());
    // The label took the form's font when it joined, then made the style its own.
    EXPECT_EQ(Form.Title->Font()->Height(), -12);

    Form.Font()->SetHeight(-20);
    EXPECT_EQ(Form.Dot->Font()->Height(), -20);
    EXPECT_EQ(Form.Title->Font()->Height(), -12);
    EXPECT_EQ(Form.Title->Font()->Style(), fsBold | fsItalic);
}

TEST_F(LayoutRead, NamedHandlersRunWhenTheirEventsFire)
{
    // The layout leaves the button disabled, and a disabled button takes no click.
    Form.Go->SetEnabled(true);
    Form.Go->Click();
    Form.Footer->Click();
    // Called directly, as the layout leaves the timer disabled and it would not fire by itself.
    Form.Tick->OnTimer(Form.Tick);
    Form.OnActivate(&Form);
    bool CanClose = true;
    Form.OnCloseQuery(&Form, CanClose);
    bool Accept = false;
    Form.Dot->OnDragOver(Form.Dot, Form.Dot, 3, 4, dsDragMove, Accept);
    Form.Dot->OnDragDrop(Form.Dot, Form.Dot, 3, 4);
    TDragObject* DragObject = nullptr;
    Form.Dot->OnStartDrag(Form.Dot, DragObject);
    Form.Dot->OnMouseMove(Form.Dot, 0, 1, 1);

    EXPECT_EQ(Form.Calls, (std::vector<std::string> { "GoClick", "FooterClick", "TickTimer", "FormActivate",
                              "FormCloseQuery", "DotDragOver 3,4", "DotDragDrop", "DotStartDrag", "DotMouseMove" }));
    EXPECT_FALSE(CanClose);
    EXPECT_TRUE(Accept);
}

namespace {

class TBigDot : public TShape {
public:
    using TShape::TShape;
};

class TDotForm : public TForm {
public:
    TDotForm() : TForm(nullptr) { BindField("Big", Big); }
    TBigDot* Big = nullptr;
};

} // namespace

TEST(LayoutClasses, AProgramsOwnClassIsCreatedAndTakesItsBaseClassProperties)
{
    // Needed before the read, because an unregistered class name fails as an unknown class. The
    // call takes no form, so the registration is not tied to the one below.
    RegisterLayoutClass<TBigDot>("TBigDot");
    TDotForm Form;
    ReadLayout(Form, Lines({ "object F: TDotForm", "  object Big: TBigDot", "    Brush.Color = clYellow", "    Width = 40", "  end", "end" }), {});
    ASSERT_NE(Form.Big, nullptr);
    EXPECT_EQ(Form.Big->Parent(), &Form);
    EXPECT_EQ(Form.Big->Brush()->Color(), clYellow);
    EXPECT_EQ(Form.Big->Width(), 40);
}

// A program's own setting goes with the read that takes it, bound to one
// component: it reaches no other component and no later read.
TEST(LayoutSettings, AProgramsSettingReachesOnlyTheComponentOfTheReadItCameWith)
{
    // Takes its fields and handlers from TTestForm and adds a setting of its own. If "unset"
    // remains after a refused read, no motto was stored before the error came.
    class TMottoForm : public TTestForm {
    public:
        void SetMotto(const std::string& Value) { Motto = Value; }
        std::string Motto = "unset";
    };
    struct TCase {
        const char* Name;
        std::string Text;
        bool WithSetting;
        const char* Message; // nullptr: read, and the motto set
    };
    const TCase Cases[] = {
        { "on the form", Lines({ "object Panel: TMottoForm", "  Motto = 'Splash'", "end" }), true, nullptr },
        { "on another component", Lines({ "object Panel: TMottoForm", "  object Dot: TShape", "    Motto = 'Splash'", "  end", "end" }),
            true, "layout line 3: unknown property Motto for TShape" },
        { "not a string", Lines({ "object Panel: TMottoForm", "  Motto = 5", "end" }), true,
            "layout line 2: Motto takes a string, not an integer" },
        { "a read without it", Lines({ "object Panel: TMottoForm", "  Motto = 'Splash'", "end" }), false,
            "layout line 2: unknown property Motto for TMottoForm" },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMottoForm Form;
        // Made anew for each case, since it is given the address of this round's Form and must not
        // be used past it.
        TLayoutSettings Settings;
        if (C.WithSetting)
            Settings.AddText("Motto", &Form, &TMottoForm::SetMotto);
        try {
            ReadLayout(Form, C.Text, Form.Handlers, Settings);
            // Fails when a text that should be refused was read. A fatal assertion returns from
            // the whole test, so later cases are then not run.
            ASSERT_EQ(C.Message, nullptr) << "read without error";
            EXPECT_EQ(Form.Motto, "Splash");
        } catch (const ELayoutError& E) {
            ASSERT_NE(C.Message, nullptr) << E.what();
            EXPECT_STREQ(E.what(), C.Message);
            EXPECT_EQ(Form.Motto, "unset");
        }
    }
}

TEST(LayoutPicture, ACompiledInJpegBecomesTheImagesPicture)
{
    class TPictureForm : public TForm {
    public:
        TPictureForm() : TForm(nullptr) { BindField("Photo", Photo); }
        TImage* Photo = nullptr;
    } Form;
    ReadLayout(Form,
        Lines({ "object F: TPictureForm", "  object Photo: TImage", "    Picture.Resource = 'tiny.jpg'", "    Stretch = True", "  end", "end" }),
        {});
    ASSERT_NE(Form.Photo, nullptr);
    EXPECT_TRUE(Form.Photo->Stretch());
    EXPECT_NE(dynamic_cast<TJPEGImage*>(Form.Photo->Picture()->Graphic()), nullptr);
}

// Works through ParseLayout alone, with no form involved. Each case must give exactly one
// property, so a continuation split off as something else would be caught.
TEST(LayoutStrings, QuotesCharacterCodesAndContinuationsMakeOneUtf8String)
{
    struct TCase {
        const char* Written;
        std::string Meant;
    };
    // A doubled quote inside quotes stands for one, so '''' is a string of a single quote. # gives
    // a character by its decimal code, #$ by its hexadecimal one: #$41 is A. Codes are UTF-16
    // units turned into UTF-8: #233 becomes the bytes C3 A9, and the pair #55357#56832 (D83D,
    // DE00) joins to U+1F600, four bytes. Text that is UTF-8 already passes through unchanged.
    const TCase Cases[] = {
        { "'it''s quoted'", "it's quoted" },
        { "''", "" },
        { "''''", "'" },
        { "'with a char code '#39'here'#39", "with a char code 'here'" },
        { "#72#105", "Hi" },
        { "#$41'B'", "AB" },
        { "'a long line that goes on ' +\n    'and is continued'", "a long line that goes on and is continued" },
        { "'one' + #32 + 'two'", "one two" },
        { "'caf'#233", "caf\xC3\xA9" },
        { "#8364' sign'", "\xE2\x82\xAC sign" },
        { "#55357#56832", "\xF0\x9F\x98\x80" },
        { "'na\xC3\xAFve'", "na\xC3\xAFve" },
    };
    for (const auto& C : Cases) {
        TLayoutObject Root = ParseLayout(std::string("object F: TForm\n  Caption = ") + C.Written + "\nend\n");
        ASSERT_EQ(Root.Properties.size(), 1u) << C.Written;
        const auto* Text = std::get_if<std::string>(&Root.Properties[0].Value);
        ASSERT_NE(Text, nullptr) << C.Written;
        EXPECT_EQ(*Text, C.Meant) << C.Written;
    }
}

TEST(LayoutStrings, AStringListKeepsEmptyLinesAndJoinsContinuedOnes)
{
    // Entries have no separator between them, so the + is what tells a continued string from a new
    // one: five written lines give four entries. The lone '' is an entry of its own and must not
    // vanish.
    TLayoutObject Root = ParseLayout(Lines({
        "object F: TForm",
        "  Lines.Strings = (",
        "    'The first line, it''s quoted'",
        "    'a long line that goes on ' +",
        "      'and is continued'",
        "    ''",
        "    'with a char code '#39'here'#39)",
        "end",
    }));
    ASSERT_EQ(Root.Properties.size(), 1u);
    const auto* List = std::get_if<TLayoutStrings>(&Root.Properties[0].Value);
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->Items, (std::vector<std::string> { "The first line, it's quoted",
                               "a long line that goes on and is continued", "", "with a char code 'here'" }));
}

TEST(LayoutParse, TreeKeepsPropertiesInOrderWithTheirLinesAndKinds)
{
    // ParseLayout gets only text, so values keep the kind they were written in: True stays an
    // identifier, and Font.Style is one name with a dot in it.
    TLayoutObject Root = ParseLayout(Lines({
        "object Form1: TForm1",
        "  Left = -294",
        "  Font.Style = []",
        "  Anchors = [akLeft, akTop]",
        "  Stretch = True",
        "",
        "  object Shape1: TShape",
        "    Tag = +5",
        "  end",
        "  object Timer1: TTimer",
        "  end",
        "end",
    }));
    EXPECT_EQ(Root.Name, "Form1");
    EXPECT_EQ(Root.ClassName, "TForm1");
    EXPECT_EQ(Root.Line, 1);
    ASSERT_EQ(Root.Properties.size(), 4u);
    const char* Names[] = { "Left", "Font.Style", "Anchors", "Stretch" };
    const int LineOf[] = { 2, 3, 4, 5 };
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(Root.Properties[I].Name, Names[I]);
        EXPECT_EQ(Root.Properties[I].Line, LineOf[I]);
    }
    // std::get throws when the value is of another kind, so these lines check the kind as well as
    // the value.
    EXPECT_EQ(std::get<std::int64_t>(Root.Properties[0].Value), -294);
    EXPECT_TRUE(std::get<TLayoutSet>(Root.Properties[1].Value).Items.empty());
    EXPECT_EQ(std::get<TLayoutSet>(Root.Properties[2].Value).Items, (std::vector<std::string> { "akLeft", "akTop" }));
    EXPECT_EQ(std::get<TLayoutIdent>(Root.Properties[3].Value).Name, "True");

    ASSERT_EQ(Root.Children.size(), 2u);
    EXPECT_EQ(Root.Children[0].Name, "Shape1");
    EXPECT_EQ(Root.Children[0].Line, 7);
    EXPECT_EQ(std::get<std::int64_t>(Root.Children[0].Properties.at(0).Value), 5);
    EXPECT_EQ(Root.Children[1].ClassName, "TTimer");
    EXPECT_TRUE(Root.Children[1].Properties.empty());
}

// Runs each faulty text through a whole read and checks three things about the error: its line, a
// part of its message, and the prefix that repeats the line.
TEST(LayoutErrors, AFaultyLayoutFailsAtOnceNamingTheLineAndTheFault)
{
    struct TCase {
        const char* Fault;
        std::string Text;
        // Line the error must name. For an object left open that is the line of its header, so
        // "missing end" expects 1; for a text of two newlines it is 3, where the text stops.
        int Line;
        const char* Message;
    };
    // Some numbers sit right at an edge: 16777216 is one more than the largest 24-bit colour,
    // FFFFFF, and 1114112 is one more than the last Unicode code point, 10FFFF. 2147483647 still
    // fits a 32-bit int but not the range for Left, while 99999999999 does not fit one at all.
    // #55357 is the first half of a surrogate pair, so the letter after it leaves the pair
    // incomplete.
    const TCase Cases[] = {
        // Reading into components
        { "unknown class", Lines({ "object Panel: TTestForm", "  object Dot: TCircle", "  end", "end" }), 2, "unknown class TCircle" },
        { "unknown property", OnDot("    Brush.Colour = 1"), 3, "unknown property Brush.Colour for TShape" },
        { "property of another class", OnDot("    Caption = 'x'"), 3, "unknown property Caption for TShape" },
        { "string for an integer", OnDot("    Left = '5'"), 3, "Left takes an integer, not a string" },
        { "integer for a string", OnForm("  Caption = 5"), 2, "Caption takes a string, not an integer" },
        { "set for a colour", OnDot("    Brush.Color = [clRed]"), 3, "Brush.Color takes an integer or a colour name, not a set" },
        { "integer out of range", OnDot("    Left = 99999999999"), 3, "out of range for Left" },
        { "colour out of range", OnDot("    Brush.Color = 16777216"), 3, "colour 16777216 is out of range" },
        { "place off any screen", OnDot("    Left = 2147483647"), 3, "2147483647 is out of range for Left (-32768 to 32767)" },
        { "negative size", OnDot("    Width = -1"), 3, "-1 is out of range for Width (0 to 32767)" },
        { "font taller than a screen", OnForm("  Font.Height = -40000"), 2, "out of range for Font.Height" },
        { "nesting without end", [] {
              std::string Text = "object Panel: TTestForm\n";
              for (int I = 0; I < 100000; ++I)
                  Text += "  object Dot: TShape\n";
              return Text;
          }(), 101, "objects are nested more than 100 deep" },
        { "unknown colour", OnDot("    Brush.Color = clBluee"), 3, "unknown identifier clBluee for Brush.Color" },
        { "unknown shape", OnDot("    Shape = stCircle"), 3, "unknown identifier stCircle for Shape" },
        { "unknown boolean", OnDot("    Visible = Yes"), 3, "unknown identifier Yes for Visible" },
        { "unknown font style", OnDot("    Font.Style = [fsBold, fsBlink]"), 3, "unknown identifier fsBlink for Font.Style" },
        { "unknown alignment", OnDot("    Align = alLeftish"), 3, "unknown identifier alLeftish for Align" },
        { "unknown handler", OnDot("    OnDragDrop = NoSuchDrop"), 3, "unknown handler NoSuchDrop for OnDragDrop" },
        { "handler of the wrong type", OnDot("    OnDragDrop = GoClick"), 3, "handler GoClick has the wrong type for OnDragDrop" },
        { "no field for the name", Lines({ "object Panel: TTestForm", "  object Stray: TShape", "  end", "end" }), 2, "TTestForm has no field for Stray" },
        { "field of another type", Lines({ "object Panel: TTestForm", "  object Dot: TLabel", "  end", "end" }), 2, "field Dot of TTestForm cannot hold a TLabel" },
        { "same name twice", Lines({ "object Panel: TTestForm", "  object Dot: TShape", "  end", "  object Dot: TShape", "  end", "end" }), 4, "a component named Dot already exists" },
        { "control on a graphic control", Lines({ "object Panel: TTestForm", "  object Dot: TShape", "    object Title: TLabel", "    end", "  end", "end" }), 3, "control Title cannot sit on Dot: a TShape holds no controls" },
        { "control on a timer", Lines({ "object Panel: TTestForm", "  object Tick: TTimer", "    object Dot: TShape", "    end", "  end", "end" }), 3, "control Dot cannot sit on Tick: a TTimer holds no controls" },
        { "outer class mismatch", Lines({ "object Panel: TOtherForm", "end" }), 1, "the layout is of a TOtherForm, not of a TTestForm" },
        // Text
        { "unterminated string", OnForm("  Caption = 'abc"), 2, "unterminated string" },
        { "string broken over lines", Lines({ "object Panel: TTestForm", "  Caption = 'abc", "def'", "end" }), 2, "unterminated string" },
        { "missing end", Lines({ "object Panel: TTestForm", "  object Dot: TShape", "  end" }), 1, "object Panel has no 'end'" },
        { "garbage after end", Lines({ "object Panel: TTestForm", "end", "  Left = 4" }), 3, "text after the final 'end'" },
        { "missing equals", OnDot("    Left 5"), 3, "expected '=' after Left" },
        { "missing value", Lines({ "object Panel: TTestForm", "  Left =", "end" }), 2, "expected a value for Left" },
        { "header without a class", Lines({ "object Panel: TTestForm", "  object Dot", "  end", "end" }), 2, "object Name: TClass" },
        { "header without a colon", Lines({ "object Panel TTestForm", "end" }), 1, "object Name: TClass" },
        { "header of another kind", Lines({ "inherited Panel: TTestForm", "end" }), 1, "expected 'object'" },
        { "nested header of another kind", Lines({ "object Panel: TTestForm", "  inline Dot: TShape", "  end", "end" }), 2, "only 'object' can start an object" },
        { "real number", OnDot("    Left = 1.5"), 3, "malformed number '1.5'" },
        { "binary data", OnDot("    Left = {00}"), 3, "unexpected character '{'" },
        { "set without commas", OnDot("    Font.Style = [fsBold fsItalic]"), 3, "expected ',' or ']' in a set" },
        { "list of numbers", OnDot("    Lines.Strings = (1 2)"), 3, "a list holds strings" },
        { "plus without a string", OnForm("  Caption = 'a' +"), 2, "expected a string after '+'" },
        { "code out of range", OnForm("  Caption = #1114112"), 2, "character code out of range" },
        { "lone surrogate", OnForm("  Caption = #55357'x'"), 2, "unpaired surrogate" },
        { "empty text", "\n\n", 3, "the layout is empty" },
    };
    for (const auto& C : Cases) {
        // A new form for each case, so a name taken or a field filled by one read cannot cause the
        // next one's error.
        TTestForm Form;
        try {
            Form.Read(C.Text);
            ADD_FAILURE() << C.Fault << ": read without error";
        } catch (const ELayoutError& E) {
            EXPECT_EQ(E.Line(), C.Line) << C.Fault << ": " << E.what();
            EXPECT_NE(std::string(E.what()).find(C.Message), std::string::npos) << C.Fault << ": " << E.what();
            // With a start position of 0, rfind can match only at the very beginning, which makes
            // this a test for the prefix.
            EXPECT_EQ(std::string(E.what()).rfind("layout line " + std::to_string(C.Line) + ": ", 0), 0u) << C.Fault;
        }
    }
}

TEST(LayoutErrors, AComponentTheFormRequiresMustBeMadeByTheLayout)
{
    class TNeedyForm : public TForm {
    public:
        TNeedyForm() : TForm(nullptr)
        {
            RequireField("Dot", Dot);
            BindField("Title", Title);
        }
        TShape* Dot = nullptr;
        TLabel* Title = nullptr;
    };
    struct TCase {
        const char* Name;
        std::string Text;
        const char* Message; // nullptr: read
    };
    const TCase Cases[] = {
        { "all made", Lines({ "object Panel: TNeedyForm", "  object Title: TLabel", "  end", "  object Dot: TShape", "  end", "end" }), nullptr },
        { "an optional one left out", Lines({ "object Panel: TNeedyForm", "  object Dot: TShape", "  end", "end" }), nullptr },
        { "a required one left out", Lines({ "", "", "object Panel: TNeedyForm", "  object Title: TLabel", "  end", "end" }),
            "layout line 3: TNeedyForm needs a component named Dot, and the layout makes none" },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TNeedyForm Form;
        // Before the read the required field is empty and therefore listed; Title is just as empty
        // but was only bound, so it is not.
        EXPECT_EQ(Form.MissingFields(), std::vector<std::string> { "Dot" });
        try {
            ReadLayout(Form, C.Text, {});
            ASSERT_EQ(C.Message, nullptr) << "read without error";
            EXPECT_TRUE(Form.MissingFields().empty());
            // The form lives on after this, so its field must not keep pointing at the freed
            // shape. MissingFields goes by the present state of the fields, so Dot is listed
            // again.
            delete Form.Dot;
            EXPECT_EQ(Form.MissingFields(), std::vector<std::string> { "Dot" }) << "freeing it empties the field";
        } catch (const ELayoutError& E) {
            ASSERT_NE(C.Message, nullptr) << E.what();
            EXPECT_STREQ(E.what(), C.Message);
        }
    }
}

TEST(LayoutErrors, APenWidthIsCheckedAtItsLineAndAnAcceptedOnePaints)
{
    struct TCase {
        const char* Width;
        const char* Message; // nullptr: accepted
    };
    // 0 and 32767 are the ends of the range, -1 and 32768 their nearest neighbours outside.
    // 99999999999 does not fit in 32 bits, yet the message must quote it in full, so the check has
    // to come before any narrowing to int.
    const TCase Cases[] = {
        { "0", nullptr },
        { "1", nullptr },
        { "3", nullptr },
        { "32767", nullptr },
        { "-1", "-1 is out of range for Pen.Width (0 to 32767)" },
        { "32768", "32768 is out of range for Pen.Width (0 to 32767)" },
        { "2147483647", "2147483647 is out of range for Pen.Width (0 to 32767)" },
        { "-2147483648", "-2147483648 is out of range for Pen.Width (0 to 32767)" },
        { "99999999999", "99999999999 is out of range for Pen.Width (0 to 32767)" },
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Width);
        TTestForm Form;
        Form.SetClientWidth(60);
        Form.SetClientHeight(60);
        // The string built for the pen line is a temporary, but it lives until the end of this
        // whole statement, and Lines copies its characters before then. Pen.Width comes sixth,
        // which is the line expected in the catch block.
        const std::string Text = Lines({ "object Panel: TTestForm", "  object Dot: TShape", "    Width = 32767",
            "    Height = 40", "    Brush.Color = clRed", ("    Pen.Width = " + std::string(C.Width)).c_str(), "  end", "end" });
        try {
            Form.Read(Text);
            ASSERT_EQ(C.Message, nullptr) << "read without error";
            // Only accepted widths get here, so std::stoi is not handed 99999999999, which would
            // make it throw.
            EXPECT_EQ(Form.Dot->Pen()->Width(), std::stoi(C.Width));
            // The outline's place and size are worked out from the pen width
            // at every paint; the sanitizer run turns an overflow into a failure.
            QImage Shot = Grab(Form);
            // The point (30, 20) lies halfway down the 40-high shape, 20 from its top and 30 from
            // its left, so a pen below 20 leaves the fill visible there. For the 32767 pen no
            // pixel is checked; it only has to paint.
            if (std::stoi(C.Width) < 20) {
                EXPECT_EQ(PixelAt(Shot, 30, 20), Rgb(clRed));
            }
        } catch (const ELayoutError& E) {
            ASSERT_NE(C.Message, nullptr) << E.what();
            EXPECT_EQ(E.Line(), 6);
            EXPECT_NE(std::string(E.what()).find(C.Message), std::string::npos) << E.what();
        }
    }
}

TEST(LayoutErrors, APictureMustBeACompiledInJpegNamedPlainly)
{
    class TPictureForm : public TForm {
    public:
        TPictureForm() : TForm(nullptr) { BindField("Photo", Photo); }
        TImage* Photo = nullptr;
    };
    struct TCase {
        const char* Name;
        const char* Message;
    };
    // Name is the value just as written in the layout, quotes included; the last case has none and
    // is thus an identifier. The picture test above reads tiny.jpg without error, so the two cases
    // with a path fail for the form of the name and not for a missing picture.
    const TCase Cases[] = {
        { "'absent.jpg'", "picture resource 'absent.jpg' is missing from the program" },
        { "'tiny.png'", "picture 'tiny.png' is not a JPEG" },
        { "'../tiny.jpg'", "must be the plain name of a compiled-in resource" },
        { "'sub/tiny.jpg'", "must be the plain name of a compiled-in resource" },
        { "''", "must be the plain name of a compiled-in resource" },
        { "tiny", "Picture.Resource takes a string, not an identifier" },
    };
    for (const auto& C : Cases) {
        TPictureForm Form;
        std::string Text = "object F: TPictureForm\n  object Photo: TImage\n    Picture.Resource = " + std::string(C.Name) + "\n  end\nend\n";
        try {
            ReadLayout(Form, Text, {});
            ADD_FAILURE() << C.Name << ": read without error";
        } catch (const ELayoutError& E) {
            EXPECT_EQ(E.Line(), 3) << C.Name;
            EXPECT_NE(std::string(E.what()).find(C.Message), std::string::npos) << C.Name << ": " << E.what();
        }
    }
}
