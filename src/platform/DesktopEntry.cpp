/*
 * Passes the desktop entry to the current widgetset application, keeping no copy here.
 */
#include "DesktopEntry.h"

#include "WSApplication.h"

void SetDesktopEntry(const TDesktopEntry& Entry)
{
    TWSApplication::Current()->SetDesktopEntry(Entry);
}
