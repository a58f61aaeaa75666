// A program of the layer whose main form has no size, as a reuser's first
// try may have: the platform shows no window for it. Started by the start-up
// checks, which hold that a window the program never showed is not blamed
// on a display that answered.
#include "platform/Forms.h"
#include "platform/Interfaces.h"

#include <exception>

int main(int argc, char* argv[])
{
    TInterfaces Widgets;
    TApplication App(argc, argv);
    try {
        Application->Initialize();
        TForm* Form = nullptr;
        Application->CreateForm(Form);
        Application->Run();
    } catch (const std::exception& Error) {
        Application->ShowException(Error);
        return 1;
    }
    return 0;
}
