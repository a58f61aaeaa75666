#include "UMainForm.h"
#include "platform/Forms.h"

#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    TApplication App(argc, argv);
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "jettora: %s\n", Error.what());
        return 1;
    }
    return 0;
}
