#pragma once

#include "Classes.h"

#include <string>

// The desktop's handler for addresses.
class TWSShell : public TService<TWSShell> {
public:
    // Opens Url with the handler for its scheme, given as one argument that
    // no shell sees; false when that could not be started.
    virtual bool OpenUrl(const std::string& Url) = 0;
};
