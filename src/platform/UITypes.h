#pragma once

// Plain values of the user interface, shared by the controls and by the
// conversions to the toolkit's own, which need nothing else of the controls.

enum TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crDrag = -12,
    crNoDrop = -13,
    crHandPoint = -21,
};

enum TShiftStateFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
};
using TShiftState = unsigned;

enum TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra };

// The keys the layer acts on, by the desktop's virtual key codes.
enum TKeyCode : int {
    vkNone = 0,
    vkTab = 0x09,
    vkReturn = 0x0D,
    vkEscape = 0x1B,
    vkSpace = 0x20,
    vkEnd = 0x23,
    vkHome = 0x24,
    vkLeft = 0x25,
    vkUp = 0x26,
    vkRight = 0x27,
    vkDown = 0x28,
    vkF2 = 0x71,
};
