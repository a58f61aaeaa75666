// A unit that reaches Qt through a declaration of its own: it compiles
// without Qt, so only what its object needs finds it. The check of the
// units' links must refuse it as a neutral unit.
void qt_assert(const char* Assertion, const char* File, int Line) noexcept;

void NeedsQt()
{
    qt_assert("probe", __FILE__, __LINE__);
}
