#pragma once

#include "../WSShell.h"

// Windows' shell handler; on Linux xdg-open, whose output, and that of the
// browser it starts, goes nowhere.
class TQtWSShell : public TWSShell {
public:
    bool OpenUrl(const std::string& Url) override;
};
