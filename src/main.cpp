#include "UMainForm.h"
#include "platform/Forms.h"

#include <exception>

int main(int argc, char* argv[])
{
    TApplication App(argc, argv);
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const std::exception& Error) {
        Application->ShowException(Error);
        return 1;
    }
    return 0;
}
