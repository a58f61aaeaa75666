/*
 * Checks a nozzle by itself, on a small form with a green picture beneath it. A test typically
 * adds a template shape, turns it into a nozzle with CreateFromShape, which frees the template,
 * and then examines the nozzle's properties, its pixels from Grab or the areas marked for
 * repainting from TLayerProbe. TPaintProbe is hooked to OnPaint to record what the hook sees
 * during a paint. The last test shows the form and reads the screen, since a fresh rendering would
 * hide areas that were never marked.
 */
#include "LayerProbe.h"
#include "WindowHandle.h"
#include "Pixels.h"
#include "UNozzle.h"
#include "platform/Forms.h"

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr TColor Tan = 5091790;
constexpr TColor Ground = 0x00A000; // a green "picture" beneath the nozzles

class TPlanForm : public TForm {
public:
    TPlanForm() : TForm(nullptr)
    {
        // The name has to be bound before AddTemplate assigns it. The tests rely on this field
        // turning null when the shape is freed.
        BindField("Shape1", Shape1);
        SetClientWidth(200);
        SetClientHeight(150);
        Picture = new TShape(this);
        Picture->SetBounds(0, 0, 200, 150);
        Picture->Brush()->SetColor(Ground);
        Picture->Pen()->SetStyle(psClear);
        Picture->SetParent(this);
    }

    // Name must already be bound to a field. The form owns the shape until CreateFromShape frees
    // it, so the returned pointer must not be used after that.
    TShape* AddTemplate(const std::string& Name, int Left, int Top)
    {
        auto* S = new TShape(this);
        S->SetName(Name);
        AssignField(Name, S);
        S->SetBounds(Left, Top, 24, 24);
        S->SetShape(stEllipse);
        S->Brush()->SetColor(Tan);
        S->SetParent(this);
        return S;
    }

    TShape* Picture = nullptr;
    TShape* Shape1 = nullptr;
};

struct TPaintProbe {
    int Calls = 0;
    TObject* Sender = nullptr;
    bool CanvasBound = false;
    TFontStyles OwnFontStyle = 0;
    // Starts at a value no plain font gives, so the later check for 0 shows that the hook really
    // read the form's font.
    TFontStyles FormFontStyle = 0xFF;
    bool DrawBar = false;

    void Paint(TObject* S)
    {
        ++Calls;
        Sender = S;
        auto* N = static_cast<TNozzle*>(S);
        CanvasBound = N->Canvas()->IsBound();
        OwnFontStyle = N->Canvas()->Font()->Style();
        if (auto* F = dynamic_cast<TForm*>(N->Parent()))
            FormFontStyle = F->Canvas()->Font()->Style();
        if (DrawBar) {
            // Wider than the nozzle: the canvas is clipped to it.
            N->Canvas()->Brush()->SetColor(clRed);
            N->Canvas()->FillRect(Bounds(-10, 0, 100, 2));
        }
    }
};

// What the screen shows of the window: the last paints, not a fresh render.
QImage OnScreen(TForm& Form)
{
    QWidget* W = WidgetOf(Form);
    return W->screen()->grabWindow(W->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The union of the marked rectangles holds R.
bool CoveredBy(const std::vector<TRect>& Marked, const TRect& R)
{
    // Each pixel may be held by a different rectangle, so two halves cover the whole. Right and
    // Bottom lie outside R, and an empty R counts as covered.
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X) {
            bool In = false;
            for (const auto& M : Marked)
                In = In || M.Contains({ X, Y });
            if (!In)
                return false;
        }
    return true;
}

// The green ground counts as dark too: its 0, 160, 0 gives a grey of 160 * 16 / 32 = 80, below
// 100. R therefore has to stay inside the disc, whose tan fill is lighter than the limit.
int DarkPixelsIn(const QImage& Shot, const TRect& R)
{
    int Count = 0;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X)
            if (qGray(Shot.pixel(X, Y)) < 100)
                ++Count;
    return Count;
}

} // namespace

TEST(Nozzle, TakesOverTheTemplateAndFreesIt)
{
    TPlanForm Form;
    TShape* Template = Form.AddTemplate("Shape1", 40, 30);
    // The pen, tag and cursor get values unlike the defaults, so that a copy of them would show.
    // Place, shape and fill carry over to the nozzle; these do not.
    Template->Pen()->SetColor(clRed);
    Template->SetTag(99);
    Template->SetCursor(crHandPoint);
    Template->Brush()->SetStyle(bsSolid);
    int Before = Form.ControlCount();

    TNozzle* N = TNozzle::CreateFromShape(3, Template);
    EXPECT_EQ(Form.Shape1, nullptr) << "the field of the freed template";
    EXPECT_EQ(Form.ControlCount(), Before) << "the nozzle replaces the template";
    EXPECT_EQ(Form.Controls(Form.ControlCount() - 1), N) << "added after every control already there";
    EXPECT_EQ(N->Owner(), &Form);
    EXPECT_EQ(N->Parent(), &Form);
    EXPECT_EQ(N->BoundsRect(), Bounds(40, 30, 24, 24));
    EXPECT_EQ(N->Brush()->Color(), Tan);
    EXPECT_EQ(N->Shape(), stEllipse);
    EXPECT_EQ(N->DragMode(), dmAutomatic);
    EXPECT_EQ(N->Pen()->Color(), clBlack) << "the template's pen is not copied";
    EXPECT_EQ(N->Pen()->Width(), 1);
    EXPECT_EQ(N->Cursor(), crDefault);
    EXPECT_TRUE(N->Name().empty());
    EXPECT_EQ(N->Tag(), 3);
    EXPECT_EQ(N->IdText(), "3");
    EXPECT_FALSE(N->IsOn);
    EXPECT_TRUE(N->ShowId);
    EXPECT_EQ(N->Canvas()->Font()->Style(), TFontStyles(fsBold));
}

TEST(Nozzle, IdTextIsPlainDecimal)
{
    struct {
        std::int32_t Id;
        const char* Text;
    } Cases[] = { { 1, "1" }, { 10, "10" }, { -5, "-5" }, { 0, "0" }, { 2147483647, "2147483647" } };
    for (const auto& C : Cases) {
        TPlanForm Form;
        TNozzle* N = TNozzle::CreateFromShape(C.Id, Form.AddTemplate("Shape1", 0, 0));
        EXPECT_EQ(N->IdText(), C.Text);
        EXPECT_EQ(N->Tag(), C.Id);
    }
}

TEST(Nozzle, TemplateWithoutParentGivesAnOrphan)
{
    auto* Template = new TShape(nullptr);
    TNozzle* N = TNozzle::CreateFromShape(1, Template);
    EXPECT_EQ(N->Owner(), nullptr);
    EXPECT_EQ(N->Parent(), nullptr);
    // With no owner and no parent, nothing else will free the nozzle.
    delete N;
}

TEST(Nozzle, PlainConstructorShowsNoNumber)
{
    TPlanForm Form;
    auto* N = new TNozzle(&Form);
    EXPECT_FALSE(N->ShowId);
    EXPECT_TRUE(N->IdText().empty());
    EXPECT_FALSE(N->IsOn);
    EXPECT_EQ(N->Tag(), 0);
}

TEST(Nozzle, IsADiscWithBlackOutlineAndThePictureAtItsCorners)
{
    TPlanForm Form;
    TNozzle* N = TNozzle::CreateFromShape(1, Form.AddTemplate("Shape1", 40, 30));
    N->ShowId = false;
    QImage Shot = Grab(Form);
    EXPECT_EQ(Hex(PixelAt(Shot, 40, 42)), Hex(0)) << "outline, left";
    EXPECT_EQ(Hex(PixelAt(Shot, 63, 42)), Hex(0)) << "outline, right";
    EXPECT_EQ(Hex(PixelAt(Shot, 52, 30)), Hex(0)) << "outline, top";
    EXPECT_EQ(Hex(PixelAt(Shot, 52, 53)), Hex(0)) << "outline, bottom";
    EXPECT_EQ(Hex(PixelAt(Shot, 52, 42)), Hex(Rgb(Tan)));
    EXPECT_EQ(Hex(PixelAt(Shot, 41, 42)), Hex(Rgb(Tan)));
    // The square covers 40 to 63 across and 30 to 53 down. Its four corners lie outside the disc
    // and show the ground, as do 39 and 64 just beyond its sides.
    for (auto [X, Y] : { std::pair { 40, 30 }, { 63, 30 }, { 40, 53 }, { 63, 53 }, { 39, 42 }, { 64, 42 } })
        EXPECT_EQ(Hex(PixelAt(Shot, X, Y)), Hex(Rgb(Ground))) << X << "," << Y;
}

TEST(Nozzle, ShowsItsNumberOnlyOnAFormAndWhileShowIdIsSet)
{
    TPlanForm Form;
    TNozzle* N = TNozzle::CreateFromShape(7, Form.AddTemplate("Shape1", 40, 30));
    TPaintProbe Probe;
    N->OnPaint = TNotifyEvent(&Probe, &TPaintProbe::Paint);
    // Set in by 4 on each side, which keeps the 16-pixel square within the disc and off its
    // outline.
    const TRect Inner = Bounds(44, 34, 16, 16);

    EXPECT_GT(DarkPixelsIn(Grab(Form), Inner), 5) << "the number";
    EXPECT_EQ(Probe.Calls, 1);

    N->ShowId = false;
    EXPECT_EQ(DarkPixelsIn(Grab(Form), Inner), 0) << "only the disc";
    EXPECT_EQ(Probe.Calls, 2) << "the hook still fires";

    TCustomControl Panel(nullptr);
    Panel.SetBounds(0, 0, 100, 100);
    auto* Template = new TShape(&Panel);
    Template->SetBounds(10, 10, 24, 24);
    Template->SetShape(stEllipse);
    Template->Brush()->SetColor(Tan);
    Template->SetParent(&Panel);
    TNozzle* OnPanel = TNozzle::CreateFromShape(8, Template);
    OnPanel->OnPaint = TNotifyEvent(&Probe, &TPaintProbe::Paint);
    EXPECT_TRUE(OnPanel->ShowId);
    EXPECT_EQ(DarkPixelsIn(Grab(Panel), Bounds(14, 14, 16, 16)), 0) << "no number off a form";
    // Both nozzles share the probe, but this picture paints the panel's nozzle alone, hence 3.
    EXPECT_EQ(Probe.Calls, 3);
    EXPECT_EQ(Probe.Sender, OnPanel);
}

TEST(Nozzle, PaintHookGetsItsOwnBoldCanvasBoundToTheNozzle)
{
    TPlanForm Form;
    TNozzle* N = TNozzle::CreateFromShape(2, Form.AddTemplate("Shape1", 40, 30));
    TPaintProbe Probe;
    Probe.DrawBar = true;
    N->OnPaint = TNotifyEvent(&Probe, &TPaintProbe::Paint);
    QImage Shot = Grab(Form);
    EXPECT_TRUE(Probe.CanvasBound);
    EXPECT_EQ(Probe.OwnFontStyle, TFontStyles(fsBold));
    EXPECT_EQ(Probe.FormFontStyle, TFontStyles(0)) << "the number is drawn in the window's plain font";
    // The bar runs from -10 to 90 in the nozzle's own coordinates, which would be 30 to 130 on the
    // form. Red at 40 and 63 with green at 39 and 64 shows it cut to the 24 pixels.
    EXPECT_EQ(Hex(PixelAt(Shot, 40, 30)), Hex(Rgb(clRed))) << "origin at the nozzle's corner";
    EXPECT_EQ(Hex(PixelAt(Shot, 63, 31)), Hex(Rgb(clRed)));
    EXPECT_EQ(Hex(PixelAt(Shot, 39, 30)), Hex(Rgb(Ground))) << "clipped to the nozzle";
    EXPECT_EQ(Hex(PixelAt(Shot, 64, 30)), Hex(Rgb(Ground)));
}

TEST(Nozzle, NumberBoxIsCentredWithTruncationTowardZeroAndNotClipped)
{
    // A large window font makes the number's box wider than the nozzle, so
    // its fill shows beside the disc. Odd overhangs show the truncation.
    for (int Height = -14; Height >= -40; --Height) {
        TPlanForm Form;
        Form.Font()->SetHeight(Height);
        TNozzle* N = TNozzle::CreateFromShape(10, Form.AddTemplate("Shape1", 80, 60));
        N->Brush()->SetColor(clBlue);
        int W = Form.Canvas()->TextWidth("10");
        int H = Form.Canvas()->TextHeight("10");
        // Boxes up to this width overhang by a pixel at most on each side and are skipped.
        if (W <= 26)
            continue;
        // C++ division drops the fraction toward zero: a box 27 wide gives -3 / 2 = -1 and starts
        // at 79, where rounding down would give 78.
        int X = 80 + (24 - W) / 2;
        int Y = 60 + (24 - H) / 2;
        QImage Shot = Grab(Form);
        SCOPED_TRACE(testing::Message() << "font " << Height << ": box " << W << "x" << H << " at " << X << "," << Y);
        // A row sure to cross the box: its second row when it is taller than the nozzle, otherwise
        // the nozzle's middle, 60 + 12.
        int Row = H > 24 ? Y + 1 : 72;
        EXPECT_EQ(Hex(PixelAt(Shot, X, Row)), Hex(Rgb(clBlue))) << "the box starts here";
        EXPECT_EQ(Hex(PixelAt(Shot, X - 1, Row)), Hex(Rgb(Ground))) << "and not a pixel earlier";
        EXPECT_EQ(Hex(PixelAt(Shot, X + W - 1, Row)), Hex(Rgb(clBlue)));
        EXPECT_EQ(Hex(PixelAt(Shot, X + W, Row)), Hex(Rgb(Ground)));
        if ((24 - W) % 2 != 0) {
            EXPECT_EQ(X, 80 - (W - 24) / 2) << "-3 / 2 is -1, not -2";
        }
    }
}

TEST(Nozzle, SmallNumberIsCentredByItsMeasuredSize)
{
    TPlanForm Form;
    TNozzle* N = TNozzle::CreateFromShape(1, Form.AddTemplate("Shape1", 40, 30));
    (void)N;
    int W = Form.Canvas()->TextWidth("1");
    int H = Form.Canvas()->TextHeight("1");
    ASSERT_EQ(H, 13);
    int X = 40 + (24 - W) / 2;
    int Y = 30 + (24 - H) / 2;
    EXPECT_EQ(Y, 35) << "13 high on 24: 5 below the top";
    QImage Shot = Grab(Form);
    EXPECT_GT(DarkPixelsIn(Shot, Bounds(X, Y, W, H)), 5);
    EXPECT_EQ(DarkPixelsIn(Shot, Bounds(X, Y - 3, W, 3)), 0) << "nothing just above the box";
    EXPECT_EQ(DarkPixelsIn(Shot, Bounds(X - 3, Y, 3, H)), 0) << "nothing just left of the box";
}

TEST(Nozzle, FillColourChangeRepaintsAndTheBoxFollows)
{
    TPlanForm Form;
    TNozzle* N = TNozzle::CreateFromShape(1, Form.AddTemplate("Shape1", 40, 30));
    // Empties the record of what creating the nozzle marked, so the next call reports the changes
    // below and nothing older.
    TLayerProbe::TakeInvalidated(Form);
    N->Brush()->SetColor(Tan);
    N->IsOn = true;
    N->SetTag(5);
    N->OnPaint = TNotifyEvent();
    // Setting the colour it already has, the state flag, the tag or the hook does not alter the
    // drawing, so nothing is marked. IsOn by itself does not recolour the nozzle.
    EXPECT_TRUE(TLayerProbe::TakeInvalidated(Form).empty());

    N->Brush()->SetColor(clBlue);
    // Exactly one rectangle, the square, because the box of this small number fits inside it.
    EXPECT_EQ(TLayerProbe::TakeInvalidated(Form), std::vector<TRect> { Bounds(40, 30, 24, 24) });
    QImage Shot = Grab(Form);
    int W = Form.Canvas()->TextWidth("1");
    int X = 40 + (24 - W) / 2;
    // Around the glyph the box is in the new fill; no trace of tan is left.
    for (int Y = 35; Y < 48; ++Y)
        for (int Px = X; Px < X + W; ++Px)
            EXPECT_NE(Hex(PixelAt(Shot, Px, Y)), Hex(Rgb(Tan)));
    EXPECT_EQ(Hex(PixelAt(Shot, 43, 42)), Hex(Rgb(clBlue)));
}

TEST(Nozzle, LaterNozzleIsOnTop)
{
    TPlanForm Form;
    // Shape2 shares the field of Shape1. That works because the first template is already gone
    // when the second is added.
    Form.BindField("Shape2", Form.Shape1);
    TNozzle* First = TNozzle::CreateFromShape(1, Form.AddTemplate("Shape1", 40, 30));
    TNozzle* Second = TNozzle::CreateFromShape(2, Form.AddTemplate("Shape2", 52, 30));
    First->Brush()->SetColor(clRed);
    Second->Brush()->SetColor(clBlue);
    First->ShowId = Second->ShowId = false;
    QImage Shot = Grab(Form);
    // The squares span 40 to 63 and 52 to 75, so x 58 lies in both and 45 in the first alone. The
    // control found by position must agree with the one painted on top.
    EXPECT_EQ(Hex(PixelAt(Shot, 58, 42)), Hex(Rgb(clBlue)));
    EXPECT_EQ(Form.GraphicControlAt({ 58, 42 }), Second);
    EXPECT_EQ(Form.GraphicControlAt({ 45, 42 }), First);
}

// In a window font large enough, the number's box overhangs its nozzle. A
// repaint shows only what it marked, so the box must be marked with the
// square to be drawn whole at the nozzle's new place; what it leaves at the
// old place stays until that is repainted. What the window shows is read
// from the screen after the paint, not rendered afresh.
TEST(Nozzle, NumberWiderThanItsNozzleIsDrawnWhole)
{
    struct TCase {
        const char* Name;
        std::function<void(TNozzle*)> Change;
        // What a part of the box left unpainted would show.
        TColor Stale;
    };
    // A move would leave unpainted parts showing the picture, a refill the old tan.
    const TCase Cases[] = {
        { "moved", [](TNozzle* N) { N->SetLeft(130); }, Ground },
        { "refilled", [](TNozzle* N) { N->Brush()->SetColor(clBlue); }, Tan },
    };
    for (const auto& C : Cases) {
        TPlanForm Form;
        Form.Font()->SetHeight(-40);
        TNozzle* N = TNozzle::CreateFromShape(10, Form.AddTemplate("Shape1", 40, 60));
        Form.Show();
        // The first paint has to be over before the change; otherwise a full paint of the window
        // would hide a box that was not marked.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(Form)));
        QCoreApplication::processEvents();
        int W = Form.Canvas()->TextWidth("10");
        int H = Form.Canvas()->TextHeight("10");
        ASSERT_GT(W, N->Width() + 10) << "the box overhangs on both sides";
        // Worked out from the nozzle's present place, so it gives the new box after a move.
        auto BoxOf = [&] { return Bounds(N->Left() + (N->Width() - W) / 2, N->Top() + (N->Height() - H) / 2, W, H); };
        auto BoxShown = [&](const QImage& Shown, TColor Stale, const TRect& Part) {
            for (int Y = Part.Top; Y < Part.Bottom; ++Y)
                for (int X = Part.Left; X < Part.Right; ++X)
                    if (PixelAt(Shown, X, Y) == Rgb(Stale))
                        return false;
            return true;
        };
        // Kept before the change, because BoxOf() follows the nozzle.
        TRect OldLeftOverhang { BoxOf().Left, BoxOf().Top, N->Left(), BoxOf().Bottom };

        TLayerProbe::TakeInvalidated(Form);
        C.Change(N);
        TRect Box = BoxOf();
        EXPECT_TRUE(CoveredBy(TLayerProbe::TakeInvalidated(Form), Box)) << C.Name << ": the box is marked";
        // Runs the pending repaint, so the screen is read after it.
        QCoreApplication::processEvents();
        QImage Shown = OnScreen(Form);
        TRect Square = N->BoundsRect();
        // These three parts lie outside the square, so repainting the square alone would leave
        // them stale.
        EXPECT_TRUE(BoxShown(Shown, C.Stale, { Box.Left, Box.Top, Square.Left, Box.Bottom })) << C.Name << ": left of the square";
        EXPECT_TRUE(BoxShown(Shown, C.Stale, { Square.Right, Box.Top, Box.Right, Box.Bottom })) << C.Name << ": right of it";
        EXPECT_TRUE(BoxShown(Shown, C.Stale, { Box.Left, Box.Top, Box.Right, Square.Top })) << C.Name << ": above it";
        if (N->Left() != 40) {
            // Just the moved case gets here, with Left at 130. Finding no green means the old
            // overhang still shows the box painted there.
            EXPECT_TRUE(BoxShown(Shown, Ground, OldLeftOverhang)) << C.Name << ": the old overhang is not repainted";
        }
    }
}
