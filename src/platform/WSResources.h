#pragma once

#include "Classes.h"

#include <optional>
#include <string>
#include <vector>

// Where the data compiled into the program is kept.
class TWSResources : public TService<TWSResources> {
public:
    // The file of that name under resources/; none when there is no such file.
    virtual std::optional<std::vector<unsigned char>> Bytes(const std::string& Name) = 0;
};
