#include "DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <algorithm>

namespace {

QIcon CompiledInIcon(const QString& Name)
{
    QIcon Icon;
    const QString Root = QStringLiteral(":/icons/");
    for (const QString& Size : QDir(Root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString Path = Root + Size + QLatin1Char('/') + Name + QStringLiteral(".png");
        if (QFile::exists(Path))
            Icon.addPixmap(QPixmap(Path));
    }
    return Icon;
}

// On X11 Qt sends one image for each size the icon lists, and a theme's
// icon lists a size once for each folder that can serve it (hicolor's
// scalable folder says 128), so the theme's images are taken once a size.
QIcon ThemeIcon(const QString& Name)
{
    const QIcon Themed = QIcon::fromTheme(Name);
    QList<QSize> Sizes = Themed.availableSizes();
    std::sort(Sizes.begin(), Sizes.end(), [](QSize A, QSize B) { return A.width() < B.width(); });
    Sizes.erase(std::unique(Sizes.begin(), Sizes.end()), Sizes.end());
    QIcon Icon;
    for (const QSize& Size : Sizes)
        Icon.addPixmap(Themed.pixmap(Size, 1.0));
    return Icon;
}

} // namespace

void SetDesktopEntry(const TDesktopEntry& Entry)
{
    QGuiApplication::setDesktopFileName(QString::fromStdString(Entry.Id));
    // The X11 class is the application's name; without one, Qt takes the
    // executable's file name, which a copy or a link may change.
    QCoreApplication::setApplicationName(QString::fromStdString(Entry.StartupWMClass));
    const QString Name = QString::fromStdString(Entry.Icon);
    QIcon Icon = QIcon::hasThemeIcon(Name) ? ThemeIcon(Name) : QIcon();
    if (Icon.isNull())
        Icon = CompiledInIcon(Name);
    QGuiApplication::setWindowIcon(Icon);
}
