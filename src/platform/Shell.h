#pragma once

#include <functional>
#include <string>

// Asks the desktop to open Url with its handler for such addresses. The
// address goes to the handler as a single argument; no shell sees it. A
// missing handler or a failure is silent, and what the handler writes goes
// nowhere.
void ShellOpen(const std::string& Url);

// Replaces the desktop's opener, for tests; an empty one brings it back.
using TUrlOpener = std::function<bool(const std::string& Url)>;
void SetUrlOpener(TUrlOpener Opener);
