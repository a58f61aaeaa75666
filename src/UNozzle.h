#pragma once

#include "platform/ExtCtrls.h"

#include <cstdint>
#include <string>

// One water nozzle of the fountain plan: a shape built from a template shape,
// showing its ID at its centre while ShowId is set, with a paint hook through
// which a using program can draw more on it.
class TNozzle : public TShape {
public:
    using TShape::TShape;

    // Takes the template's place, size, fill and shape kind, joins the
    // template's parent above the controls already there, and frees the
    // template, which the caller must not use afterwards.
    TNozzle(std::int32_t Id, TShape* Shape);
    static TNozzle* CreateFromShape(std::int32_t Id, TShape* Shape) { return new TNozzle(Id, Shape); }

    const std::string& IdText() const { return IdText_; }
    // The square, and the number's box where it overhangs the square.
    TRect PaintRect() const override;

    // A screen reader hears "Nozzle N" and whether it is firing.
    std::string AccessibleDescription() const override { return IsOn ? "firing" : "idle"; }
    TAccessibleCheck AccessibleCheck() const override { return IsOn ? ckChecked : ckUnchecked; }

    TNotifyEvent OnPaint;
    // Firing; each change is announced to assistive technology.
    TWatched<bool> IsOn { false, TEvent<void()>(this, &TNozzle::IsOnChanged) };
    bool ShowId = false;

protected:
    void Paint() override;
    std::string DefaultAccessibleName() const override { return "Nozzle " + IdText_; }

private:
    void IsOnChanged();
    // The number's box on the window while it is shown, else empty.
    TRect IdBox() const;

    std::string IdText_;
};
