// Draws the designer's plan of the fountain and writes it as the progressive
// JPEG the program shows behind its nozzles.
//
//   make_fountain <output.jpg>
//
// The nozzle markers of the main window are placed over the dots drawn here,
// so the dot centres must not move without the layout moving with them.

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

namespace {

constexpr int PictureWidth = 504;
constexpr int PictureHeight = 479;
// 4 by 4 samples a pixel are enough to make the edges look drawn, not stepped.
constexpr int Supersample = 4;
// High enough that the dots and the thin strokes stay crisp after the
// window stretches the picture.
constexpr int Quality = 92;

struct TColour {
    double R, G, B;
};

constexpr TColour Grass { 104, 158, 74 };
constexpr TColour Paving { 212, 184, 92 };
constexpr TColour Kerb { 156, 124, 58 };
constexpr TColour Inlay { 150, 28, 28 };
constexpr TColour Basin { 248, 214, 56 };
constexpr TColour BasinEdge { 196, 152, 34 };
constexpr TColour Nozzle { 38, 38, 38 };

constexpr double Pi = 3.14159265358979323846;

// The middle of the round paving; the nozzles stand in two rings of five
// around it, and the rosette shares their five-fold symmetry so that every
// nozzle sits on plain paving, well clear of the inlay.
constexpr double CentreX = 246.5;
constexpr double CentreY = 232.0;
constexpr double PavingRadius = 208.0;
constexpr double KerbWidth = 2.5;
constexpr int Petals = 5;
// Each petal circle passes through the middle: the classic rosette.
constexpr double PetalRadius = 96.0;
constexpr double PetalOffset = 96.0;
// Points each petal at one of the outer nozzles.
constexpr double PetalPhaseDegrees = 18.5;
constexpr double InlayWidth = 3.0;
constexpr double BasinRadius = 36.0;
constexpr double BasinEdgeWidth = 2.0;
constexpr double NozzleRadius = 7.0;

// Where the nozzles stand, in picture pixels, numbered as the window numbers
// its nozzles.
constexpr std::array<std::array<double, 2>, 10> Nozzles { {
    { 155.1, 110.1 },
    { 334.3, 103.8 },
    { 396.3, 280.0 },
    { 244.7, 387.0 },
    { 93.0, 280.0 },
    { 249.8, 166.7 },
    { 310.2, 212.4 },
    { 286.0, 284.7 },
    { 206.8, 283.2 },
    { 184.4, 212.4 },
} };

double DistanceFromCentre(double X, double Y)
{
    return std::hypot(X - CentreX, Y - CentreY);
}

bool OnRing(double Distance, double Radius, double Width)
{
    return std::abs(Distance - Radius) <= Width / 2;
}

// The colour of the plan at one point, the later layers lying on top.
TColour PlanAt(double X, double Y)
{
    double FromCentre = DistanceFromCentre(X, Y);
    if (FromCentre > PavingRadius)
        return Grass;

    TColour C = Paving;
    if (FromCentre > PavingRadius - KerbWidth)
        C = Kerb;

    for (int I = 0; I < Petals; ++I) {
        double Angle = (PetalPhaseDegrees + I * 360.0 / Petals) * Pi / 180;
        double PetalX = CentreX + PetalOffset * std::cos(Angle);
        double PetalY = CentreY + PetalOffset * std::sin(Angle);
        if (OnRing(std::hypot(X - PetalX, Y - PetalY), PetalRadius, InlayWidth))
            C = Inlay;
    }

    if (FromCentre <= BasinRadius)
        C = FromCentre > BasinRadius - BasinEdgeWidth ? BasinEdge : Basin;

    for (const auto& N : Nozzles)
        if (std::hypot(X - N[0], Y - N[1]) <= NozzleRadius)
            C = Nozzle;
    return C;
}

std::vector<unsigned char> DrawPlan()
{
    std::vector<unsigned char> Rgb(static_cast<size_t>(PictureWidth) * PictureHeight * 3);
    constexpr double Weight = 1.0 / (Supersample * Supersample);
    for (int Y = 0; Y < PictureHeight; ++Y) {
        for (int X = 0; X < PictureWidth; ++X) {
            TColour Sum { 0, 0, 0 };
            for (int SY = 0; SY < Supersample; ++SY) {
                for (int SX = 0; SX < Supersample; ++SX) {
                    TColour C = PlanAt(X + (SX + 0.5) / Supersample, Y + (SY + 0.5) / Supersample);
                    Sum.R += C.R * Weight;
                    Sum.G += C.G * Weight;
                    Sum.B += C.B * Weight;
                }
            }
            unsigned char* P = &Rgb[(static_cast<size_t>(Y) * PictureWidth + X) * 3];
            P[0] = static_cast<unsigned char>(std::lround(Sum.R));
            P[1] = static_cast<unsigned char>(std::lround(Sum.G));
            P[2] = static_cast<unsigned char>(std::lround(Sum.B));
        }
    }
    return Rgb;
}

struct TFreeBuffer {
    void operator()(unsigned char* Buffer) const { std::free(Buffer); }
};

// libjpeg's own error handling suits a tool: a broken build step should stop
// with libjpeg's message, and it does.
std::vector<unsigned char> Compress(const std::vector<unsigned char>& Rgb)
{
    jpeg_compress_struct Info {};
    jpeg_error_mgr Errors {};
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);

    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    jpeg_mem_dest(&Info, &Buffer, &Size);

    Info.image_width = PictureWidth;
    Info.image_height = PictureHeight;
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, Quality, TRUE);
    // Full colour resolution: halved chroma would smear the thin red inlay.
    for (int I = 0; I < Info.num_components; ++I) {
        Info.comp_info[I].h_samp_factor = 1;
        Info.comp_info[I].v_samp_factor = 1;
    }
    jpeg_simple_progression(&Info);

    jpeg_start_compress(&Info, TRUE);
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Row = const_cast<unsigned char*>(&Rgb[static_cast<size_t>(Info.next_scanline) * PictureWidth * 3]);
        jpeg_write_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);

    std::unique_ptr<unsigned char, TFreeBuffer> Owned(Buffer);
    return std::vector<unsigned char>(Buffer, Buffer + Size);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_fountain <output.jpg>\n";
        return 2;
    }
    std::vector<unsigned char> Jpeg = Compress(DrawPlan());
    std::ofstream Out(argv[1], std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Jpeg.data()), static_cast<std::streamsize>(Jpeg.size()));
    Out.close();
    if (!Out) {
        std::cerr << "make_fountain: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
