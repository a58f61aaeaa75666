#include "platform/Forms.h"

int main(int argc, char* argv[])
{
    TApplication App(argc, argv);
    Application->Initialize();
    TForm* Form = nullptr;
    Application->CreateForm(Form);
    Form->SetCaption("Jettora  Version 2.0");
    Form->SetBounds(294, 55, 990, 683);
    Form->SetWindowState(wsMaximized);
    Application->Run();
    return 0;
}
