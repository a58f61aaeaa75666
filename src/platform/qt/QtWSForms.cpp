#include "QtWSForms.h"

#include "ScrollArea.h"

TFormHandle* TQtWSForms::CreateForm(TForm* Form)
{
    auto* Window = new TScrollArea(Form);
    // The application ends when its main form closes, not its last window.
    Window->setAttribute(Qt::WA_QuitOnClose, false);
    return Window;
}
