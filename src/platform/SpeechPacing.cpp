#include "SpeechPacing.h"

#include "ExtCtrls.h"

#include <algorithm>

namespace {

std::int64_t Now()
{
    return TTimerClock::Current().Now();
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

} // namespace

TSpeechPacing::TSpeechPacing(int WordsPerMinute)
    : WordsPerMinute_(std::max(1, WordsPerMinute))
{
}

std::int64_t TSpeechPacing::SpokenMilliseconds(const std::string& Text, int WordsPerMinute)
{
    std::int64_t Words = 1;
    std::size_t At = 0;
    while (At < Text.size()) {
        const std::size_t Begin = Text.find_first_not_of(' ', At);
        if (Begin == std::string::npos)
            break;
        std::size_t End = Text.find(' ', Begin);
        if (End == std::string::npos)
            End = Text.size();
        std::size_t Digits = 0;
        bool Decimal = false;
        for (std::size_t I = Begin; I < End; ++I) {
            if (IsDigit(Text[I]))
                ++Digits;
            else if ((Text[I] == '.' || Text[I] == ',') && Digits > 0 && I + 1 < End && IsDigit(Text[I + 1]))
                Decimal = true;
        }
        Words += Decimal ? 4 : Digits >= 3 ? 3 : 1;
        At = End;
    }
    return Words * 60000 / std::max(1, WordsPerMinute);
}

void TSpeechPacing::Hear(const std::string& Text)
{
    HeardBy_ = std::max(HeardBy_, Now()) + SpokenMilliseconds(Text, WordsPerMinute_);
}

void TSpeechPacing::Announced(const std::string& Text)
{
    Hear(Text);
}

void TSpeechPacing::ReaderSays(const std::string& Text)
{
    Hear(Text);
}

void TSpeechPacing::Cut(std::int64_t At)
{
    // A line the screen reader had not begun when it stopped was never
    // heard: the newest state is owed since the line before.
    if (At < LastLineBegins_)
        LastLineAt_ = LineBeforeAt_;
}

void TSpeechPacing::Interrupted()
{
    const std::int64_t At = Now();
    Cut(At);
    HeardBy_ = std::min(HeardBy_, At);
    NextLineFrom_ = std::min(NextLineFrom_, At);
    ReadingUntil_ = std::min(ReadingUntil_, At);
}

void TSpeechPacing::Answered(const std::string& Answer)
{
    // What was queued is cut, and the answer is said in its place; a line
    // given before the listener's next key would be cut again unheard.
    Cut(Now());
    HeardBy_ = Now();
    Hear(Answer);
    ReadingUntil_ = HeardBy_ + ReadingOnMilliseconds;
    NextLineFrom_ = ReadingUntil_;
}

bool TSpeechPacing::Due(const TSwitch& Switch)
{
    const std::int64_t At = Now();
    // A run's first switch is news, as its last is: nothing was said of the
    // run before it.
    const bool First = !InRun_;
    if (First) {
        InRun_ = true;
        LastLineAt_ = At;
    }
    if (Switch.Last)
        InRun_ = false;
    // Whether the listener is free is as it was before the screen reader's
    // own words, which say the switch happened: its line follows them.
    const bool Free = At >= std::max(HeardBy_, NextLineFrom_) || (First && At >= ReadingUntil_);
    const bool Waited = At - LastLineAt_ >= NewestMilliseconds && HeardBy_ - At <= QueuedMilliseconds;
    if (!Switch.ReaderSays.empty())
        ReaderSays(Switch.ReaderSays);
    return Switch.Last || ((Free || Waited) && !Switch.Awaiting);
}

void TSpeechPacing::Told(const std::string& Line, const TSwitch& Switch)
{
    const std::int64_t At = Now();
    const std::int64_t Before = std::max(HeardBy_, At);
    Hear(Line);
    // The last line leaves no time to themselves: nothing follows it.
    NextLineFrom_ = Switch.Last ? HeardBy_ : HeardBy_ + (HeardBy_ - Before) * (Switch.Reading ? 3 : 1);
    LineBeforeAt_ = LastLineAt_;
    LastLineAt_ = At;
    LastLineBegins_ = Before;
}

bool TSpeechPacing::Switched(const std::string& Line, const TSwitch& Switch)
{
    if (!Due(Switch))
        return false;
    Told(Line, Switch);
    return true;
}
