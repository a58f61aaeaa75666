#include "Forms.h"

#include "DragDrop.h"
#include "StartupLog.h"
#include "Surface.h"
#include "SysUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <xcb/xproto.h>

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

class TForm::TWindow : public TSurface {
public:
    explicit TWindow(TForm* Form) : TSurface(Form), Form_(Form) { }

protected:
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::WindowActivate)
            Form_->Activated();
        return TSurface::event(Event);
    }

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
        return TSurface::nativeEvent(Type, Message, Result);
    }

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
    : TCustomControl(AOwner, new TWindow(this))
{
    Handle()->setAttribute(Qt::WA_QuitOnClose, false);
    Font()->SetColor(clWindowText);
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

bool TForm::Active() const
{
    return Handle()->isActiveWindow();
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
    TStartupLog::RequireDisplay();
    TStartupLog Log;
    OwnApp_ = std::make_unique<QApplication>(Argc, Argv);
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

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Terminate()
{
    Terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::FormClosed(TForm* Form)
{
    if (Form == MainForm_)
        Terminate();
}
