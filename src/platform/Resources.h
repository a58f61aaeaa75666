#pragma once

#include <optional>
#include <string>
#include <vector>

// Data compiled into the program under the resources/ folder, by file name.
std::optional<std::vector<unsigned char>> ResourceBytes(const std::string& Name);
// The text of a compiled-in resource; throws std::runtime_error when missing.
std::string ResourceText(const std::string& Name);
