#pragma once

#include <string>

// Puts Line, one line that says what went wrong, where the user sees it:
// on standard error, and on Windows, where a window program has no terminal,
// in a message box too, which this waits for the user to close.
void ReportError(const std::string& Line);
