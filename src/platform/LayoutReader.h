#pragma once

#include "Classes.h"

#include <any>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

// A stored layout that cannot be read; the message names the line.
class ELayoutError : public std::runtime_error {
public:
    ELayoutError(int Line, const std::string& Message);
    int Line() const { return Line_; }

private:
    int Line_;
};

// The handlers a layout may name, each under its name and of its event type.
class TLayoutHandlers {
public:
    template <class TEventType>
    void Add(const std::string& Name, TEventType Event)
    {
        Handlers_[Name] = std::move(Event);
    }

    const std::any* Find(const std::string& Name) const
    {
        auto It = Handlers_.find(Name);
        return It == Handlers_.end() ? nullptr : &It->second;
    }

private:
    std::map<std::string, std::any> Handlers_;
};

// Reads a stored layout into Root: the outer object's properties go to Root,
// each nested object becomes a component owned by Root and parented to the
// windowed control it is nested in, and is bound to Root's field of its name.
void ReadLayout(TComponent& Root, std::string_view Text, const TLayoutHandlers& Handlers);
