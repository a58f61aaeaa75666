#pragma once

#include "Controls.h"
#include "SpeechPacing.h"

#include <exception>
#include <memory>
#include <string>

class TFormHandle;
class TScrollingHandle;
class TTimer;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;
// A handler that acts on the key sets Key to vkNone.
using TKeyEvent = TEvent<void(TObject* Sender, TKeyCode& Key, TShiftState Shift)>;

// A custom control whose window shows part of a client area that may be
// larger: while the controls do not fit, scroll bars along its right and
// bottom edges bring the rest into sight. The controls keep their places in
// the client area however it is scrolled; those aligned to the top or bottom
// lie outside what scrolls, along the edges of the visible part, in its
// coordinates. Aligned controls here are windowed ones.
class TScrollingWinControl : public TCustomControl {
public:
    // The visible part of the client area, with the aligned controls.
    int ClientWidth() const override;
    int ClientHeight() const override;
    TWindowHandle* ClientHandle() const override;
    // The client point at the top left corner of what is in sight.
    TPoint ScrollOrigin() const;
    // Scrolls the least that brings the client rectangle into sight, its
    // top left corner first where not all of it fits.
    void ScrollInView(const TRect& Rect);
    void Realign() override;

protected:
    TScrollingWinControl(TComponent* AOwner, TScrollingHandle* Window);
    ~TScrollingWinControl() override;
    TWindowHandle* HandleForChild(const TControl& Child) const override;
    void ControlsChanged() override;
    void ShowRect(const TRect& Rect) override { ScrollInView(Rect); }
    // Lays out what the window system has not yet, for a window not shown.
    void RealignWhileHidden();
    TScrollingHandle* Area() const;

private:
    // The extent of the controls that scroll: the client area is as large,
    // or as what is in sight where that is larger.
    int ExtentWidth_ = 0;
    int ExtentHeight_ = 0;
};

// A top-level window. Left, Top, Width and Height are its outer place and size
// in the normal state; the client area holds the controls.
class TForm : public TScrollingWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    const std::string& Caption() const { return Caption_; }
    void SetCaption(const std::string& Value);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);

    // Shows the window as its WindowState says and focuses the first control
    // in tab order.
    void Show();
    // Asks the window to close, as its close box would.
    void Close();
    // Has a screen reader speak Text at once, wherever the focus is, while
    // this is the active window; nothing is spoken otherwise, nor while no
    // screen reader listens. Each announcement is spoken once, in the order
    // they were made. Text is newer news than what was pending from
    // AnnounceWhenSettled, which it drops.
    void Announce(const std::string& Text);
    // Announces Text once nothing newer has come for a moment: of a quick run
    // of changes, a screen reader speaks only where it came to rest. Only
    // Announce drops it.
    void AnnounceWhenSettled(const std::string& Text);
    // News that comes faster than a listener can hear it, such as a state
    // that changes every second.
    struct TLatestNews {
        std::string Text;
        // The control the news is about. While it has the focus the screen
        // reader reads it of its own accord as it changes, and FocusedText,
        // what that reading leaves out, is said after it in place of Text.
        const TControl* About = nullptr;
        std::string FocusedText;
        // Nothing newer follows.
        bool Last = false;
    };
    // A screen reader queues what it is given, so news is spoken only when
    // the listener can have heard what they were told before, at a slow
    // voice, and has had as long again to themselves; otherwise it is
    // dropped, for newer news follows. The last news is spoken at once, and
    // the newest at least every 15 s (see TSpeechPacing).
    void AnnounceLatest(const TLatestNews& News);

    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;
    // A key that no control of the window took, wherever the focus is in it.
    TKeyEvent OnKeyDown;

    void WindowProc(TLMessage& Message) override;

private:
    class TListenerWatch;
    friend class TListenerWatch;

    TFormHandle* Window() const;
    void Activated();
    // The window closed, or another program destroyed it.
    void Closed();
    bool CloseQuery();
    void RestTimerFired(TObject* Sender);
    // Hands Text to the screen reader; true when it took it.
    bool Speak(const std::string& Text);
    void ApplyNormalGeometry();

    std::string Caption_;
    TWindowState WindowState_ = wsNormal;
    int ClientWidth_ = 0;
    int ClientHeight_ = 0;
    std::unique_ptr<TTimer> RestTimer_;
    std::string AwaitingRest_;
    TSpeechPacing Pacing_;
    std::unique_ptr<TListenerWatch> ListenerWatch_;
};

// The application: it creates the forms, runs the event loop and ends when
// its main form closes. The widgetset's TWSApplication starts and runs the
// window system under it.
class TApplication : public TComponent {
public:
    // Starts the window system; without one it reports so in one line and
    // exits.
    TApplication(int& Argc, char** Argv);
    ~TApplication() override;

    void Initialize();
    template <class T>
    void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        if (!MainForm_)
            MainForm_ = Reference;
    }
    TForm* MainForm() const { return MainForm_; }

    // Shows the main form and handles events until the application ends.
    void Run();
    void Terminate();
    bool Terminated() const { return Terminated_; }
    // Tells the user in one line what stopped the program (see ReportError).
    void ShowException(const std::exception& Error);

private:
    friend class TForm;
    void FormClosed(TForm* Form);
    // The main form has been shown: the start-up ends once it is on the
    // screen.
    void WatchFirstWindow();

    TForm* MainForm_ = nullptr;
    bool Terminated_ = false;
};

extern TApplication* Application;
