#include "LayoutReader.h"

ELayoutError::ELayoutError(int Line, const std::string& Message)
    : std::runtime_error("layout line " + std::to_string(Line) + ": " + Message)
    , Line_(Line)
{
}

void ReadLayout(TComponent&, std::string_view, const TLayoutHandlers&) { }
