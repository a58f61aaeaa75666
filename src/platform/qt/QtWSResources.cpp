/*
 * Reads a named resource whole into memory.
 */
#include "QtWSResources.h"

#include <QFile>

std::optional<std::vector<unsigned char>> TQtWSResources::Bytes(const std::string& Name)
{
    QFile File(QStringLiteral(":/resources/") + QString::fromStdString(Name));
    // A name that cannot be opened gives nullopt, an empty resource an empty vector.
    if (!File.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray Data = File.readAll();
    return std::vector<unsigned char>(Data.begin(), Data.end());
}
