#pragma once

#include "Classes.h"
#include "LayoutParser.h"

class TLayoutHandlers;
class TLayoutSettings;

// Sets one stored property on a component: through a setting of the
// program's that the component takes, or else the setter of the most derived
// class of the component that stores a property of that name.
// Throws ELayoutError on the property's line when the component has no such
// property or the value does not fit it.
void SetLayoutProperty(TComponent& Component, const TLayoutProperty& Property, const TLayoutHandlers& Handlers,
    const TLayoutSettings& Settings);
