#include "FakeWSApplication.h"
#include "platform/StartupFailure.h"

#include <gtest/gtest.h>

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
