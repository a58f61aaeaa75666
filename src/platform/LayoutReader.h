#pragma once

#include "Classes.h"
#include "LayoutParser.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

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

// Lets layouts set a text property Name of a class of the program's own.
using TTextPropertySetter = std::function<bool(TComponent& Component, const std::string& Value)>;
void RegisterLayoutTextProperty(const std::string& Name, TTextPropertySetter Set);

template <class T>
void RegisterLayoutTextProperty(const std::string& Name, void (T::*Setter)(const std::string&))
{
    RegisterLayoutTextProperty(Name, [Setter](TComponent& C, const std::string& Value) {
        T* Typed = dynamic_cast<T*>(&C);
        if (Typed)
            (Typed->*Setter)(Value);
        return Typed != nullptr;
    });
}

// Reads a stored layout into Root: the outer object's properties go to Root,
// each nested object becomes a component owned by Root and parented to the
// windowed control it is nested in, and is bound to Root's field of its name.
// Throws ELayoutError, naming the line, at the first fault.
void ReadLayout(TComponent& Root, std::string_view Text, const TLayoutHandlers& Handlers);
