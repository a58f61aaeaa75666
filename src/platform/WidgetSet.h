#pragma once

#include "Classes.h"

// The widgetset: what only the window system can do for the layer.
//
// The layer's units (Controls, Forms, Graphics, ...) hold the state and the
// policy and name no window system. For the rest each calls the widgetset
// class of its own unit, an interface declared in WS<Unit>.h beside it
// (WSGraphics.h for Graphics, WSControls.h for Controls, ...) and derived
// from TService, so that the one in place is T::Current(). A widgetset
// implements those interfaces and puts them in place for as long as it
// lives; it builds on the layer's units and never the other way round.
//
// The Qt widgetset lives in qt/. A program picks it by making a TInterfaces
// (Interfaces.h) first thing in main, as a Lazarus program does with
// `uses Interfaces`; the layer's own tests put a fake widgetset of theirs in
// place instead.
template <class T>
using TWidgetSetClass = TService<T>;
