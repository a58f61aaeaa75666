/*
 * Keeps each error in memory and, on request, echoes it marked.
 */
#include "FakeWSApplication.h"

#include <cstdio>

void TFakeWSApplication::ShowError(const std::string& Line)
{
    Errors.push_back(Line);
    if (ErrorsToStandardError)
        std::fprintf(stderr, "shown: %s\n", Line.c_str());
}
