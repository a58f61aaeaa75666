#include "FuzzInputs.h"
#include "platform/Interfaces.h"

#include <cstdio>
#include <cstdlib>

// As in the program, the widgetset is in place before the layer runs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Kept for the life of the process, as the application is.
    static TInterfaces* const Widgets = new TInterfaces;
    (void)Widgets;
    return 0;
}

// Arbitrary bytes as a format and its arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TFuzzResult Result = FormatNumbers(Data, Size);
    if (!Result.Fault.empty()) {
        std::fprintf(stderr, "fault: %s\n", Result.Fault.c_str());
        std::abort();
    }
    return 0;
}
