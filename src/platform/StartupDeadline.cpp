#include "StartupDeadline.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
TStartupDeadline* Running = nullptr;
}

TStartupDeadline::TMilliseconds TStartupDeadline::Allowed(const char* Setting)
{
    if (!Setting || !*Setting)
        return DefaultAllowed;
    char* End = nullptr;
    const double Seconds = std::strtod(Setting, &End);
    if (*End || !std::isfinite(Seconds) || Seconds < 0 || Seconds > 86400)
        return DefaultAllowed;
    return TMilliseconds(static_cast<long long>(std::ceil(Seconds * 1000)));
}

TStartupDeadline::TStartupDeadline(TMilliseconds Allowed, TExpired Expired)
    : Allowed_(Allowed)
    , End_(std::chrono::steady_clock::now() + Allowed)
    , Expired_(std::move(Expired))
    , Outer_(std::exchange(Running, this))
{
    if (Allowed_ > TMilliseconds::zero())
        Watch_ = std::thread(&TStartupDeadline::Watch, this);
}

TStartupDeadline::~TStartupDeadline()
{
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
    const auto Rest = std::chrono::duration_cast<TMilliseconds>(End_ - std::chrono::steady_clock::now());
    return std::max(Rest, TMilliseconds::zero());
}

std::string TStartupDeadline::ExpiredLine(const std::string& What, TMilliseconds Allowed)
{
    char Seconds[32];
    std::snprintf(Seconds, sizeof Seconds, "%g", Allowed.count() / 1000.0);
    const std::string After = std::string("no window after ") + Seconds + " s";
    if (What.empty())
        return "jettora: start-up gave up: " + After;
    return "jettora: " + What + " does not answer: " + After + "; Jettora needs a graphical session";
}

std::string TStartupDeadline::ExpiredLine() const
{
    std::lock_guard Lock(Mutex_);
    return ExpiredLine(WaitingOn_, Allowed_);
}

void TStartupDeadline::Watch()
{
    std::unique_lock Lock(Mutex_);
    if (Changed_.wait_until(Lock, End_, [this] { return Done_; }))
        return;
    const std::string Line = ExpiredLine(WaitingOn_, Allowed_);
    Lock.unlock();
    Expired_(Line);
}
