/*
 * Runs a watch thread beside start-up that measures how long the display has kept silent, and
 * hands a line to a callback when that reaches the allowed time. Start-up reports its progress
 * through methods that change shared state under one mutex, while the watch sleeps a slice at a
 * time and polls the probe in between. An answer restarts the silence. The watch ends on expiry,
 * after Met, or once the window is made and the display has answered or has no probe.
 */
#include "StartupDeadline.h"

#include "DisplaySilence.h"
#include "StartupFailure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace {
// The innermost live deadline; each remembers the one it replaced, so nested ones must be
// destroyed in reverse order.
TStartupDeadline* Running = nullptr;
}

TStartupDeadline::TMilliseconds TStartupDeadline::Allowed(const char* Setting)
{
    if (!Setting || !*Setting)
        return DefaultAllowed;
    char* End = nullptr;
    const double Seconds = std::strtod(Setting, &End);
    // Trailing text, such as the s in 5s, and more than a day give the default.
    if (*End || !std::isfinite(Seconds) || Seconds < 0 || Seconds > 86400)
        return DefaultAllowed;
    // Rounded up, so that 0.0004 s becomes 1 ms and not zero, which would wait for ever.
    return TMilliseconds(static_cast<long long>(std::ceil(Seconds * 1000)));
}

TStartupDeadline::TStartupDeadline(TMilliseconds Allowed, TExpired Expired)
    : Allowed_(Allowed)
    , End_(std::chrono::steady_clock::now() + Allowed)
    , Expired_(std::move(Expired))
    , Outer_(std::exchange(Running, this))
{
    if (Allowed_ == TMilliseconds::zero())
        return;
    try {
        Watch_ = std::thread(&TStartupDeadline::Watch, this);
    } catch (const std::system_error& Error) {
        Expired_(NoThreadLine(Error.code().message()));
    }
}

TStartupDeadline::~TStartupDeadline()
{
    // Done_ has to be set before the join, which would otherwise last until the watch ended by
    // itself.
    Met();
    if (Watch_.joinable())
        Watch_.join();
    Running = Outer_;
}

TStartupDeadline* TStartupDeadline::Current()
{
    return Running;
}

void TStartupDeadline::SetWaitingOn(const std::string& What)
{
    std::lock_guard Lock(Mutex_);
    WaitingOn_ = What;
}

void TStartupDeadline::SetProbe(std::unique_ptr<TProbe> Probe)
{
    {
        std::lock_guard Lock(Mutex_);
        if (Done_)
            return;
        Probe_ = std::move(Probe);
        ProbeChanged_ = true;
    }
    Changed_.notify_all();
}

void TStartupDeadline::WindowMade()
{
    {
        std::lock_guard Lock(Mutex_);
        WindowMade_ = true;
    }
    Changed_.notify_all();
}

void TStartupDeadline::Met()
{
    {
        std::lock_guard Lock(Mutex_);
        Done_ = true;
    }
    Changed_.notify_all();
}

TStartupDeadline::TMilliseconds TStartupDeadline::Left() const
{
    if (Allowed_ == TMilliseconds::zero())
        return std::chrono::hours(24);
    // Counted from construction on the plain clock: answers do not move End_, so this can reach
    // zero while the watch still waits.
    const auto Rest = std::chrono::duration_cast<TMilliseconds>(End_ - std::chrono::steady_clock::now());
    return std::max(Rest, TMilliseconds::zero());
}

std::string TStartupDeadline::ExpiredLine(const std::string& What, TMilliseconds Allowed)
{
    char Seconds[32];
    std::snprintf(Seconds, sizeof Seconds, "%g", Allowed.count() / 1000.0);
    if (What.empty())
        return TStartupFailure::Line(std::string("no window was shown after ") + Seconds + " s");
    return TStartupFailure::Line(
        What + " does not answer: no window after " + Seconds + " s; " + TStartupFailure::NeedsASession);
}

std::string TStartupDeadline::ExpiredLine() const
{
    std::lock_guard Lock(Mutex_);
    return ExpiredLine(WaitingOn_, Allowed_);
}

std::string TStartupDeadline::NoThreadLine(const std::string& Reason)
{
    return TStartupFailure::Line("cannot start: no thread can be made (" + Reason
        + "); too few processes (ulimit -u) or too little address space (ulimit -v)");
}

// The watch looks every slice: at the answer to its request, and whether it
// is time to ask again. The probe's connection is closed as the watch ends.
void TStartupDeadline::Watch()
{
    using TClock = TDisplaySilence::TClock;
    // A deadline shorter than the watch's pace is looked at and asked
    // within it.
    const auto Step = std::min<TMilliseconds>(TDisplaySilence::Slice, std::max(Allowed_ / 4, TMilliseconds(1)));
    // With 1000 ms allowed this is 250 ms, with 10 s the full 500; the floor of 1 ms keeps 2 / 4
    // from giving zero.
    const auto Every = std::min<TMilliseconds>(AskEvery, std::max(Allowed_ / 4, TMilliseconds(1)));
    std::unique_lock Lock(Mutex_);
    TDisplaySilence Silence(TClock::now());
    TClock::time_point Asked {};
    bool Waiting = false;
    // Where the request stands: an answer moves the silence's start on.
    auto Look = [&](TClock::time_point Now) {
        if (!Probe_ || !Waiting)
            return;
        switch (Probe_->Poll()) {
        case TProbe::psAnswered: Silence.Answered(Now); [[fallthrough]];
        case TProbe::psGone: Waiting = false; break;
        case TProbe::psWaiting: break;
        }
    };
    while (!Done_) {
        const auto Now = TClock::now();
        Silence.Looked(Now);
        // A new probe has no request out yet; clearing Asked gets it asked in this same pass.
        if (std::exchange(ProbeChanged_, false)) {
            Waiting = false;
            Asked = {};
        }
        Look(Now);
        if (Probe_ && !Waiting && (Asked == TClock::time_point {} || Now - Asked >= Every)) {
            Waiting = Probe_->Ask();
            Asked = Now;
            Look(Now);
        }
        if (WindowMade_ && (Silence.EverAnswered() || !Probe_))
            break;
        if (Silence.Silent(Now) >= Allowed_) {
            // The answer may have come while the process was not running.
            Look(Now);
            if (Silence.Silent(Now) < Allowed_)
                continue;
            // The static overload, as the member one would lock Mutex_ again. The lock is released
            // before Expired_, which may call back into this object.
            const std::string Line = ExpiredLine(WaitingOn_, Allowed_);
            Lock.unlock();
            Expired_(Line);
            return;
        }
        Changed_.wait_for(Lock, Step);
    }
    // Makes SetProbe drop a probe that comes later, which nothing would poll.
    Done_ = true;
    Probe_.reset();
}
