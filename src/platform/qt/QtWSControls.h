/*
 * Puts the layer's control services on Qt: surfaces, tab order, the focused control and the
 * pointer's position.
 */
#pragma once

#include "../WSControls.h"

class TQtWSControls : public TWSControls {
public:
    TSurfaceHandle* CreateSurface(TCustomControl* Control) override;
    void SetTabOrder(const std::vector<TWindowHandle*>& List) override;
    TWinControl* FocusedControl() const override;
    TPoint CursorPos() const override;
    void SetCursorPos(TPoint Value) override;
};
