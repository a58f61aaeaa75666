// What F2 has the screen reader say after the first three switches of a
// firing run, and what the average label then reads, one a line: the check
// under Wine compares their averages with the regional format it set. The
// run's clock is moved by hand, and the speech is written down instead of
// handed to a screen reader, which Wine has none of.
#include "ManualClock.h"
#include "UMainForm.h"
#include "platform/Forms.h"
#include "platform/Interfaces.h"

#include <exception>
#include <iostream>
#include <string>

namespace {

class TSpeechLog : public TAccessibleService {
public:
    void Notify(TControl*, TAccessibleChange) override { }
    bool Announce(TWinControl*, const std::string& Text) override
    {
        Said = Text;
        return true;
    }

    std::string Said;
};

} // namespace

int main(int, char* argv[])
{
    int Argc = 1;
    TInterfaces Widgets;
    // Before the application, so that the run's timer goes before its clock.
    TManualClock Clock;
    TApplication App(Argc, argv);
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        // The nozzles are made at the window's first activation.
        Form1->FormActivate(Form1);
        TSpeechLog Speech;
        Form1->StartBtn->Click();
        Clock.Advance(3 * Form1->CycleTimer->Interval());
        TKeyCode Key = vkF2;
        Form1->FormKeyDown(Form1, Key, 0);
        std::cout << Speech.Said << '\n' << Form1->AvgLbl->Caption() << std::endl;
    } catch (const std::exception& Error) {
        std::cerr << "spoken state: " << Error.what() << '\n';
        return 1;
    }
    return 0;
}
