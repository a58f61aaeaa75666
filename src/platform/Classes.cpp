/*
 * Implements component ownership: a component registers with its owner when made and leaves it
 * when destroyed, and a dying owner deletes what it still owns. Leaving also clears the field the
 * owner bound to that name, so the bound pointer does not outlive its component.
 */
#include "Classes.h"

#include <algorithm>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

std::string TObject::ClassName() const
{
    int Status = 0;
    const char* Mangled = typeid(*this).name();
    std::unique_ptr<char, void (*)(void*)> Demangled(abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status), std::free);
    std::string Name = Status == 0 && Demangled ? Demangled.get() : Mangled;
    // Keeps what follows the last "::", so "ui::TShape" gives "TShape"; a name without one is
    // returned whole.
    auto Colon = Name.rfind("::");
    return Colon == std::string::npos ? Name : Name.substr(Colon + 2);
}

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (Owner_)
        Owner_->RemoveComponent(this);
}

// Each delete runs the component's destructor, whose RemoveComponent call takes it out of
// Components_; the loop ends only because of that.
void TComponent::DestroyComponents()
{
    // Newest first, so later components, which may refer to earlier ones, go first.
    while (!Components_.empty())
        delete Components_.back();
}

TComponent* TComponent::FindComponent(const std::string& Name) const
{
    if (Name.empty())
        return nullptr;
    for (auto* C : Components_)
        if (C->Name() == Name)
            return C;
    return nullptr;
}

bool TComponent::HasField(const std::string& Name) const
{
    return std::any_of(Fields_.begin(), Fields_.end(), [&](const TFieldBinding& F) { return F.Name == Name; });
}

std::vector<std::string> TComponent::MissingFields() const
{
    std::vector<std::string> Names;
    for (const auto& F : Fields_)
        if (F.Required && !F.Holds())
            Names.push_back(F.Name);
    return Names;
}

bool TComponent::AssignField(const std::string& Name, TComponent* Component)
{
    for (auto& F : Fields_)
        if (F.Name == Name)
            return F.Assign(Component);
    return false;
}

void TComponent::InsertComponent(TComponent* C)
{
    Components_.push_back(C);
    C->Owner_ = this;
}

void TComponent::RemoveComponent(TComponent* C)
{
    std::erase(Components_, C);
    C->Owner_ = nullptr;
    // A null component passes the type check of a binding of any type, so this clears the field.
    if (!C->Name().empty())
        AssignField(C->Name(), nullptr);
}

std::string TStrings::Text() const
{
    std::string Result;
    for (const auto& Line : Lines_) {
        Result += Line;
        Result += '\n';
    }
    return Result;
}
