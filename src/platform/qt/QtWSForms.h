/*
 * Makes the Qt window behind each form the layer creates.
 */
#pragma once

#include "../WSForms.h"

class TQtWSForms : public TWSForms {
public:
    TFormHandle* CreateForm(TForm* Form) override;
};
