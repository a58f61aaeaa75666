#pragma once

#include <chrono>

// How long the display has kept silent, as the start-up deadline judges it:
// from its last answer (or the start), less the time the process did not
// run. Neither of the system's clocks leaves out a stop (Ctrl+Z) or the
// time a process starved of the processor waits to run, and neither is
// silence of the display's.
class TDisplaySilence {
public:
    using TClock = std::chrono::steady_clock;
    using TTime = TClock::time_point;
    using TMilliseconds = std::chrono::milliseconds;

    // The watch looks this often; a look this late means the process was
    // not running in between.
    static constexpr TMilliseconds Slice { 100 };
    static constexpr TMilliseconds Late { 400 };

    explicit TDisplaySilence(TTime Start);

    // The watch looks at Now.
    void Looked(TTime Now);
    // The display answered at Now.
    void Answered(TTime Now);
    // Whether the display ever answered.
    bool EverAnswered() const { return EverAnswered_; }
    // The silence so far, as of the last look.
    TMilliseconds Silent(TTime Now) const;

private:
    TTime Since_;
    TTime Last_;
    bool EverAnswered_ = false;
};
