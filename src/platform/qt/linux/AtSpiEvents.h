#pragma once

class QAccessibleInterface;

// Tells AT-SPI that the object moved, which Qt's bridge does not (Qt 6.4
// drops LocationChanged there). Nothing is sent where the bridge is not
// connected.
void SendBoundsOverAtSpi(QAccessibleInterface* Interface);
