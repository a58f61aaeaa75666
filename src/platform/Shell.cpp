#include "Shell.h"

#include <QProcess>
#include <QString>

namespace {

bool OpenWithDesktop(const std::string& Url)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), { QString::fromStdString(Url) });
}

TUrlOpener& Opener()
{
    static TUrlOpener Current;
    return Current;
}

} // namespace

void ShellOpen(const std::string& Url)
{
    if (Url.empty())
        return;
    if (Opener())
        Opener()(Url);
    else
        OpenWithDesktop(Url);
}

void SetUrlOpener(TUrlOpener Value)
{
    Opener() = std::move(Value);
}
