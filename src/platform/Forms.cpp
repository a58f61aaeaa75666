#include "Forms.h"

#include "DragDrop.h"
#include "ErrorReport.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "WSApplication.h"
#include "WSForms.h"

#include <algorithm>

TApplication* Application = nullptr;

namespace {

TForm* LastActiveForm = nullptr;

} // namespace

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner, TScrollingHandle* Window)
    : TCustomControl(AOwner, Window)
{
}

// The surface, with its graphic controls' stop, goes while the control is
// still whole: left to the window's own end, which hides it first, a stop
// with the focus would hear that it lost it from a control half gone.
TScrollingWinControl::~TScrollingWinControl()
{
    ReleaseControls();
    Area()->DestroySurface();
}

TScrollingHandle* TScrollingWinControl::Area() const
{
    return static_cast<TScrollingHandle*>(Handle());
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
    return Area()->ViewportWidth();
}

int TScrollingWinControl::ClientHeight() const
{
    return Area()->ViewportHeight() + Area()->EdgeTop() + Area()->EdgeBottom();
}

TPoint TScrollingWinControl::ScrollOrigin() const
{
    return Area()->ScrollOrigin();
}

void TScrollingWinControl::ScrollInView(const TRect& Rect)
{
    // The least scroll that brings the far edge into sight, then the near
    // one, within what the extent leaves to scroll.
    auto Fit = [](int From, int Low, int High, int Visible, int Extent) {
        if (High > From + Visible)
            From = High - Visible;
        From = std::min(From, Low);
        return std::max(0, std::min(From, Extent - Visible));
    };
    const TPoint Origin = ScrollOrigin();
    const int Width = Area()->ViewportWidth();
    const int Height = Area()->ViewportHeight();
    Area()->SetScrollOrigin({ Fit(Origin.X, Rect.Left, Rect.Right, Width, ExtentWidth_),
        Fit(Origin.Y, Rect.Top, Rect.Bottom, Height, ExtentHeight_) });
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

// The window shows the bars the extent needs.
void TScrollingWinControl::ControlsChanged()
{
    int Width = 0;
    int Height = 0;
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        if (C->Visible() && C->Align() == alNone) {
            Width = std::max(Width, C->BoundsRect().Right);
            Height = std::max(Height, C->BoundsRect().Bottom);
        }
    }
    ExtentWidth_ = Width;
    ExtentHeight_ = Height;
    Area()->SetExtent(Width, Height);
}

void TScrollingWinControl::RealignWhileHidden()
{
    if (Area()->Showing())
        return;
    Area()->LayOutWhileHidden();
    Realign();
}

// A screen reader stops speaking at every key the user presses, so what the
// window announced before can no longer keep the listener busy. The watch
// hears each key of the window first, before a drag may take it.
class TForm::TKeyWatch : public TMessageHook {
public:
    explicit TKeyWatch(TForm* Form) : TMessageHook(hsScreenReader), Form_(Form) { }

    void HookMessage(TControl* Target, TLMessage& Message) override
    {
        if (Message.Msg != LM_KEYDOWN || !Target)
            return;
        TControl* Top = Target;
        while (Top->Parent())
            Top = Top->Parent();
        if (Top != Form_)
            return;
        const std::int64_t Now = TTimerClock::Current().Now();
        Form_->HeardBy_ = std::min(Form_->HeardBy_, Now);
        Form_->LatestFrom_ = std::min(Form_->LatestFrom_, Now);
    }

private:
    TForm* Form_;
};

TForm::TForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner, TWSForms::Current()->CreateForm(this))
    , KeyWatch_(std::make_unique<TKeyWatch>(this))
{
    Font()->SetColor(clWindowText);
}

TForm::~TForm()
{
    if (LastActiveForm == this)
        LastActiveForm = nullptr;
    // Owned controls go while the window they sit on still exists.
    DestroyComponents();
}

TFormHandle* TForm::Window() const
{
    return static_cast<TFormHandle*>(Handle());
}

void TForm::WindowProc(TLMessage& Message)
{
    switch (Message.Msg) {
    case LM_ACTIVATE: Activated(); break;
    case LM_CLOSEQUERY: Message.Result = CloseQuery() ? 0 : 1; break;
    case LM_CLOSED: Closed(); break;
    // Keys the focused control left come up to the window.
    case LM_FORMKEY:
        if (Message.Key != vkNone && OnKeyDown) {
            TKeyCode Key = Message.Key;
            OnKeyDown(this, Key, Message.Shift);
            Message.Handled = Key == vkNone;
        }
        break;
    default: TScrollingWinControl::WindowProc(Message); break;
    }
}

void TForm::SetCaption(const std::string& Value)
{
    if (Caption_ == Value)
        return;
    Caption_ = Value;
    Window()->SetCaption(Value);
}

TWindowState TForm::WindowState() const
{
    return Area()->Showing() ? Window()->WindowState() : WindowState_;
}

void TForm::SetWindowState(TWindowState Value)
{
    WindowState_ = Value;
    if (Area()->Showing())
        Window()->SetWindowState(Value);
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
    // size the frame the desktop draws round it, as the window system knows
    // it: none before the window is first shown, so Show asks again.
    const TRect Frame = Window()->FrameMargins();
    int W = ClientWidth_ > 0 ? ClientWidth_ : std::max(0, Width() - Frame.Left - Frame.Right);
    int H = ClientHeight_ > 0 ? ClientHeight_ : std::max(0, Height() - Frame.Top - Frame.Bottom);
    Window()->SetGeometry(Left(), Top(), W, H);
    // A hidden window hears of its new size only when it is shown.
    RealignWhileHidden();
}

void TForm::Show()
{
    Window()->Show(WindowState_);
    Window()->Activate();
    if (WindowState_ == wsNormal && (ClientWidth_ <= 0 || ClientHeight_ <= 0))
        ApplyNormalGeometry();
    SelectFirst();
    // Showing activates the window, and it becomes the active form before its
    // first paint; the desktop's own activation event follows later.
    if (Area()->Showing() && WindowState_ != wsMinimized)
        Activated();
    // Start-up ends with the main form on the screen, whoever shows it.
    if (Application && Application->MainForm() == this)
        Application->WatchFirstWindow();
}

void TForm::Close()
{
    Window()->Close();
}

void TForm::Closed()
{
    // A closed window takes no drop: a drag of one of its controls ends with
    // the window, not at a release that may come after it has gone.
    if (TDragService* Drag = TDragService::Current())
        for (TControl* C = Drag->DragControl(); C; C = C->Parent())
            if (C == this) {
                Drag->CancelDrag();
                break;
            }
    if (Application)
        Application->FormClosed(this);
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
        TWSControls* WS = TWSControls::Current();
        const bool Reading = WS && dynamic_cast<TMemo*>(WS->FocusedControl()) != nullptr;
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
