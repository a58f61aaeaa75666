#pragma once

#include "Classes.h"
#include "ExtCtrls.h"

// The window system's clock: it runs the timers for real, on its event loop.
// The clock in use is this one unless a test put in one of its own.
class TWSTimerClock : public TTimerClock, public TService<TWSTimerClock> {
public:
    // The window system's clock, or null; TTimerClock::Current() is the
    // clock in use.
    using TService<TWSTimerClock>::Current;
};
