#pragma once

#include <string>

// Puts Line, one line that says what went wrong, where the user sees it: on
// standard error, and where the widgetset has a place of its own for it (a
// message box on Windows, where a window program has no terminal), there too.
void ReportError(const std::string& Line);
