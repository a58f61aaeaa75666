/*
 * Standard error is written and flushed before the widgetset, if any, shows the line.
 */
#include "ErrorReport.h"

#include "WSApplication.h"

#include <cstdio>

void ReportError(const std::string& Line)
{
    std::fprintf(stderr, "%s\n", Line.c_str());
    std::fflush(stderr);
    if (TWSApplication* WidgetSet = TWSApplication::Current())
        WidgetSet->ShowError(Line);
}
