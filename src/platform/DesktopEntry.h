#pragma once

#include <string>

// What ties the program's windows to its desktop entry, so that a desktop
// shows them with the entry's name and icon and groups them under its
// launcher: the entry's id (its file name without ".desktop"), the window
// class its StartupWMClass names, and its Icon.
struct TDesktopEntry {
    std::string Id;
    std::string StartupWMClass;
    std::string Icon;
};

// Gives every window made from now on the entry's id as its Wayland app
// id, its StartupWMClass as its X11 window class, and the icon theme's
// Icon, or where the theme has none the icon compiled into the program
// under icons/SIZE/Icon.png, every size there is. Start-up notification
// (DESKTOP_STARTUP_ID, XDG_ACTIVATION_TOKEN) stays Qt's: it takes the
// launcher's token from the environment for the first window and keeps it
// from the programs this one starts. Needs the running application.
void SetDesktopEntry(const TDesktopEntry& Entry);
