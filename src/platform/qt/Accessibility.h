#pragma once

#include "../Controls.h"

// The Qt widgetset's presentation of the controls to assistive technology
// (screen readers, on Linux over AT-SPI). Windowed controls are Qt widgets
// and speak for themselves; a graphic control has no widget, so its parent's
// surface presents it as a child of its own, and the control says what it
// is through the accessible hooks of TControl.
class TQtAccessibility : public TAccessibleService {
public:
    // Made once, as the application starts: each custom control's surface
    // then presents its graphic controls. Needs Qt's application object.
    static TQtAccessibility& Instance();

    // Called by the layer's controls; announces for graphic controls only,
    // since Qt announces its widgets itself.
    void Notify(TControl* Control, TAccessibleChange Change) override;
    bool Announce(TWinControl* Window, const std::string& Text) override;

private:
    TQtAccessibility();
    ~TQtAccessibility() override;
};
