// A widgetset unit, as NeedsWidgetSet.cpp calls it.
void WidgetSetUnit() { }
