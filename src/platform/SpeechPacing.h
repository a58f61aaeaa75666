#pragma once

#include <cstdint>
#include <string>

// How much a window may say to a screen reader's listener, and when. A
// screen reader queues what it is given and stops only at a key or a click,
// so news that comes every second (a firing run's switches) is given only as
// often as a listener can hear it, the newest each time.
//
// The program cannot hear when the voice is done: nothing on the
// accessibility bus says so, and the screen reader's own rate lives in its
// private settings. So the pacing assumes a slow voice, and leaves the
// listener as long again to themselves after each line: a voice down to half
// the assumed rate still never falls behind, and a fast one is given the
// newest state no less often than every NewestMilliseconds.
//
// Time is the timers' clock (TTimerClock).
class TSpeechPacing {
public:
    // Slower than screen reader users commonly set their voice.
    static constexpr int AssumedWordsPerMinute = 100;
    // During a run the listener is given the newest state at least this
    // often, even while they read what the screen reader answers to their
    // keys: it may wait behind a line the screen reader is saying, and is
    // still heard within 15 s.
    static constexpr std::int64_t NewestMilliseconds = 12000;
    // The newest state is given so late only where it would wait no longer
    // than this behind what the listener is still to hear: given behind a
    // long announcement, it would be old when heard.
    static constexpr std::int64_t QueuedMilliseconds = 2000;
    // How long after the screen reader answered a key the listener is taken
    // to be reading still: long enough to span the pause before their next
    // key.
    static constexpr std::int64_t ReadingOnMilliseconds = 2000;

    struct TSwitch {
        // Nothing newer follows: the run's last switch.
        bool Last = false;
        // What the screen reader says of its own about the switch, as it
        // reads the focused control when its state changes; empty when it
        // says nothing. The switch's line then only adds what that reading
        // leaves out.
        std::string ReaderSays;
        // The focus is in text the listener reads, and between lines they
        // are left three times as long to themselves.
        bool Reading = false;
        // The window is about to say something of its own (where a move
        // from the keys comes to rest): no line of the run goes before it.
        bool Awaiting = false;
    };

    explicit TSpeechPacing(int WordsPerMinute = AssumedWordsPerMinute);

    // The window gave the screen reader Text to say, after what it says.
    void Announced(const std::string& Text);
    // The screen reader says Text about the window of its own accord.
    void ReaderSays(const std::string& Text);
    // The screen reader stopped speaking, at a key it does not answer or a
    // click: the listener is free.
    void Interrupted();
    // A key that the screen reader stopped speaking at and answers with
    // Answer: a caret move's new place, the first line of say-all. The
    // listener is busy with that, not free.
    void Answered(const std::string& Answer);
    // A switch of a run: whether its line is to be announced now. It is,
    // when the listener can have heard what came before, or it is the run's
    // first or last, or the listener has waited NewestMilliseconds, and the
    // window is not about to say something of its own; otherwise it is
    // dropped, for the next switch brings newer news. What the screen
    // reader says of the switch itself is counted first, whatever the
    // answer.
    bool Due(const TSwitch& Switch);
    // The window announced Line for the switch Due let through.
    void Told(const std::string& Line, const TSwitch& Switch);
    // Due, and Told when it is: whether Line was announced.
    bool Switched(const std::string& Line, const TSwitch& Switch);

    // When the listener can have heard all that was said, on the timers'
    // clock.
    std::int64_t HeardBy() const { return HeardBy_; }
    // How long a listener takes to hear Text at WordsPerMinute, with the role
    // a screen reader says before an announcement. A number with a decimal
    // part is read digit by digit after the separator ("zero point six
    // seven"), one of three digits or more in as many words ("three hundred
    // seventy nine").
    static std::int64_t SpokenMilliseconds(const std::string& Text, int WordsPerMinute);

private:
    void Hear(const std::string& Text);
    void Cut(std::int64_t At);

    int WordsPerMinute_;
    std::int64_t HeardBy_ = 0;
    // When the next line of a run may be: the listener's own time after the
    // last one, or the end of their reading after a key.
    std::int64_t NextLineFrom_ = 0;
    std::int64_t ReadingUntil_ = 0;
    bool InRun_ = false;
    // When the last line and the one before were given, and when the last
    // one was to begin to be heard.
    std::int64_t LastLineAt_ = 0;
    std::int64_t LineBeforeAt_ = 0;
    std::int64_t LastLineBegins_ = 0;
};
