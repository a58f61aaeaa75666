#pragma once

#include "Classes.h"
#include "LayoutParser.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

// Makes the component a layout names by its class, owned by Owner.
using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;

// Lets layouts create ClassName; a second registration of a name replaces the
// first. The layer's own classes are known from the start.
void RegisterLayoutClass(const std::string& ClassName, TComponentFactory Factory);

template <class T>
TComponent* MakeComponent(TComponent* Owner)
{
    return new T(Owner);
}

template <class T>
void RegisterLayoutClass(const std::string& ClassName)
{
    RegisterLayoutClass(ClassName, MakeComponent<T>);
}

// Settings of the program's own that a layout may store, beyond the layer's
// properties: each under its name and bound to the one component that takes
// it.
class TLayoutSettings {
public:
    using TTextSetter = std::function<void(const std::string& Value)>;

    template <class T>
    void AddText(const std::string& Name, T* Component, void (T::*Setter)(const std::string&))
    {
        Texts_.push_back({ Name, Component, [Component, Setter](const std::string& Value) { (Component->*Setter)(Value); } });
    }

    // The setter of the text setting Name that Component takes; null when it
    // takes none of that name.
    const TTextSetter* FindText(const std::string& Name, const TComponent& Component) const
    {
        for (const auto& Text : Texts_)
            if (Text.Component == &Component && Text.Name == Name)
                return &Text.Set;
        return nullptr;
    }

private:
    struct TText {
        std::string Name;
        const TComponent* Component;
        TTextSetter Set;
    };
    std::vector<TText> Texts_;
};

// Reads a stored layout into Root: the outer object's properties go to Root,
// each nested object becomes a component owned by Root and parented to the
// windowed control it is nested in, and is bound to Root's field of its name.
// A control nested in anything but a windowed control is a fault, and so is a
// field Root requires left empty. Handlers are what event properties may
// name; Settings, what the program's own components take. Throws
// ELayoutError, naming the line, at the first fault.
void ReadLayout(TComponent& Root, std::string_view Text, const TLayoutHandlers& Handlers,
    const TLayoutSettings& Settings = {});
