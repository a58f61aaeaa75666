#pragma once

#include "Controls.h"

#include <exception>
#include <memory>
#include <string>

class QApplication;
class TStartupDeadline;
class TTimer;

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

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
    QWidget* ClientHandle() const override;
    // The client point at the top left corner of what is in sight.
    TPoint ScrollOrigin() const;
    // Scrolls the least that brings the client rectangle into sight, its
    // top left corner first where not all of it fits.
    void ScrollInView(const TRect& Rect);
    void Realign() override;

protected:
    class TScrollArea;
    TScrollingWinControl(TComponent* AOwner, TScrollArea* Window);
    ~TScrollingWinControl() override;
    QWidget* ChildParentHandle(const TControl& Child) const override;
    void ControlsChanged() override;
    void ShowRect(const TRect& Rect) override { ScrollInView(Rect); }
    // Lays out what Qt has not yet, for a window that is not shown.
    void LayOutHidden();

private:
    TScrollArea* Area() const;
};

// A top-level window. Left, Top, Width and Height are its outer place and size
// in the normal state; the client area holds the controls.
class TForm : public TScrollingWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    std::string Caption() const;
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
    // screen reader listens.
    // Speaks before it whatever was pending from AnnounceWhenSettled, which
    // it drops.
    void Announce(const std::string& Text);
    // Announces Text once nothing newer has come for a moment: of a quick run
    // of changes, a screen reader speaks only where it came to rest.
    void AnnounceWhenSettled(const std::string& Text);

    TNotifyEvent OnActivate;
    TCloseQueryEvent OnCloseQuery;

private:
    class TWindow;
    friend class TWindow;

    void Activated();
    bool CloseQuery();
    void SettledTimer(TObject* Sender);
    void FocusFirstControl();
    void ApplyNormalGeometry();

    TWindowState WindowState_ = wsNormal;
    int ClientWidth_ = 0;
    int ClientHeight_ = 0;
    std::unique_ptr<TTimer> Settle_;
    std::string Settling_;
};

// The application: it creates the forms, runs the event loop and ends when
// its main form closes.
class TApplication : public TComponent {
public:
    // Opens the display; without one it reports so in one line and exits.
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
    void WatchFirstWindow();

    std::unique_ptr<TStartupDeadline> Deadline_;
    std::unique_ptr<QApplication> OwnApp_;
    TForm* MainForm_ = nullptr;
    bool Terminated_ = false;
};

extern TApplication* Application;
