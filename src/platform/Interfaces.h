#pragma once

#include <memory>

// Picks the widgetset the program runs on: while it lives, each of the
// layer's widgetset classes (WidgetSet.h) is in place. The program makes it
// first thing in main, before the application. Linking the Qt widgetset
// (qt/Interfaces.cpp) provides it.
class TInterfaces {
public:
    TInterfaces();
    ~TInterfaces();
    TInterfaces(const TInterfaces&) = delete;
    TInterfaces& operator=(const TInterfaces&) = delete;

private:
    struct TClasses;
    std::unique_ptr<TClasses> Classes_;
};
