#include "FakeWSApplication.h"
#include "platform/StartupFailure.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// A start-up that cannot go on ends with status 1 and its one line: on
// standard error, and where the widgetset shows errors (on Windows a
// message box, a window program there having no terminal).
TEST(StartupFailure, TheProcessEndsWithItsOneLineOnStandardErrorAndWhereTheWidgetSetShowsErrors)
{
    EXPECT_EXIT(
        {
            TFakeWSApplication WidgetSet;
            WidgetSet.ErrorsToStandardError = true;
            TStartupFailure::Fail("jettora: cannot open a display");
        },
        testing::ExitedWithCode(1), "^jettora: cannot open a display\nshown: jettora: cannot open a display\n$");
}

// The lines name the program as it was started: a copy, a link, another
// program of the layer.
TEST(StartupFailure, TheLinesNameTheProgramAsItWasStarted)
{
    const std::pair<const char*, const char*> Cases[] = {
        { "/usr/bin/jettora", "jettora" },
        { "./my-fountain", "my-fountain" },
        { "C:\\Program Files\\Jettora\\Jettora.EXE", "Jettora" },
        { "e2e_no_window", "e2e_no_window" },
        { "/odd/", "e2e_no_window" }, // nothing to name: the name stays
    };
    for (const auto& [Argv0, Name] : Cases) {
        TStartupFailure::SetProgramName(Argv0);
        EXPECT_EQ(TStartupFailure::Line("cannot open a display"), std::string(Name) + ": cannot open a display") << Argv0;
    }
    TStartupFailure::SetProgramName("jettora");
}
