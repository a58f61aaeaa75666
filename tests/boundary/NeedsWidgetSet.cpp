// A neutral unit that calls into the widgetset (WidgetSetUnit.cpp) by name,
// where it should call a widgetset class put in place. The check of the
// units' links must refuse it.
void WidgetSetUnit();

void NeedsWidgetSet()
{
    WidgetSetUnit();
}
