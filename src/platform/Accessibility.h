#pragma once

#include "Controls.h"

// What the layer tells assistive technology (screen readers, on Linux over
// AT-SPI) about its controls. Windowed controls are Qt widgets and speak for
// themselves; a graphic control has no widget, so its parent's surface
// presents it as a child of its own, and the control says what it is through
// the accessible hooks of TControl.
class TAccessibility : public TAccessibleService {
public:
    // Made once, with the first form: each custom control's surface then
    // presents its graphic controls. Needs the application object.
    static TAccessibility& Instance();

    // Called by the layer's controls; announces for graphic controls only,
    // since Qt announces its widgets itself.
    void Notify(TControl* Control, TAccessibleChange Change) override;
    bool Announce(TWinControl* Window, const std::string& Text) override;

private:
    TAccessibility();
    ~TAccessibility() override;
};
