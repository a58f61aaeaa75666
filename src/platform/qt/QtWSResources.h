#pragma once

#include "../WSResources.h"

// The program's data as Qt's resource system holds it, under :/resources/.
class TQtWSResources : public TWSResources {
public:
    std::optional<std::vector<unsigned char>> Bytes(const std::string& Name) override;
};
