#include "Forms.h"

#include "Accessibility.h"
#include "DragDrop.h"
#include "ErrorReport.h"
#include "ExtCtrls.h"
#include "QtConvert.h"
#include "RunLog.h"
#include "ScrollArea.h"
#include "StartupLog.h"
#include "Surface.h"
#include "SysUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWindow>
#ifndef Q_OS_WIN
#include "WaylandBuffers.h"
#include <xcb/xproto.h>
#endif

TApplication* Application = nullptr;

namespace {

TForm* LastActiveForm = nullptr;

// The application's one drag manager and its presentation to assistive
// technology, made as it starts, before its first window: a window's
// controls can be dragged, and are presented, from the moment it exists.
void StartServices()
{
    TDragManager::Instance();
    TAccessibility::Instance();
}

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

TForm::TForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner, new TWindow(this))
{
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
}

void TForm::Close()
{
    Area()->close();
}

void TForm::Announce(const std::string& Text)
{
    AwaitingRest_.clear();
    if (RestTimer_)
        RestTimer_->SetEnabled(false);
    if (TAccessibleService* Accessible = TAccessibleService::Current())
        Accessible->Announce(this, Text);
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

class TApplication::TPlatform {
public:
    TPlatform(int& Argc, char** Argv) : App(Argc, Argv) { }
    QApplication App;
};

TApplication::TApplication(int& Argc, char** Argv)
    : TComponent(nullptr)
{
    Application = this;
    if (QApplication::instance()) {
        StartServices();
        return;
    }
#ifdef Q_OS_WIN
    TStartupLog::RequireScaleFactors();
    {
        TStartupLog Log;
        Platform_ = std::make_unique<TPlatform>(Argc, Argv);
    }
#else
    TStartupLog::RequireDisplay();
    TStartupLog::RequireScaleFactors();
    {
        TStartupLog Log;
        TWaylandBuffers Buffers;
        Platform_ = std::make_unique<TPlatform>(Argc, Argv);
        Buffers.PickIntegrationNow();
    }
#endif
    TRunLog::Install();
    StartServices();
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
