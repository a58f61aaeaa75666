#include "Forms.h"

#include "Accessibility.h"
#include "DragDrop.h"
#include "ErrorReport.h"
#include "ExtCtrls.h"
#include "QtConvert.h"
#include "RunLog.h"
#include "StartupDeadline.h"
#include "StartupLog.h"
#include "StdCtrls.h"
#include "Surface.h"
#include "SysUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#ifndef Q_OS_WIN
#include "LinuxStartup.h"
#include "WaylandBuffers.h"
#include <xcb/xproto.h>
#endif

TApplication* Application = nullptr;

namespace {

TForm* LastActiveForm = nullptr;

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

// The window of a scrolling control: Qt's scroll area, which moves the client
// surface inside its viewport and shows the bars it needs. The aligned
// controls lie in the viewport's margins, outside what scrolls.
class TScrollingWinControl::TScrollArea : public QScrollArea {
public:
    explicit TScrollArea(TScrollingWinControl* Control) : Control_(Control)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        for (QScrollBar* Bar : { horizontalScrollBar(), verticalScrollBar() })
            Bar->setFocusPolicy(Qt::NoFocus);
    }

    // The room the aligned controls take along the top and bottom edges.
    void SetEdges(int Top, int Bottom)
    {
        if (viewportMargins() != QMargins(0, Top, 0, Bottom))
            setViewportMargins(0, Top, 0, Bottom);
    }
    QMargins Edges() const { return viewportMargins(); }
    // The control is going; the window outlives it for a moment.
    void Forget() { Control_ = nullptr; }

    void ScrollInView(const TRect& R)
    {
        auto Fit = [](int From, int Low, int High, int Visible) {
            if (High > From + Visible)
                From = High - Visible;
            return std::min(From, Low);
        };
        horizontalScrollBar()->setValue(Fit(horizontalScrollBar()->value(), R.Left, R.Right, viewport()->width()));
        verticalScrollBar()->setValue(Fit(verticalScrollBar()->value(), R.Top, R.Bottom, viewport()->height()));
    }

protected:
    bool viewportEvent(QEvent* Event) override
    {
        // The bars came or went, or the window changed size: the aligned
        // controls follow the visible edges.
        if (Event->type() == QEvent::Resize) {
            for (QScrollBar* Bar : { horizontalScrollBar(), verticalScrollBar() })
                Bar->setSingleStep(20);
            if (Control_)
                Control_->Realign();
        }
        return QScrollArea::viewportEvent(Event);
    }

    // A wheel turned down scrolls across where nothing is to scroll down.
    void wheelEvent(QWheelEvent* Event) override
    {
        QPoint Delta = Event->angleDelta();
        bool Across = std::abs(Delta.x()) > std::abs(Delta.y()) || verticalScrollBar()->maximum() == 0;
        QScrollBar* Bar = Across ? horizontalScrollBar() : verticalScrollBar();
        if (Bar->maximum() > 0)
            QCoreApplication::sendEvent(Bar, Event);
        else
            Event->ignore();
    }

    // Keys no control took scroll nothing: they are the controls' to take.
    void keyPressEvent(QKeyEvent* Event) override { QWidget::keyPressEvent(Event); }

    // The keyboard reaches every control, so the one it moves to is
    // scrolled into view; the graphic controls' stop brings the one it
    // focuses into view itself.
    bool focusNextPrevChild(bool Next) override
    {
        bool Moved = QWidget::focusNextPrevChild(Next);
        TWinControl* Control = Moved ? TWinControl::FromWidget(focusWidget()) : nullptr;
        if (Control && Control_ && Control->Parent() == Control_ && Control->Align() == alNone)
            ScrollInView(Control->BoundsRect());
        return Moved;
    }

private:
    TScrollingWinControl* Control_;
};

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner, TScrollArea* Window)
    : TCustomControl(AOwner, Window)
{
    auto* Surface = new TSurface(this);
    Window->setWidget(Surface);
    // The surface paints all of itself; the scroll area would fill it first.
    Surface->setAutoFillBackground(false);
}

// The surface, with its graphic controls' stop, goes while the control is
// still whole: left to the window's own end, which hides it first, a stop
// with the focus would hear that it lost it from a control half gone.
TScrollingWinControl::~TScrollingWinControl()
{
    ReleaseControls();
    delete Area()->takeWidget();
    Area()->Forget();
}

TScrollingWinControl::TScrollArea* TScrollingWinControl::Area() const
{
    return static_cast<TScrollArea*>(Handle());
}

QWidget* TScrollingWinControl::ClientHandle() const
{
    return Area()->widget();
}

QWidget* TScrollingWinControl::ChildParentHandle(const TControl& Child) const
{
    return Child.Align() == alTop || Child.Align() == alBottom ? Handle() : ClientHandle();
}

int TScrollingWinControl::ClientWidth() const
{
    return Area()->viewport()->width();
}

int TScrollingWinControl::ClientHeight() const
{
    QMargins Edges = Area()->Edges();
    return Area()->viewport()->height() + Edges.top() + Edges.bottom();
}

TPoint TScrollingWinControl::ScrollOrigin() const
{
    return { Area()->horizontalScrollBar()->value(), Area()->verticalScrollBar()->value() };
}

void TScrollingWinControl::ScrollInView(const TRect& Rect)
{
    Area()->ScrollInView(Rect);
}

void TScrollingWinControl::Realign()
{
    int Top = 0;
    int Bottom = 0;
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        if (C->Visible() && C->Align() == alTop)
            Top += C->Height();
        else if (C->Visible() && C->Align() == alBottom)
            Bottom += C->Height();
    }
    // Lays out the viewport anew when the edges change, which realigns.
    Area()->SetEdges(Top, Bottom);
    TCustomControl::Realign();
}

// The surface is as large as the controls' extent, or as what is in sight
// where that is larger: the scroll area shows the bars the extent needs.
void TScrollingWinControl::ControlsChanged()
{
    QSize Extent(0, 0);
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        if (C->Visible() && C->Align() == alNone)
            Extent = Extent.expandedTo(QSize(C->BoundsRect().Right, C->BoundsRect().Bottom));
    }
    ClientHandle()->setMinimumSize(Extent);
}

void TScrollingWinControl::LayOutHidden()
{
    if (Handle()->isVisible())
        return;
    QResizeEvent Resized(Handle()->size(), Handle()->size());
    QCoreApplication::sendEvent(Handle(), &Resized);
    Realign();
}

class TForm::TWindow : public TScrollingWinControl::TScrollArea {
public:
    explicit TWindow(TForm* Form) : TScrollArea(Form), Form_(Form) { }

protected:
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::WindowActivate)
            Form_->Activated();
        return TScrollArea::event(Event);
    }

    // Keys the focused control left come up to the window.
    void keyPressEvent(QKeyEvent* Event) override
    {
        TKeyCode Key = ToKeyCode(Event->key());
        if (Key != vkNone && Form_->OnKeyDown) {
            Form_->OnKeyDown(Form_, Key, ToShiftState(Event->modifiers(), Qt::NoButton));
            if (Key == vkNone) {
                Event->accept();
                return;
            }
        }
        TScrollArea::keyPressEvent(Event);
    }

#ifndef Q_OS_WIN
    // Another X client may destroy the window outright instead of asking it
    // to close. Nothing is left to show or to ask then, so the form ends at
    // once, as a close that cannot be refused or held.
    bool nativeEvent(const QByteArray& Type, void* Message, qintptr* Result) override
    {
        if (Type == "xcb_generic_event_t") {
            const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
            if ((Event->response_type & 0x7F) == XCB_DESTROY_NOTIFY
                && static_cast<const xcb_destroy_notify_event_t*>(Message)->window == internalWinId())
                Ended();
        }
        return TScrollArea::nativeEvent(Type, Message, Result);
    }
#endif

    void closeEvent(QCloseEvent* Event) override
    {
        if (!Form_->CloseQuery()) {
            Event->ignore();
            return;
        }
        Event->accept();
        Ended();
    }

private:
    void Ended()
    {
        CancelDragOnForm();
        if (Application)
            Application->FormClosed(Form_);
    }

    // A closed window takes no drop: a drag of one of its controls ends with
    // the window, not at a release that may come after it has gone.
    void CancelDragOnForm()
    {
        TDragManager& Manager = TDragManager::Instance();
        for (TControl* C = Manager.DragControl(); C; C = C->Parent())
            if (C == Form_) {
                Manager.CancelDrag();
                return;
            }
    }

    TForm* Form_;
};

// A screen reader stops speaking at every key the user presses, so what the
// window announced before can no longer keep the listener busy. Qt offers
// each key press as a shortcut first, before any filter of a drag may take
// the key itself.
class TForm::TKeyWatch : public QObject {
public:
    explicit TKeyWatch(TForm* Form) : QObject(Form->Handle()), Form_(Form) { }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if ((Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) && Watched->isWidgetType()
            && static_cast<QWidget*>(Watched)->window() == Form_->Handle()) {
            const std::int64_t Now = TTimerClock::Current().Now();
            Form_->HeardBy_ = std::min(Form_->HeardBy_, Now);
            Form_->LatestFrom_ = std::min(Form_->LatestFrom_, Now);
        }
        return false;
    }

private:
    TForm* Form_;
};

TForm::TForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner, new TWindow(this))
{
    QCoreApplication::instance()->installEventFilter(new TKeyWatch(this));
    Handle()->setAttribute(Qt::WA_QuitOnClose, false);
    Font()->SetColor(clWindowText);
    // A window's controls can be dragged, and are presented to assistive
    // technology, from the moment it exists.
    TDragManager::Instance();
    TAccessibility::Instance();
}

TForm::~TForm()
{
    if (LastActiveForm == this)
        LastActiveForm = nullptr;
    // Owned controls go while the window they sit on still exists.
    DestroyComponents();
}

std::string TForm::Caption() const
{
    return Handle()->windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& Value)
{
    Handle()->setWindowTitle(QString::fromStdString(Value));
}

TWindowState TForm::WindowState() const
{
    if (Handle()->isVisible()) {
        Qt::WindowStates S = Handle()->windowState();
        if (S & Qt::WindowMinimized)
            return wsMinimized;
        if (S & Qt::WindowMaximized)
            return wsMaximized;
        return wsNormal;
    }
    return WindowState_;
}

void TForm::SetWindowState(TWindowState Value)
{
    WindowState_ = Value;
    if (!Handle()->isVisible())
        return;
    if (Value == wsMaximized)
        Handle()->showMaximized();
    else if (Value == wsMinimized)
        Handle()->showMinimized();
    else
        Handle()->showNormal();
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    ApplyNormalGeometry();
}

void TForm::SetClientWidth(int Value)
{
    ClientWidth_ = Value;
    ApplyNormalGeometry();
}

void TForm::SetClientHeight(int Value)
{
    ClientHeight_ = Value;
    ApplyNormalGeometry();
}

void TForm::ApplyNormalGeometry()
{
    // Without a client size of its own the window keeps the usual frame of
    // four pixels a side and a title bar of 23 inside its outer size.
    int W = ClientWidth_ > 0 ? ClientWidth_ : std::max(0, Width() - 8);
    int H = ClientHeight_ > 0 ? ClientHeight_ : std::max(0, Height() - 31);
    Handle()->move(Left(), Top());
    Handle()->resize(W, H);
    // A hidden window hears of its new size only when it is shown.
    LayOutHidden();
}

void TForm::Show()
{
    switch (WindowState_) {
    case wsMaximized: Handle()->showMaximized(); break;
    case wsMinimized: Handle()->showMinimized(); break;
    default: Handle()->show(); break;
    }
    Handle()->activateWindow();
    FocusFirstControl();
    // Showing activates the window, and it becomes the active form before its
    // first paint; the desktop's own activation event follows later.
    if (Handle()->isVisible() && WindowState_ != wsMinimized)
        Activated();
    // Start-up ends with the main form on the screen, whoever shows it.
    if (Application && Application->MainForm() == this)
        Application->WatchFirstWindow();
}

void TForm::FocusFirstControl()
{
    TWinControl* First = nullptr;
    for (int I = 0; I < ControlCount(); ++I) {
        auto* W = dynamic_cast<TWinControl*>(Controls(I));
        if (!W || W->TabOrder() < 0 || !W->Visible() || !W->Enabled())
            continue;
        if (!(W->Handle()->focusPolicy() & Qt::TabFocus))
            continue;
        if (!First || W->TabOrder() < First->TabOrder())
            First = W;
    }
    if (First)
        First->Handle()->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm::Close()
{
    Handle()->close();
}

namespace {

// A person's speaking rate, as screen reader users commonly set their voice.
constexpr std::int64_t WordMilliseconds = 60000 / 180;

// How long a listener takes to hear Text spoken, with the role a screen
// reader says before an announcement. A number with a decimal part is read
// digit by digit after the separator ("zero point six seven"), one of three
// digits or more in as many words ("three hundred seventy nine").
std::int64_t SpokenMilliseconds(const std::string& Text)
{
    std::int64_t Words = 1;
    std::size_t At = 0;
    while (At < Text.size()) {
        const std::size_t Begin = Text.find_first_not_of(' ', At);
        if (Begin == std::string::npos)
            break;
        std::size_t End = Text.find(' ', Begin);
        if (End == std::string::npos)
            End = Text.size();
        const std::string Word = Text.substr(Begin, End - Begin);
        std::size_t Digits = 0;
        bool Decimal = false;
        for (std::size_t I = 0; I < Word.size(); ++I) {
            if (Word[I] >= '0' && Word[I] <= '9')
                ++Digits;
            else if ((Word[I] == '.' || Word[I] == ',') && Digits > 0 && I + 1 < Word.size() && Word[I + 1] >= '0'
                     && Word[I + 1] <= '9')
                Decimal = true;
        }
        Words += Decimal ? 4 : Digits >= 3 ? 3 : 1;
        At = End;
    }
    return Words * WordMilliseconds;
}

} // namespace

bool TForm::Speak(const std::string& Text)
{
    TAccessibleService* Accessible = TAccessibleService::Current();
    if (!Accessible || !Accessible->Announce(this, Text))
        return false;
    const std::int64_t Now = TTimerClock::Current().Now();
    HeardBy_ = std::max(HeardBy_, Now) + SpokenMilliseconds(Text);
    return true;
}

void TForm::Announce(const std::string& Text)
{
    Settling_.clear();
    if (Settle_)
        Settle_->SetEnabled(false);
    Speak(Text);
}

// Long enough to span the repeat of a held key, short enough to follow a
// listener's pause.
constexpr int SettleMilliseconds = 600;

void TForm::AnnounceWhenSettled(const std::string& Text)
{
    if (!Settle_) {
        Settle_ = std::make_unique<TTimer>(nullptr);
        Settle_->SetEnabled(false);
        Settle_->SetInterval(SettleMilliseconds);
        Settle_->OnTimer = TNotifyEvent(this, &TForm::SettledTimer);
    }
    Settling_ = Text;
    // Each newer text starts the moment again.
    Settle_->SetEnabled(false);
    Settle_->SetEnabled(true);
}

void TForm::SettledTimer(TObject*)
{
    Announce(std::exchange(Settling_, {}));
}

void TForm::AnnounceLatest(const std::string& Text, bool AtOnce)
{
    const std::int64_t Now = TTimerClock::Current().Now();
    const std::int64_t From = std::max(HeardBy_, LatestFrom_);
    if (AtOnce || Now >= From) {
        Latest_.clear();
        if (Pace_)
            Pace_->SetEnabled(false);
        const std::int64_t Before = std::max(HeardBy_, Now);
        // Spoken out of turn, or unheard, as in a window that is not active,
        // it takes none of the listener's time to themselves. A listener in a
        // text box is reading it, line after line, and is left three times
        // as long.
        const bool Reading = dynamic_cast<TMemo*>(TWinControl::FromWidget(QApplication::focusWidget())) != nullptr;
        LatestFrom_ = Speak(Text) && !AtOnce ? HeardBy_ + (HeardBy_ - Before) * (Reading ? 3 : 1) : HeardBy_;
        return;
    }
    Latest_ = Text;
    if (!Pace_) {
        Pace_ = std::make_unique<TTimer>(nullptr);
        Pace_->OnTimer = TNotifyEvent(this, &TForm::LatestTimer);
    }
    Pace_->SetEnabled(false);
    Pace_->SetInterval(static_cast<int>(From - Now));
    Pace_->SetEnabled(true);
}

void TForm::LatestTimer(TObject*)
{
    Pace_->SetEnabled(false);
    if (!Latest_.empty())
        AnnounceLatest(std::exchange(Latest_, {}));
}

void TForm::Activated()
{
    // A form activates when it becomes the application's active form, not
    // each time the desktop gives the application back the focus.
    if (LastActiveForm == this)
        return;
    LastActiveForm = this;
    OnActivate(this);
}

bool TForm::CloseQuery()
{
    bool CanClose = true;
    OnCloseQuery(this, CanClose);
    return CanClose;
}

TApplication::TApplication(int& Argc, char** Argv)
    : TComponent(nullptr)
{
    Application = this;
    if (QApplication::instance())
        return;
#ifdef Q_OS_WIN
    TStartupLog::RequireScaleFactors();
    {
        TStartupLog Log;
        OwnApp_ = std::make_unique<QApplication>(Argc, Argv);
    }
#else
    TStartupLog::RequireDisplay();
    TStartupLog::RequireScaleFactors();
    Deadline_ = std::make_unique<TStartupDeadline>(
        TStartupDeadline::Allowed(std::getenv("JETTORA_STARTUP_TIMEOUT")), TStartupLog::Fail);
    {
        TStartupLog Log;
        TLinuxStartup::CheckCompositor(*Deadline_);
        TWaylandBuffers Buffers;
        OwnApp_ = std::make_unique<QApplication>(Argc, Argv);
        Buffers.Settle();
        Deadline_->SetWaitingOn(
            TLinuxStartup::WaitingOn(std::getenv, QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))));
        TStartupLog::RequireScreenScales();
        TLinuxStartup::FitThreadsToDescriptors();
    }
#endif
    TRunLog::Install();
}

TApplication::~TApplication()
{
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    QApplication::setQuitOnLastWindowClosed(false);
    ReadLocaleSettings();
    QCoreApplication::instance()->installEventFilter(new TLocaleWatcher(QCoreApplication::instance()));
}

void TApplication::Run()
{
    if (MainForm_)
        MainForm_->Show();
    if (!Terminated_)
        QApplication::exec();
    Deadline_.reset();
}

// The start-up is over when the main window is first on the screen; on
// Wayland that waits for the compositor's first answer about the window.
void TApplication::WatchFirstWindow()
{
    QWindow* Window = MainForm_ && MainForm_->Handle()->isVisible() ? MainForm_->Handle()->windowHandle() : nullptr;
    if (!Deadline_ || !Window || Window->isExposed() || Terminated_ || MainForm_->WindowState() == wsMinimized) {
        Deadline_.reset();
        return;
    }
    class TFirstExpose : public QObject {
    public:
        explicit TFirstExpose(TApplication* App) : App_(App) { }

    protected:
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            if (Event->type() == QEvent::Expose && static_cast<QWindow*>(Watched)->isExposed()) {
                App_->Deadline_->Met();
                deleteLater();
            }
            return false;
        }

    private:
        TApplication* App_;
    };
    Window->installEventFilter(new TFirstExpose(this));
}

void TApplication::Terminate()
{
    Terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ShowException(const std::exception& Error)
{
    ReportError(std::string("jettora: ") + Error.what());
}

void TApplication::FormClosed(TForm* Form)
{
    if (Form == MainForm_)
        Terminate();
}
