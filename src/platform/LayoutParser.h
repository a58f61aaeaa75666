#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A stored layout that cannot be read; the message names the line.
class ELayoutError : public std::runtime_error {
public:
    ELayoutError(int Line, const std::string& Message);
    int Line() const { return Line_; }

private:
    int Line_;
};

// The kinds of value a stored property can hold. Strings are UTF-8.
struct TLayoutIdent {
    std::string Name;
};
struct TLayoutSet {
    std::vector<std::string> Items;
};
struct TLayoutStrings {
    std::vector<std::string> Items;
};
using TLayoutValue = std::variant<std::int64_t, std::string, TLayoutIdent, TLayoutSet, TLayoutStrings>;

// "an integer", "a string", ... for messages.
std::string LayoutValueKind(const TLayoutValue& Value);

struct TLayoutProperty {
    std::string Name; // possibly dotted: "Font.Style"
    TLayoutValue Value;
    int Line = 0;
};

struct TLayoutObject {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<TLayoutProperty> Properties;
    std::vector<TLayoutObject> Children;
};

// Parses the text of a stored layout, one outer object with its properties and
// nested objects in the order written. Throws ELayoutError at the first fault.
TLayoutObject ParseLayout(std::string_view Text);
