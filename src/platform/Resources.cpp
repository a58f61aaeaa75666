#include "Resources.h"

#include <QFile>
#include <stdexcept>

std::optional<std::vector<unsigned char>> ResourceBytes(const std::string& Name)
{
    if (Name.empty() || Name.find('/') != std::string::npos)
        return std::nullopt;
    QFile File(QStringLiteral(":/resources/") + QString::fromStdString(Name));
    if (!File.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray Data = File.readAll();
    return std::vector<unsigned char>(Data.begin(), Data.end());
}

std::string ResourceText(const std::string& Name)
{
    auto Bytes = ResourceBytes(Name);
    if (!Bytes)
        throw std::runtime_error("resource " + Name + " is missing from the program");
    return std::string(Bytes->begin(), Bytes->end());
}
