#include "Shell.h"

#include <QProcess>
#include <QString>

namespace {

bool OpenWithDesktop(const std::string& Url)
{
    // The opener and the browser it starts talk on their own output, which
    // is not the program's: with no browser installed xdg-open alone writes
    // a screenful of complaints.
    QProcess Opener;
    Opener.setProgram(QStringLiteral("xdg-open"));
    Opener.setArguments({ QString::fromStdString(Url) });
    Opener.setStandardInputFile(QProcess::nullDevice());
    Opener.setStandardOutputFile(QProcess::nullDevice());
    Opener.setStandardErrorFile(QProcess::nullDevice());
    return Opener.startDetached();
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
