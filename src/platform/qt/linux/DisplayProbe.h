#pragma once

#include "../../StartupDeadline.h"

#include <functional>
#include <memory>

// The start-up deadline's own requests to the display, on a connection of
// its own (one descriptor, closed when the watch ends): null where the
// display cannot be asked so (an X server over the network, a Wayland
// socket handed over by the parent or with a path too long for a socket).
class TDisplayProbe {
public:
    using TGetEnv = std::function<const char*(const char* Name)>;

    // The X server DISPLAY names, asked by its setup request: any live
    // server answers it, even one that refuses our authorization.
    static std::unique_ptr<TStartupDeadline::TProbe> ForX(const TGetEnv& GetEnv);
    // The Wayland compositor, asked by a sync round trip.
    static std::unique_ptr<TStartupDeadline::TProbe> ForWayland(const TGetEnv& GetEnv);

    // The local socket of the X display named, empty for none.
    static std::string XSocket(const char* Display);
};
