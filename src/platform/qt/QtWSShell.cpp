#include "QtWSShell.h"

#include <QString>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#else
#include <QProcess>
#endif

#ifdef Q_OS_WIN
bool TQtWSShell::OpenUrl(const std::string& Url)
{
    // The shell's handler for the address's scheme opens it; above 32 is
    // success.
    const std::wstring Address = QString::fromStdString(Url).toStdWString();
    const auto Result = ShellExecuteW(nullptr, L"open", Address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(Result) > 32;
}
#else
bool TQtWSShell::OpenUrl(const std::string& Url)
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
#endif
