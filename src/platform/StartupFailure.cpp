#include "StartupFailure.h"

#include "ErrorReport.h"

#include <cstdlib>
#include <mutex>

void TStartupFailure::Fail(const std::string& Line)
{
    static std::mutex Once;
    Once.lock(); // for good: the process ends here
    ReportError(Line);
    std::_Exit(1);
}

std::string TStartupFailure::NoSessionLine(const std::string& Reason)
{
    return "jettora: " + Reason + "; " + NeedsASession;
}
