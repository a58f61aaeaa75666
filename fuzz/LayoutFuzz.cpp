#include "FuzzInputs.h"
#include "platform/Interfaces.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

// Arbitrary text as a stored layout: parsed, then read into a form.
extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
    // Forms are widgets; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept for the life of the process, as the application is.
    static TInterfaces* const Widgets = new TInterfaces;
    (void)Widgets;
    new QApplication(*Argc, *Argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TFuzzResult Result = ParseAndReadLayout(Data, Size);
    if (!Result.Fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", Result.Fault.c_str());
        std::abort();
    }
    return 0;
}
