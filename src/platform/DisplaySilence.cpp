#include "DisplaySilence.h"

TDisplaySilence::TDisplaySilence(TTime Start) : Since_(Start), Last_(Start) { }

// A look that comes late moves the start of the silence on by the time lost,
// all but the one slice the watch meant to wait.
void TDisplaySilence::Looked(TTime Now)
{
    if (Now - Last_ > Late)
        Since_ += (Now - Last_) - Slice;
    Last_ = Now;
}

void TDisplaySilence::Answered(TTime Now)
{
    Since_ = Now;
    EverAnswered_ = true;
}

TDisplaySilence::TMilliseconds TDisplaySilence::Silent(TTime Now) const
{
    return std::chrono::duration_cast<TMilliseconds>(Now - Since_);
}
