#include "Application.h"

#include "../DesktopEntry.h"
#include "../Forms.h"
#include "../StartupChecks.h"
#include "../StartupDeadline.h"
#include "../StartupFailure.h"
#include "../SysUtils.h"
#include "Accessibility.h"
#include "DesktopStartup.h"
#include "RunLog.h"
#include "StartupHold.h"
#include "WindowHandle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QWindow>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

TQtWSApplication::TQtWSApplication() = default;

TQtWSApplication::~TQtWSApplication() = default;

// The start-up, in the order it runs. Each step that finds a fault ends the
// process with one line that names it (TStartupFailure), before Qt could
// abort, crash or wait for ever on it.
void TQtWSApplication::AppInit(int& Argc, char** Argv)
{
    if (Argc > 0)
        TStartupFailure::SetProgramName(Argv[0]);
    // Whoever made Qt's application before ours started Qt, as the widget
    // tests do, once for their whole run.
    if (QCoreApplication::instance()) {
        MakeServices();
        return;
    }
    // 1. The environment: a display to open, and scale factors the window
    // can be laid out at.
    TDesktopStartup::CheckEnvironment(Argc, Argv);
    TStartupChecks::RequireScaleFactors();
    // 2. The deadline: from here a display that keeps silent has its time,
    // until it has answered and the first window is made (EndStartup,
    // EndStartupWhenShown). Its thread is made here, where a failure to
    // make it is one line.
    Deadline_ = TDesktopStartup::StartDeadline();
    // 3. What Qt says until the first window is made is held, and a message
    // that ends the start-up becomes one line of ours.
    Held_ = std::make_unique<TStartupHold>();
    {
        // 4. The descriptors Qt will need are there, and the display Qt is
        // about to use is asked whether it answers; the deadline asks it on.
        TDesktopStartup Desktop(Deadline_.get());
        // 5. Qt starts, on the platform the environment names.
        App_ = std::make_unique<QApplication>(Argc, Argv);
        // 6. What Qt settled on there: the display the deadline asks, its
        // screens, their scales and room, its threads.
        Desktop.PlatformStarted();
    }
    Held_->QtStarted();
    MakeServices();
    // 7. The first window made ends the hold, and the first window shown
    // the start-up: EndStartupWhenShown.
}

// From here what Qt says is sorted for the rest of the run.
void TQtWSApplication::EndHold()
{
    if (!Held_)
        return;
    Held_.reset();
    TRunLog::Install();
}

// Presented to assistive technology from the first window on. Qt asks the
// accessibility factory installed last first, and Qt's own comes with its
// application: ours must follow it.
void TQtWSApplication::MakeServices()
{
    TQtAccessibility::Instance();
}

namespace {

// The decimal separator follows the desktop when it announces new regional
// settings.
class TLocaleWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::LocaleChange && Watched == QCoreApplication::instance())
            ReadLocaleSettings();
        return false;
    }
};

} // namespace

void TQtWSApplication::AppInitialize()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::instance()->installEventFilter(new TLocaleWatcher(QCoreApplication::instance()));
}

void TQtWSApplication::AppRun()
{
    QApplication::exec();
}

void TQtWSApplication::AppTerminate()
{
    QCoreApplication::exit(0);
}

void TQtWSApplication::AppDone()
{
    EndHold();
    App_.reset();
    Deadline_.reset();
}

void TQtWSApplication::EndStartup()
{
    EndHold();
    Deadline_.reset();
}

// A window made, and a display that answered, end the watch; on Wayland the
// window is on the screen at the compositor's first answer about it, some
// time after it was shown.
void TQtWSApplication::EndStartupWhenShown(TForm& Form)
{
    QWidget* Widget = WidgetOf(Form);
    QWindow* Window = Widget->isVisible() ? Widget->windowHandle() : nullptr;
    if (Window && Window->handle() && Deadline_)
        Deadline_->WindowMade();
    EndHold();
    if (!Deadline_ || !Window || Window->isExposed()) {
        Deadline_.reset();
        return;
    }
    class TFirstExpose : public QObject {
    public:
        TFirstExpose(QWindow* Window, TQtWSApplication* App) : QObject(Window), App_(App) { }

    protected:
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            if (Event->type() == QEvent::Expose && static_cast<QWindow*>(Watched)->isExposed()) {
                if (App_->Deadline_)
                    App_->Deadline_->Met();
                deleteLater();
            }
            return false;
        }

    private:
        TQtWSApplication* App_;
    };
    Window->installEventFilter(new TFirstExpose(Window, this));
}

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

void TQtWSApplication::SetDesktopEntry(const TDesktopEntry& Entry)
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

// A window program on Windows has no terminal to show standard error.
void TQtWSApplication::ShowError([[maybe_unused]] const std::string& Line)
{
#ifdef Q_OS_WIN
    const std::wstring Text = QString::fromStdString(Line).toStdWString();
    MessageBoxW(nullptr, Text.c_str(), L"Jettora", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
#endif
}
