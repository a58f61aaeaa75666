#include "Accessibility.h"
#include "platform/DragDrop.h"
#include "platform/Interfaces.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests run headless: the offscreen platform unless told otherwise.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TInterfaces Widgets;
    QApplication App(argc, argv);
    // The services the application makes as it starts, for the windows the
    // tests make without one.
    TDragManager::Instance();
    TQtAccessibility::Instance();
    return RUN_ALL_TESTS();
}
