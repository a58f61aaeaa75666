#include "platform/Interfaces.h"

#include <gtest/gtest.h>

// For tests that make their own applications: the Qt widgetset in place for
// the whole run, and no application of the run's.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    TInterfaces Widgets;
    return RUN_ALL_TESTS();
}
