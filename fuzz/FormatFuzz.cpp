#include "FuzzInputs.h"

#include <cstdio>
#include <cstdlib>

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
