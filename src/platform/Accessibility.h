#pragma once

// What the layer tells assistive technology (screen readers, on Linux over
// AT-SPI) about its controls. Windowed controls are Qt widgets and speak for
// themselves; a graphic control has no widget, so its parent's surface
// presents it as a child of its own, and the control says what it is through
// the accessible hooks of TControl.

class TControl;

// What a control is to a screen reader.
enum TAccessibleRole {
    arClient,     // nothing more specific: a plain area
    arGraphic,    // a picture or drawn shape
    arStaticText, // text to be read, not edited
};

// Whether the control has an on/off state a screen reader speaks.
enum TAccessibleCheck { ckNone, ckUnchecked, ckChecked };

// What changed about a control, to be announced.
enum TAccessibleChange {
    acName,
    acDescription,
    acState,
    acBounds,
    acShown,   // became visible, or joined a parent while visible
    acHidden,  // about to stop being shown, or to leave its parent
    acDestroyed,
};

// Makes each custom control's surface present its graphic controls. Called
// as a surface is made, once the application object exists.
void InstallAccessibleSurfaces();

// Announces the change to assistive technology, when one is listening.
// Called by the layer's controls; for graphic controls only, since Qt
// announces its widgets itself.
void AccessibleNotify(TControl* Control, TAccessibleChange Change);
