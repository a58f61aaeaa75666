#include "FuzzInputs.h"
#include "platform/Interfaces.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

// Arbitrary bytes as a JPEG picture: decoded through libjpeg and drawn.
extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
    // Painting needs the GUI side of Qt; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the life of the process, as the application is.
    static TInterfaces* const Widgets = new TInterfaces;
    (void)Widgets;
    new QApplication(*Argc, *Argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TFuzzResult Result = DecodeAndDrawJpeg(Data, Size);
    if (!Result.Fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", Result.Fault.c_str());
        std::abort();
    }
    return 0;
}
