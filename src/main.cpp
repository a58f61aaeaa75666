#include "UCommandLine.h"
#include "UMainForm.h"
#include "platform/DesktopEntry.h"
#include "platform/Forms.h"
#include "platform/Interfaces.h"

#include <exception>

int main(int argc, char* argv[])
{
    // Answered before a display is opened, so that they work without one.
    if (const auto Status = AnswerCommandLine(argc, argv))
        return *Status;
    TInterfaces Widgets;
    TApplication App(argc, argv);
    try {
        Application->Initialize();
        // As desktop/ installs the entry and the icons.
        SetDesktopEntry({ .Id = JETTORA_APP_ID, .StartupWMClass = "jettora", .Icon = "jettora" });
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const std::exception& Error) {
        Application->ShowException(Error);
        return 1;
    }
    return 0;
}
