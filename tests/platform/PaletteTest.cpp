/*
 * Checks which colours reach the screen when the desktop palette is dark. The fixture swaps the
 * application palette before its test and restores it after; the form is painted, grabbed as an
 * image and judged by its pixels. System colours follow the palette when paired with each other
 * but take the light scheme beside a fixed colour, so text stays readable on it.
 */
#include "Pixels.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <QApplication>
#include <QPalette>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr TColor Tan = 5091790;
constexpr TColor PaleYellow = 14548991;
// Packed as 0xRRGGBB, the way PixelAt returns a pixel; a TColor such as Tan must go through Rgb()
// before it is compared with these.
constexpr std::uint32_t DarkFace = 0x323232;
constexpr std::uint32_t LightText = 0xeeeeec;

// Relative luminance of an sRGB colour: each channel is scaled to 0..1, made linear and weighted,
// giving 0 for black and 1 for white.
double Luminance(std::uint32_t Rgb)
{
    auto Channel = [](std::uint32_t C) {
        double V = C / 255.0;
        return V <= 0.04045 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Channel(Rgb >> 16 & 0xFF) + 0.7152 * Channel(Rgb >> 8 & 0xFF) + 0.0722 * Channel(Rgb & 0xFF);
}

double Contrast(std::uint32_t A, std::uint32_t B)
{
    double La = Luminance(A), Lb = Luminance(B);
    // Lighter over darker, so the order of the arguments does not matter. The result runs from 1
    // for equal colours to 1.05 / 0.05 = 21 for black and white.
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// What a reader sees of a text in R: the pixel that stands out most from
// the background.
std::uint32_t TextIn(const QImage& Shot, const TRect& R, std::uint32_t Background)
{
    // Starts at contrast 1, so an area without text, or an empty R, returns the background itself.
    std::uint32_t Best = Background;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
        for (int X = R.Left; X < R.Right; ++X)
            if (Contrast(PixelAt(Shot, X, Y), Background) > Contrast(Best, Background))
                Best = PixelAt(Shot, X, Y);
    return Best;
}

// A number drawn on the window's canvas over a fixed fill, as a nozzle draws its ID.
class TNumberMark : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    TColor Fill = Tan;

protected:
    void Paint() override
    {
        // The cast needs the parent to be a TForm. Left and Top fit the form's canvas because the
        // mark sits directly on the form.
        TCanvas* C = static_cast<TForm*>(Parent())->Canvas();
        C->Brush()->SetColor(Fill);
        C->TextOut(Left(), Top(), "10");
    }
};

// The desktop's palette is dark: window and buttons near-black, their text
// near-white.
class DarkPalette : public testing::Test {
protected:
    DarkPalette()
    {
        QPalette Dark = Saved;
        for (auto Role : { QPalette::Window, QPalette::Button, QPalette::Base })
            Dark.setColor(Role, QColor::fromRgb(DarkFace));
        for (auto Role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
            Dark.setColor(Role, QColor::fromRgb(LightText));
        QApplication::setPalette(Dark);
    }
    ~DarkPalette() override { QApplication::setPalette(Saved); }

    // Initialised before the constructor body runs, so it holds the palette as it was before the
    // swap.
    QPalette Saved = QApplication::palette();
};

} // namespace

TEST(ColorPairing, SystemColourKeepsTheLightSchemeOnlyBesideAFixedColour)
{
    struct {
        TColor Color, Other, Expected;
    } Cases[] = {
        { clWindowText, Tan, clBlack },
        { clWindowText, clBlue, clBlack },
        { clBtnFace, clBlue, RGB(239, 239, 239) },
        { clWindow, PaleYellow, clWhite },
        { clWindowText, clBtnFace, clWindowText },
        { clBtnFace, clWindowText, clBtnFace },
        { clBlue, clBtnFace, clBlue },
        { Tan, clWindowText, Tan },
    };
    for (const auto& C : Cases)
        EXPECT_EQ(Hex(ColorPairedWith(C.Color, C.Other)), Hex(C.Expected)) << Hex(C.Color) << " with " << Hex(C.Other);
}

TEST_F(DarkPalette, EveryTextStaysLegibleAndFixedPairsKeepTheirLightLook)
{
    TForm Form(nullptr);
    Form.SetClientWidth(300);
    Form.SetClientHeight(200);
    auto* Label = new TLabel(&Form);
    // The size is left at 0 for the label to fit its caption; if it stayed empty, TextIn would
    // find only the background below.
    Label->SetBounds(10, 10, 0, 0);
    Label->SetCaption("Avg. Nbr On: 0.00");
    Label->SetParent(&Form);
    auto* Memo = new TMemo(&Form);
    Memo->SetBounds(10, 40, 150, 60);
    Memo->SetColor(PaleYellow);
    TStrings Lines;
    Lines.Add("Legible text");
    Memo->SetLines(Lines);
    Memo->SetParent(&Form);
    auto* OnTan = new TNumberMark(&Form);
    OnTan->SetBounds(200, 10, 20, 20);
    OnTan->SetParent(&Form);
    auto* OnBlue = new TNumberMark(&Form);
    OnBlue->SetBounds(240, 10, 20, 20);
    OnBlue->Fill = clBlue;
    OnBlue->SetParent(&Form);
    auto* Footer = new TStaticText(&Form);
    Footer->SetParentFont(false);
    Footer->Font()->SetColor(clBlue);
    Footer->Font()->SetStyle(fsBold | fsUnderline);
    Footer->SetCaption("Footer credit line");
    Footer->SetBounds(0, 180, 300, 20);
    Footer->SetParent(&Form);
    Form.Show();
    QImage Shot = Grab(Form);

    // The window and the label follow the palette, both colours of the pair.
    EXPECT_EQ(Hex(PixelAt(Shot, 5, 150)), Hex(DarkFace));
    EXPECT_EQ(Hex(TextIn(Shot, Label->BoundsRect(), DarkFace)), Hex(LightText));
    // Texts on the layout's fixed colours keep the light scheme's black.
    const std::uint32_t Yellow = Rgb(PaleYellow);
    EXPECT_EQ(Hex(PixelAt(Shot, 150, 90)), Hex(Yellow));
    EXPECT_EQ(Hex(TextIn(Shot, Bounds(12, 42, 140, 20), Yellow)), Hex(0x000000));
    EXPECT_EQ(Hex(TextIn(Shot, Bounds(200, 10, 14, 13), Rgb(Tan))), Hex(0x000000));
    EXPECT_EQ(Hex(TextIn(Shot, Bounds(240, 10, 14, 13), Rgb(clBlue))), Hex(0x000000)) << "a firing number stays black";
    // The footer's fixed blue keeps the light face behind it.
    const std::uint32_t LightFace = 0xefefef;
    EXPECT_EQ(Hex(PixelAt(Shot, 295, 182)), Hex(LightFace));
    std::uint32_t FooterText = TextIn(Shot, Footer->BoundsRect(), LightFace);
    EXPECT_EQ(Hex(FooterText), Hex(Rgb(clBlue)));
    // Black on clBlue is not listed: its contrast is (0.0722 + 0.05) / 0.05, about 2.4, so that
    // number is checked only for staying black.
    for (auto [Text, Back] : { std::pair { LightText, DarkFace }, { 0x000000u, Yellow }, { 0x000000u, Rgb(Tan) },
             { FooterText, LightFace } })
        EXPECT_GE(Contrast(Text, Back), 4.5) << Hex(Text) << " on " << Hex(Back);

    // The footer shows its window's colour, and follows a change of it.
    const TColor Sky = RGB(200, 220, 255);
    // A fixed window colour replaces the light face behind the footer. Shot is a still image, so
    // it has to be grabbed again.
    Form.SetColor(Sky);
    Shot = Grab(Form);
    EXPECT_EQ(Hex(PixelAt(Shot, 295, 182)), Hex(Rgb(Sky)));
    EXPECT_EQ(Hex(PixelAt(Shot, 5, 150)), Hex(Rgb(Sky)));
}
