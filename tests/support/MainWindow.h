#pragma once

#include "ManualClock.h"
#include "WindowHandle.h"
#include "Pixels.h"
#include "UMainForm.h"
#include "platform/Shell.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The program's window, shown and activated as at start-up, with the
// program's sequence from its start, a clock the test moves by hand and a
// stand-in for the desktop's web opener.
class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        NozzleRandSeed = 0;
        SetUrlOpener([this](const std::string& Url) {
            Opened.push_back(Url);
            return OpenerSucceeds;
        });
        App = std::make_unique<TApplication>(Argc, nullptr);
        Application->Initialize();
        Application->CreateForm(Form);
        Form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(Form)));
        ASSERT_EQ(Form->NozzleTotal(), 10) << "nozzles are built at the first activation";
    }

    void TearDown() override
    {
        App.reset();
        Form = nullptr;
        Form1 = nullptr;
        SetUrlOpener({});
    }

    TNozzle* Nozzle(int Id) const { return Form->NozzleTable().at(Id); }
    // One firing cycle's wait, and the paint that follows.
    void WaitOneCycle()
    {
        Clock.Advance(1000);
        QCoreApplication::processEvents();
    }
    std::string Average() const { return Form->AvgLbl->Caption(); }

    TManualClock Clock;
    int Argc = 0;
    std::unique_ptr<TApplication> App;
    TForm1* Form = nullptr;
    std::vector<std::string> Opened;
    bool OpenerSucceeds = true;
};
