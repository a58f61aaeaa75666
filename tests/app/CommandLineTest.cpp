/*
 * Checks what ReadCommandLine answers to a list of arguments and the text of a startup timeout,
 * without starting a window. A table of cases is run through one loop that compares the exit
 * status and standard error; two further tests read the text that the version and the help put on
 * standard output. Each call gets its input as parameters and its answer is looked at on its own,
 * so the cases share no state and can stand in any order.
 */
#include "UCommandLine.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* Says;
    std::vector<std::string> Args;
    // Null where no timeout is given; the empty string is a separate case with the same outcome.
    const char* Timeout;
    // -1: the window starts.
    int Status;
    // What the one line on standard error has to hold; none where it is empty.
    const char* ErrHolds;
};

// The order inside Args matters: "--help" right after "-platform" is taken as that option's value
// and the window starts (-1), while after "--" it is a plain argument and refused (2). Bad
// arguments end in 2, a bad timeout alone in 1.
const TCase Cases[] = {
    { "no arguments start the window", {}, nullptr, -1, nullptr },
    { "Qt's platform option and its value", { "-platform", "xcb" }, nullptr, -1, nullptr },
    { "Qt's options with two dashes", { "--platform", "offscreen", "--reverse" }, nullptr, -1, nullptr },
    { "Qt's X11 options", { "-display", ":5", "-geometry", "640x480+0+0", "-name", "n", "-nograb" }, nullptr, -1, nullptr },
    { "Qt's window options", { "-qwindowgeometry", "10x10", "-qwindowtitle", "T", "-qwindowicon", "i" }, nullptr, -1, nullptr },
    { "Qt's style, given both ways", { "-style", "fusion", "-style=windows", "-stylesheet=a.qss" }, nullptr, -1, nullptr },
    { "a value that looks like an option is Qt's", { "-platform", "--help" }, nullptr, -1, nullptr },
    { "a lone double dash", { "--" }, nullptr, -1, nullptr },
    { "an unknown option", { "--bogus" }, nullptr, 2, "'--bogus'" },
    { "an unknown single-dash option", { "-x" }, nullptr, 2, "'-x'" },
    { "three dashes are no Qt option", { "---platform", "xcb" }, nullptr, 2, "'---platform'" },
    { "a value joined to an option that takes none", { "-reverse=1" }, nullptr, 2, "'-reverse=1'" },
    { "an argument", { "foo" }, nullptr, 2, "'foo'" },
    { "an argument after Qt's option and its value", { "-platform", "xcb", "plan.jpg" }, nullptr, 2, "'plan.jpg'" },
    { "an argument after a double dash", { "--", "--help" }, nullptr, 2, "'--help'" },
    { "a lone dash", { "-" }, nullptr, 2, "'-'" },
    { "Qt's option without its value", { "-platform" }, nullptr, 2, "'-platform' needs a value" },
    { "the first decisive argument wins: help", { "--help", "--bogus" }, nullptr, 0, nullptr },
    { "the first decisive argument wins: refusal", { "foo", "--version" }, nullptr, 2, "'foo'" },
    { "a timeout in seconds", {}, "2", -1, nullptr },
    { "a timeout with a fraction", {}, "0.5", -1, nullptr },
    { "a timeout of a fraction alone", {}, ".25", -1, nullptr },
    { "no timeout at all", {}, "0", -1, nullptr },
    { "an empty timeout is none", {}, "", -1, nullptr },
    { "a timeout of a whole day", {}, "86400", -1, nullptr },
    { "a timeout that is no number", {}, "abc", 1, "JETTORA_STARTUP_TIMEOUT=abc" },
    { "a negative timeout", {}, "-1", 1, "JETTORA_STARTUP_TIMEOUT=-1" },
    { "a timeout with a unit", {}, "10s", 1, "JETTORA_STARTUP_TIMEOUT=10s" },
    { "a timeout of more than a day", {}, "86400.5", 1, "JETTORA_STARTUP_TIMEOUT=86400.5" },
    { "a timeout of a lone point", {}, ".", 1, "JETTORA_STARTUP_TIMEOUT=." },
    { "a timeout in another notation", {}, "1e3", 1, "JETTORA_STARTUP_TIMEOUT=1e3" },
    { "a bad command line is told before a bad timeout", { "--bogus" }, "abc", 2, "'--bogus'" },
    { "the version needs no timeout", { "--version" }, "abc", 0, nullptr },
};

TEST(CommandLine, AnswersEachCaseWithItsStatusAndOneLine)
{
    for (const TCase& Case : Cases) {
        // The expectations below don't stop the loop, so a failure needs the case's words to tell
        // which row it came from.
        SCOPED_TRACE(Case.Says);
        const TCommandLineAnswer Answer = ReadCommandLine(Case.Args, Case.Timeout);
        // An answer without a status means that the window starts; -1 stands for it in the table,
        // so no row can use -1 as a real status.
        EXPECT_EQ(Answer.ExitStatus.value_or(-1), Case.Status);
        // Leaving here also keeps the null from find below, which needs a string. Out is not
        // compared, since help and version pass this way and write to it.
        if (!Case.ErrHolds) {
            EXPECT_EQ(Answer.Err, "");
            continue;
        }
        EXPECT_EQ(Answer.Out, "");
        EXPECT_TRUE(Answer.Err.starts_with("jettora: ")) << Answer.Err;
        EXPECT_NE(Answer.Err.find(Case.ErrHolds), std::string::npos) << Answer.Err;
        // One newline in all, and the text ending in it, together make the message exactly one
        // line.
        EXPECT_EQ(std::count(Answer.Err.begin(), Answer.Err.end(), '\n'), 1) << Answer.Err;
        EXPECT_TRUE(Answer.Err.ends_with("\n"));
    }
}

TEST(CommandLine, VersionIsTheProgramsNameAndVersion)
{
    EXPECT_EQ(ReadCommandLine({ "--version" }, nullptr).Out, "jettora 2.0\n");
}

TEST(CommandLine, HelpGivesTheUsageTheKeysAndTheEnvironmentOnStandardOutput)
{
    for (const char* Option : { "--help", "-h" }) {
        SCOPED_TRACE(Option);
        const TCommandLineAnswer Answer = ReadCommandLine({ Option }, nullptr);
        // An empty status is unequal to 0, so help that let the window start would fail here.
        EXPECT_EQ(Answer.ExitStatus, 0);
        EXPECT_TRUE(Answer.Out.starts_with("Usage: jettora")) << Answer.Out;
        for (const char* Named : { "--version", "-platform", "Tab", "F2", "Esc", "DISPLAY", "WAYLAND_DISPLAY",
                 "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "GTK_THEME", "LC_NUMERIC",
                 "JETTORA_STARTUP_TIMEOUT", "Exit status" })
            EXPECT_NE(Answer.Out.find(Named), std::string::npos) << Named;
        // Measures each line up to its newline, not counting it: "ab\nabcd\n" gives 2, then 7 - 3
        // = 4, so 4. Text after the last newline is not measured.
        const auto Longest = [&] {
            std::size_t Most = 0, From = 0;
            for (std::size_t End; (End = Answer.Out.find('\n', From)) != std::string::npos; From = End + 1)
                Most = std::max(Most, End - From);
            return Most;
        }();
        EXPECT_LE(Longest, 79u) << "a line wider than a terminal";
    }
}

}
