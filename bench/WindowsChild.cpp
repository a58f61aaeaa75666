// The start-up measurement of the program's window, built for Windows: the
// driver on Linux (Driver.cpp) runs it under Wine as it runs its own
// children, and reads its figures from its output.
#include "ProgramWindow.h"
#include "platform/Interfaces.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    TInterfaces Widgets;
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0 && std::strcmp(argv[2], "startup") == 0)
        return Bench::StartupChild(argc, argv);
    std::fprintf(stderr, "usage: %s --child startup\n", argv[0]);
    return 2;
}
