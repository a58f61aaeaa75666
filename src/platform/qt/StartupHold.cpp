#include "StartupHold.h"

#include "RunLog.h"
#include "../StartupFailure.h"
#include "StartupMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#ifdef Q_OS_WIN
#include "windows/BoxHold.h"
#endif
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Qt's threads speak too: its Wayland plugin's event thread, the start-up's
// deadline.
std::mutex HeldMutex;
std::vector<TStartupMessages::TMessage> Held;
QtMessageHandler Previous = nullptr;
std::string WaylandName;

std::string WaylandDisplay()
{
    if (!WaylandName.empty())
        return WaylandName;
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    return Wayland ? Wayland : "";
}

// Qt reads every file in its plugin folders' platforms/ for the plugin's
// name; its own files are named after the plugin, as Qt's build names them.
std::string PlatformPluginFile(const std::string& Plugin)
{
#ifdef Q_OS_WIN
    const QString Name = QStringLiteral("q%1.dll").arg(QString::fromStdString(Plugin));
#else
    const QString Name = QStringLiteral("libq%1.so").arg(QString::fromStdString(Plugin));
#endif
    QStringList Folders;
    if (const QString Asked = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !Asked.isEmpty())
        Folders << Asked;
    for (const QString& Folder : QCoreApplication::libraryPaths())
        Folders << Folder + QStringLiteral("/platforms");
    for (const QString& Folder : Folders)
        if (const QFileInfo File(Folder + QLatin1Char('/') + Name); File.isFile())
            return QDir::toNativeSeparators(File.absoluteFilePath()).toStdString();
    return {};
}

void Hold(QtMsgType Type, const QMessageLogContext&, const QString& Text)
{
    std::lock_guard Lock(HeldMutex);
    Held.push_back({ Type == QtFatalMsg, Type == QtDebugMsg, Text.toStdString() });
#ifdef Q_OS_WIN
    if (Type == QtFatalMsg)
        TBoxHold::Release(); // for the box of ours
#endif
    if (Type == QtFatalMsg)
        TStartupFailure::Fail(TStartupMessages::FailureLine(Held, WaylandDisplay(), PlatformPluginFile));
    if (const std::string Line = TRunLog::CannotGoOnLine(Held.back().Text); !Line.empty())
        TStartupFailure::Fail(Line);
    // Qt ends the process right after this; what it held before is what
    // went wrong on the way there.
    if (TRunLog::Kind(Held.back().Text) == TRunLog::rmDisplayLost)
        TStartupFailure::Fail(TStartupMessages::LostLine(Held.back().Text, WaylandDisplay()));
}

} // namespace

void TStartupHold::SetWaylandName(const std::string& Name)
{
    std::lock_guard Lock(HeldMutex);
    WaylandName = Name;
}

std::string TStartupHold::NoScreenLine(const std::string& Platform)
{
    std::lock_guard Lock(HeldMutex);
    return TStartupMessages::NoScreenLine(Held, Platform);
}

TStartupHold::TStartupHold()
{
    std::lock_guard Lock(HeldMutex);
    Held.clear();
    Previous = qInstallMessageHandler(Hold);
#ifdef Q_OS_WIN
    TBoxHold::Hold();
#endif
}

void TStartupHold::QtStarted()
{
#ifdef Q_OS_WIN
    TBoxHold::Release();
#endif
}

TStartupHold::~TStartupHold()
{
#ifdef Q_OS_WIN
    TBoxHold::Release();
#endif
    qInstallMessageHandler(Previous);
    std::lock_guard Lock(HeldMutex);
    for (const TStartupMessages::TMessage& Message : Held)
        if (TStartupMessages::WorthShowing(Message))
            std::fprintf(stderr, "%s\n", Message.Text.c_str());
    Held.clear();
}
