#include "FuzzInputs.h"

#include "UMainForm.h"
#include "platform/LayoutParser.h"
#include "platform/Shell.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Objects in the tree, the outer one left out: each becomes one component.
int NestedObjects(const TLayoutObject& Object)
{
    int Count = 0;
    for (const auto& Child : Object.Children)
        Count += 1 + NestedObjects(Child);
    return Count;
}

bool AllFound(const TComponent& Root, const TLayoutObject& Object)
{
    for (const auto& Child : Object.Children)
        if (!Root.FindComponent(Child.Name) || !AllFound(Root, Child))
            return false;
    return true;
}

} // namespace

TFuzzResult ParseAndReadLayout(const std::uint8_t* Data, std::size_t Size)
{
    TFuzzResult Result;
    auto Fault = [&](const std::string& What) {
        if (Result.Fault.empty())
            Result.Fault = What;
    };
    std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const int LastLine = 1 + static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
    auto CheckLine = [&](const ELayoutError& Error) {
        if (Error.Line() < 1 || Error.Line() > LastLine)
            Fault("an error names line " + std::to_string(Error.Line()) + " of " + std::to_string(LastLine));
    };

    std::optional<TLayoutObject> Tree;
    int ParseErrorLine = 0;
    try {
        Tree = ParseLayout(Text);
    } catch (const ELayoutError& Error) {
        CheckLine(Error);
        ParseErrorLine = Error.Line();
    }

    // A layout may give any of the window's events any of its handlers, the
    // footer's among them: none of them reaches the desktop's browser.
    SetUrlOpener([](const std::string&) { return true; });
    try {
        TForm1 Form(nullptr, Text);
        Result.Accepted = true;
        if (!Tree)
            Fault("a layout the parser rejects was read");
        else if (Form.ComponentCount() != NestedObjects(*Tree) || !AllFound(Form, *Tree))
            Fault("the form does not hold one component for each nested object");
    } catch (const ELayoutError& Error) {
        CheckLine(Error);
        if (!Tree && Error.Line() != ParseErrorLine)
            Fault("reading and parsing name different lines for the same fault");
    }
    SetUrlOpener({});
    return Result;
}
