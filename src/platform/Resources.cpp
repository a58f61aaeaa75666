/*
 * Looks a resource up by plain file name in the current store; the text form builds on the byte
 * form and turns its empty answer into an exception.
 */
#include "Resources.h"

#include "WSResources.h"

#include <stdexcept>

std::optional<std::vector<unsigned char>> ResourceBytes(const std::string& Name)
{
    if (Name.empty() || Name.find('/') != std::string::npos)
        return std::nullopt;
    TWSResources* Store = TWSResources::Current();
    return Store ? Store->Bytes(Name) : std::nullopt;
}

std::string ResourceText(const std::string& Name)
{
    auto Bytes = ResourceBytes(Name);
    if (!Bytes)
        throw std::runtime_error("resource " + Name + " is missing from the program");
    return std::string(Bytes->begin(), Bytes->end());
}
