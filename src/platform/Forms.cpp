#include "Forms.h"

#include "DragDrop.h"
#include "ErrorReport.h"
#include "ExtCtrls.h"
#include "QtConvert.h"
#include "ScrollArea.h"
#include "StdCtrls.h"
#include "Surface.h"
#include "SysUtils.h"
#include "WSApplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#ifndef Q_OS_WIN
#include <xcb/xproto.h>
#endif

TApplication* Application = nullptr;

namespace {

TForm* LastActiveForm = nullptr;

} // namespace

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
    Area()->ControlGone();
}

TScrollArea* TScrollingWinControl::Area() const
{
    return static_cast<TScrollArea*>(Handle());
}

TWindowHandle* TScrollingWinControl::ClientHandle() const
{
    return Area()->Surface();
}

TWindowHandle* TScrollingWinControl::HandleForChild(const TControl& Child) const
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
    Area()->widget()->setMinimumSize(Extent);
}

void TScrollingWinControl::RealignWhileHidden()
{
    if (Area()->isVisible())
        return;
    QResizeEvent Resized(Area()->size(), Area()->size());
    QCoreApplication::sendEvent(Area(), &Resized);
    Realign();
}

class TForm::TWindow : public TScrollArea {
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
    explicit TKeyWatch(TForm* Form) : QObject(WidgetOf(Form)), Form_(Form) { }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if ((Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) && Watched->isWidgetType()
            && static_cast<QWidget*>(Watched)->window() == WidgetOf(Form_)) {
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
    Area()->setAttribute(Qt::WA_QuitOnClose, false);
    Font()->SetColor(clWindowText);
}

TForm::~TForm()
{
    if (LastActiveForm == this)
        LastActiveForm = nullptr;
    // Owned controls go while the window they sit on still exists.
    DestroyComponents();
}

void TForm::SetCaption(const std::string& Value)
{
    if (Caption_ == Value)
        return;
    Caption_ = Value;
    Area()->setWindowTitle(QString::fromStdString(Value));
}

TWindowState TForm::WindowState() const
{
    if (Area()->isVisible()) {
        Qt::WindowStates S = Area()->windowState();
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
    if (!Area()->isVisible())
        return;
    if (Value == wsMaximized)
        Area()->showMaximized();
    else if (Value == wsMinimized)
        Area()->showMinimized();
    else
        Area()->showNormal();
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
    // Without a client size of its own the window keeps inside its outer
    // size the frame the desktop draws round it, as the platform knows it:
    // none before the window is first shown, so Show asks again.
    const QWindow* Native = Area()->windowHandle();
    const QMargins Frame = Native ? Native->frameMargins() : QMargins();
    int W = ClientWidth_ > 0 ? ClientWidth_ : std::max(0, Width() - Frame.left() - Frame.right());
    int H = ClientHeight_ > 0 ? ClientHeight_ : std::max(0, Height() - Frame.top() - Frame.bottom());
    Area()->move(Left(), Top());
    Area()->resize(W, H);
    // A hidden window hears of its new size only when it is shown.
    RealignWhileHidden();
}

void TForm::Show()
{
    switch (WindowState_) {
    case wsMaximized: Area()->showMaximized(); break;
    case wsMinimized: Area()->showMinimized(); break;
    default: Area()->show(); break;
    }
    Area()->activateWindow();
    if (WindowState_ == wsNormal && (ClientWidth_ <= 0 || ClientHeight_ <= 0))
        ApplyNormalGeometry();
    SelectFirst();
    // Showing activates the window, and it becomes the active form before its
    // first paint; the desktop's own activation event follows later.
    if (Area()->isVisible() && WindowState_ != wsMinimized)
        Activated();
    // Start-up ends with the main form on the screen, whoever shows it.
    if (Application && Application->MainForm() == this)
        Application->WatchFirstWindow();
}

void TForm::Close()
{
    Area()->close();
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
    AwaitingRest_.clear();
    if (RestTimer_)
        RestTimer_->SetEnabled(false);
    Speak(Text);
}

// Long enough to span the repeat of a held key, short enough to follow a
// listener's pause.
constexpr int RestMilliseconds = 600;

void TForm::AnnounceWhenSettled(const std::string& Text)
{
    if (!RestTimer_) {
        RestTimer_ = std::make_unique<TTimer>(nullptr);
        RestTimer_->SetEnabled(false);
        RestTimer_->SetInterval(RestMilliseconds);
        RestTimer_->OnTimer = TNotifyEvent(this, &TForm::RestTimerFired);
    }
    AwaitingRest_ = Text;
    // Each newer text starts the moment again.
    RestTimer_->SetEnabled(false);
    RestTimer_->SetEnabled(true);
}

void TForm::RestTimerFired(TObject*)
{
    Announce(std::exchange(AwaitingRest_, {}));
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
        const bool Reading = dynamic_cast<TMemo*>(ControlOfWidget(QApplication::focusWidget())) != nullptr;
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

namespace {

TWSApplication& WidgetSet()
{
    return *TWSApplication::Current();
}

} // namespace

TApplication::TApplication(int& Argc, char** Argv)
    : TComponent(nullptr)
{
    Application = this;
    WidgetSet().AppInit(Argc, Argv);
    // The application's one drag manager, made before its first window: a
    // window's controls can be dragged from the moment it exists.
    TDragManager::Instance();
}

TApplication::~TApplication()
{
    DestroyComponents();
    WidgetSet().AppDone();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    WidgetSet().AppInitialize();
    ReadLocaleSettings();
}

void TApplication::Run()
{
    if (MainForm_)
        MainForm_->Show();
    if (!Terminated_)
        WidgetSet().AppRun();
    WidgetSet().EndStartup();
}

void TApplication::WatchFirstWindow()
{
    if (Terminated_ || MainForm_->WindowState() == wsMinimized)
        WidgetSet().EndStartup();
    else
        WidgetSet().EndStartupWhenShown(*MainForm_);
}

void TApplication::Terminate()
{
    Terminated_ = true;
    WidgetSet().AppTerminate();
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
