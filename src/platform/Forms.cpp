#include "Forms.h"

#include "Accessibility.h"
#include "DragDrop.h"
#include "ExtCtrls.h"
#include "QtConvert.h"
#include "RunLog.h"
#include "StartupLog.h"
#include "Surface.h"
#include "SysUtils.h"
#include "WaylandBuffers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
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

    int VisibleWidth() const { return std::max(0, width() - (VertShown_ ? BarExtent_ : 0)); }
    int VisibleHeight() const { return std::max(0, height() - (HorzShown_ ? BarExtent_ : 0)); }

    // Shows the scroll bars the controls' extent needs at the window's size,
    // as a scroll area does: a bar that takes room may make the other one
    // needed too.
    void UpdateScrollBars()
    {
        if (Updating_)
            return;
        Updating_ = true;
        TPoint Extent = ControlsExtent();
        BarExtent_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        HorzShown_ = false;
        VertShown_ = false;
        for (int Pass = 0; Pass < 2; ++Pass) {
            HorzShown_ = Extent.X > VisibleWidth();
            VertShown_ = Extent.Y > VisibleHeight();
        }
        int W = VisibleWidth();
        int H = VisibleHeight();
        PlaceBar(HorzBar_, Qt::Horizontal, HorzShown_, Extent.X - W, W, QRect(0, H, W, BarExtent_));
        PlaceBar(VertBar_, Qt::Vertical, VertShown_, Extent.Y - H, H, QRect(W, 0, BarExtent_, H));
        ScrollToBars();
        Form_->Realign();
        Updating_ = false;
    }

protected:
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::WindowActivate)
            Form_->Activated();
        return TSurface::event(Event);
    }

    void paintEvent(QPaintEvent* Event) override
    {
        TSurface::paintEvent(Event);
        // The corner between the two scroll bars belongs to neither, nor to
        // what is scrolled beneath it.
        if (HorzShown_ && VertShown_) {
            QPainter Painter(this);
            Painter.fillRect(VisibleWidth(), VisibleHeight(), BarExtent_, BarExtent_, ToQColor(Form_->Color()));
        }
    }

    void resizeEvent(QResizeEvent* Event) override
    {
        UpdateScrollBars();
        TSurface::resizeEvent(Event);
    }

    void wheelEvent(QWheelEvent* Event) override
    {
        QPoint Delta = Event->angleDelta();
        bool Across = std::abs(Delta.x()) > std::abs(Delta.y()) || !VertShown_;
        QScrollBar* Bar = Across ? HorzBar_ : VertBar_;
        if (Bar && Bar->maximum() > 0)
            QCoreApplication::sendEvent(Bar, Event);
        else
            Event->ignore();
    }

    // The keyboard reaches every control, so the one it moves to is
    // scrolled into view.
    bool focusNextPrevChild(bool Next) override
    {
        bool Moved = TSurface::focusNextPrevChild(Next);
        if (Moved)
            ScrollIntoView(TWinControl::FromWidget(focusWidget()));
        return Moved;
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
    // Right and bottom of the controls that are not aligned, with room for
    // the aligned ones along the top and bottom edges: the size the client
    // area must show.
    TPoint ControlsExtent() const
    {
        TPoint Extent;
        int Edges = 0;
        for (int I = 0; I < Form_->ControlCount(); ++I) {
            TControl* C = Form_->Controls(I);
            if (!C->Visible())
                continue;
            if (C->Align() == alTop || C->Align() == alBottom)
                Edges += C->Height();
            else if (C->Align() == alNone) {
                Extent.X = std::max(Extent.X, C->BoundsRect().Right);
                Extent.Y = std::max(Extent.Y, C->BoundsRect().Bottom);
            }
        }
        Extent.Y += Edges;
        return Extent;
    }

    // The bars are made when first needed, so a window its layout fits has
    // no widget more than it always had.
    void PlaceBar(QScrollBar*& Bar, Qt::Orientation Orientation, bool Shown, int Range, int Page, const QRect& Place)
    {
        if (!Bar) {
            if (!Shown)
                return;
            Bar = new QScrollBar(Orientation, this);
            Bar->setFocusPolicy(Qt::NoFocus);
            Bar->setSingleStep(20);
            connect(Bar, &QScrollBar::valueChanged, this, [this] { ScrollToBars(); });
        }
        QSignalBlocker Block(Bar);
        Bar->setRange(0, Shown ? Range : 0);
        Bar->setPageStep(std::max(1, Page));
        Bar->setGeometry(Place);
        Bar->setVisible(Shown);
        // Above the controls, which may be scrolled beneath it.
        if (Shown)
            Bar->raise();
    }

    static int Value(const QScrollBar* Bar) { return Bar ? Bar->value() : 0; }

    void ScrollToBars()
    {
        Form_->SetScrollOrigin({ Value(HorzBar_), Value(VertBar_) });
    }

    void ScrollIntoView(TWinControl* Control)
    {
        if (!Control || Control->Parent() != Form_ || Control->Align() != alNone)
            return;
        ScrollIntoView(Control->BoundsRect());
    }

public:
    // Scrolls the least that shows the client rectangle R, its top left
    // corner first where not all of it fits.
    void ScrollIntoView(const TRect& R)
    {
        TPoint Origin = Form_->ScrollOrigin();
        int Below = 0;
        for (int I = 0; I < Form_->ControlCount(); ++I)
            if (Form_->Controls(I)->Align() == alBottom && Form_->Controls(I)->Visible())
                Below += Form_->Controls(I)->Height();
        auto Fit = [](int From, int Low, int High, int Visible) {
            if (High > From + Visible)
                From = High - Visible;
            return std::min(From, Low);
        };
        if (HorzBar_)
            HorzBar_->setValue(Fit(Origin.X, R.Left, R.Right, VisibleWidth()));
        if (VertBar_)
            VertBar_->setValue(Fit(Origin.Y, R.Top, R.Bottom, VisibleHeight() - Below));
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
    QScrollBar* HorzBar_ = nullptr;
    QScrollBar* VertBar_ = nullptr;
    int BarExtent_ = 0;
    bool HorzShown_ = false;
    bool VertShown_ = false;
    bool Updating_ = false;
};

TForm::TForm(TComponent* AOwner)
    : TCustomControl(AOwner, new TWindow(this))
{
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

int TForm::ClientWidth() const
{
    return static_cast<TWindow*>(Handle())->VisibleWidth();
}

int TForm::ClientHeight() const
{
    return static_cast<TWindow*>(Handle())->VisibleHeight();
}

void TForm::ShowRect(const TRect& Rect)
{
    static_cast<TWindow*>(Handle())->ScrollIntoView(Rect);
}

void TForm::ControlsChanged()
{
    static_cast<TWindow*>(Handle())->UpdateScrollBars();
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
    static_cast<TWindow*>(Handle())->UpdateScrollBars();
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

void TForm::Announce(const std::string& Text)
{
    Settling_.clear();
    if (Settle_)
        Settle_->SetEnabled(false);
    if (TAccessibleService* Accessible = TAccessibleService::Current())
        Accessible->Announce(this, Text);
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
    TStartupLog::RequireScaleFactors();
    {
        TStartupLog Log;
        TWaylandBuffers Buffers;
        OwnApp_ = std::make_unique<QApplication>(Argc, Argv);
        Buffers.Settle();
    }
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
