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

namespace {

// Orca reads a line of the text box at a line's caret move, and at say-all's
// start: about this long, for the window cannot see where the caret lands
// before the box has moved it.
const std::string TextLine = "a line of the text box about as long as most";

bool HasFocus(const TControl* Control)
{
    if (auto* G = dynamic_cast<const TGraphicControl*>(Control))
        return G->Focused();
    if (auto* W = dynamic_cast<const TWinControl*>(Control))
        return W->Focused();
    return false;
}

bool InTextBox()
{
    TWSControls* WS = TWSControls::Current();
    return WS && dynamic_cast<TMemo*>(WS->FocusedControl()) != nullptr;
}

} // namespace

// A screen reader stops speaking at every key the user presses and every
// click, and answers a key with what it does: the key's name, the control
// that takes the focus, the text box's line the caret moves to. The watch
// hears each message of the window first, before a drag may take it.
class TForm::TListenerWatch : public TMessageHook {
public:
    explicit TListenerWatch(TForm* Form) : TMessageHook(hsScreenReader), Form_(Form) { }

    void HookMessage(TControl* Target, TLMessage& Message) override
    {
        if (!Target
            || (Message.Msg != LM_KEYDOWN && Message.Msg != LM_MOUSEDOWN && Message.Msg != LM_CLICK
                && Message.Msg != LM_SETFOCUS))
            return;
        TControl* Top = Target;
        while (Top->Parent())
            Top = Top->Parent();
        if (Top != Form_)
            return;
        TSpeechPacing& Pacing = Form_->Pacing_;
        switch (Message.Msg) {
        case LM_KEYDOWN:
            // In the text box the listener reads what the key moved to; a
            // line given them now would be cut by their next key unheard.
            if (dynamic_cast<TMemo*>(Target)) {
                Pacing.Answered(Message.Key == vkLeft || Message.Key == vkRight ? std::string("letter") : TextLine);
                break;
            }
            // Elsewhere it only names the key, or reads the control the
            // focus goes to (LM_SETFOCUS).
            Pacing.Interrupted();
            break;
        // A button hears of its press only as its click.
        case LM_MOUSEDOWN:
        case LM_CLICK: Pacing.Interrupted(); break;
        // The screen reader stops to read what takes the focus.
        case LM_SETFOCUS:
            if (dynamic_cast<TMemo*>(Target)) {
                Pacing.Answered(TextLine);
                break;
            }
            Pacing.Interrupted();
            Pacing.ReaderSays(Target->AccessibleName());
            break;
        default: break;
        }
    }

private:
    TForm* Form_;
};

TForm::TForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner, TWSForms::Current()->CreateForm(this))
    , ListenerWatch_(std::make_unique<TListenerWatch>(this))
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

bool TForm::Speak(const std::string& Text)
{
    TAccessibleService* Accessible = TAccessibleService::Current();
    return Accessible && Accessible->Announce(this, Text);
}

void TForm::Announce(const std::string& Text)
{
    AwaitingRest_.clear();
    if (RestTimer_)
        RestTimer_->SetEnabled(false);
    if (Speak(Text))
        Pacing_.Announced(Text);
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

void TForm::AnnounceLatest(const TLatestNews& News)
{
    TSpeechPacing::TSwitch Switch;
    Switch.Last = News.Last;
    Switch.Reading = InTextBox();
    Switch.Awaiting = !AwaitingRest_.empty();
    const bool Focused = News.About && HasFocus(News.About);
    if (Focused)
        Switch.ReaderSays = News.About->AccessibleName();
    if (!Pacing_.Due(Switch))
        return;
    const std::string& Line = Focused ? News.FocusedText : News.Text;
    // Unheard, as in a window that is not active, it takes none of the
    // listener's time.
    if (!Line.empty() && Speak(Line))
        Pacing_.Told(Line, Switch);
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
