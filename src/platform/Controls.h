#pragma once

#include "Classes.h"
#include "Graphics.h"
#include "Messages.h"
#include "UITypes.h"
#include "WSControls.h"

#include <functional>
#include <memory>
#include <vector>

class TWinControl;
class TControl;
class TSurfaceHandle;

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TAlign { alNone, alTop, alBottom, alClient };

// What a control is to a screen reader.
enum TAccessibleRole {
    arClient,     // nothing more specific: a plain area
    arGraphic,    // a picture or drawn shape
    arStaticText, // text to be read, not edited
    arLink,       // a link that opens something
};

// Whether the control has an on/off state a screen reader speaks.
enum TAccessibleCheck { ckNone, ckUnchecked, ckChecked };

// What changed about a control, to be announced.
enum TAccessibleChange {
    acName,
    acDescription,
    acState,
    acBounds,
    acShown,   // became visible, or joined a parent while visible
    acHidden,  // about to stop being shown, or to leave its parent
    acFocus,   // took the keyboard focus
    acDestroyed,
};

// What a drag carries. The layer makes one for a control's drag when its
// OnStartDrag leaves the object unset.
class TDragObject : public TObject {
public:
    virtual TObject* Source() const = 0;
};

class TDragControlObject : public TDragObject {
public:
    explicit TDragControlObject(TControl* Control) : Control_(Control) { }
    TObject* Source() const override;
    TControl* Control() const { return Control_; }

private:
    TControl* Control_;
};

// The application's one drag, as far as controls take part in it: a press
// starts it, a control that dies leaves it, a control asks whether it is the
// one dragged. The drag manager (DragDrop) runs it and puts itself in place
// when it is made, which the application does as it starts; until then no
// drag starts. Controls know only this much, so the drag manager builds on
// them and not both ways.
class TDragService : public TService<TDragService> {
public:
    virtual TControl* DragControl() const = 0;
    // Starts dragging Control, pressed at the screen point Start, unless a
    // drag already runs.
    virtual void BeginDrag(TControl* Control, TPoint Start) = 0;
    // Starts dragging Control from the keyboard, the drag point at its
    // centre, unless a drag already runs.
    virtual void BeginKeyDrag(TControl* Control) = 0;
    // While a drag from the keyboard runs: the screen point its keys have
    // carried the drag to, which stands in for the pointer.
    virtual bool KeyDragPoint(TPoint& Point) const = 0;
    // While a drag from the keyboard of one of Parent's graphic controls
    // runs: where in Parent's client area the control would land, which the
    // landing frame surrounds.
    virtual bool LandingPlace(const TWinControl* Parent, TRect& Place, bool& Accepted) const = 0;
    virtual void CancelDrag() = 0;
    // A control that dies while dragged or asked ends or forgets its part.
    virtual void ControlDestroyed(TControl* Control) = 0;
};

// What assistive technology (screen readers, on Linux over AT-SPI) hears of
// the controls, as far as controls take part in it: a control tells of each
// change to what it says about itself. The accessibility unit presents the
// controls and puts itself in place when it is made, which the application
// does as it starts; until then nothing is told. Controls know only this much, so the
// accessibility unit builds on them and not both ways.
class TAccessibleService : public TService<TAccessibleService> {
public:
    // Announces the change to assistive technology, when one is listening.
    virtual void Notify(TControl* Control, TAccessibleChange Change) = 0;
    // Has Text spoken at once on behalf of the top-level Window, wherever the
    // focus is in it, while it is the active window; silent otherwise. True
    // when it was handed to a screen reader.
    virtual bool Announce(TWinControl* Window, const std::string& Text) = 0;
};

// Takes part in every message on its way to a control, before the control
// (see DeliverMessage), at its stage of the road.
class TMessageHook {
public:
    enum TStage {
        // Hears each message and takes none: the speech of a screen reader
        // stops at every key the user presses, the keys a drag takes too.
        hsScreenReader,
        // Takes the pointer during a drag of the mouse and the keys of a drag
        // from the keyboard, and ends a drag at what ends it.
        hsDrag,
    };
    explicit TMessageHook(TStage Stage);
    virtual ~TMessageHook();
    TMessageHook(const TMessageHook&) = delete;
    TMessageHook& operator=(const TMessageHook&) = delete;

    // Target is null for a message to the application as a whole.
    virtual void HookMessage(TControl* Target, TLMessage& Message) = 0;

private:
    TStage Stage_;
};

// The one road of every message from the widgetset to a control, in this
// order, each step only while no earlier one took the message (Handled):
//  1. the hooks of the screen reader's stage, which hear it;
//  2. the hooks of the drag's stage;
//  3. the control, through its WindowProc;
//  4. the window's own handling in the widgetset, Own, which says whether it
//     took the message (a text box types a key, a button takes Space);
//  5. a key that none of them took goes to the control's form as LM_FORMKEY,
//     for its OnKeyDown.
// While a mouse message is on its way, Mouse->CursorPos() is where it
// happened. Target null stands for the application: only the hooks hear it.
using TWidgetOwn = std::function<bool()>;
void DeliverMessage(TControl* Target, TLMessage& Message, const TWidgetOwn& Own = {});

using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TStartDragEvent = TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TDragOverEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
// At the end of every drag of the control: Target is what took the drop, at
// X, Y in its client coordinates, or null when the drag was cancelled or
// refused.
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, int X, int Y)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    int Left() const { return Left_; }
    int Top() const { return Top_; }
    int Width() const { return Width_; }
    int Height() const { return Height_; }
    void SetLeft(int Value) { SetBounds(Value, Top_, Width_, Height_); }
    void SetTop(int Value) { SetBounds(Left_, Value, Width_, Height_); }
    void SetWidth(int Value) { SetBounds(Left_, Top_, Value, Height_); }
    void SetHeight(int Value) { SetBounds(Left_, Top_, Width_, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(Left_, Top_, Width_, Height_); }

    TWinControl* Parent() const { return Parent_; }
    virtual void SetParent(TWinControl* Value);

    bool Visible() const { return Visible_; }
    virtual void SetVisible(bool Value);
    bool Enabled() const { return Enabled_; }
    virtual void SetEnabled(bool Value);
    TCursor Cursor() const { return Cursor_; }
    virtual void SetCursor(TCursor Value) { Cursor_ = Value; }
    TAlign Align() const { return Align_; }
    void SetAlign(TAlign Value);

    TFont* Font() { return &Font_; }
    // While set, the control takes its parent's font.
    bool ParentFont() const { return ParentFont_; }
    void SetParentFont(bool Value);

    TDragMode DragMode() const { return DragMode_; }
    void SetDragMode(TDragMode Value) { DragMode_ = Value; }
    TCursor DragCursor() const { return DragCursor_; }
    void SetDragCursor(TCursor Value) { DragCursor_ = Value; }
    bool Dragging() const;
    // Being dragged from the keyboard, from its OnStartDrag on.
    bool KeyDragging() const;

    virtual TPoint ClientOrigin() const;
    TPoint ScreenToClient(TPoint Point) const;
    TPoint ClientToScreen(TPoint Point) const;

    // Marks the control's paint rectangle on its parent as needing paint.
    virtual void Invalidate();
    // The area of its parent the control paints on: its rectangle, unless it
    // draws past it.
    virtual TRect PaintRect() const { return BoundsRect(); }

    // What assistive technology is told about the control. A name set here
    // is used in place of the one the kind of control gives itself.
    std::string AccessibleName() const;
    void SetAccessibleName(const std::string& Value);
    virtual std::string AccessibleDescription() const { return AccessibleDescription_; }
    void SetAccessibleDescription(const std::string& Value);
    virtual TAccessibleRole AccessibleRole() const { return arClient; }
    virtual TAccessibleCheck AccessibleCheck() const { return ckNone; }

    // Where every message for the control arrives (DeliverMessage), and hands
    // it to the handler of its kind.
    virtual void WindowProc(TLMessage& Message);

    TMouseMoveEvent OnMouseMove;
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

protected:
    // A press of the left button starts a drag in automatic drag mode.
    virtual void WMMouseDown(TLMessage& Message);
    virtual void WMMouseMove(TLMessage& Message);
    virtual void WMKeyDown(TLMessage&) { }
    virtual void FontChanged() { }
    virtual void BoundsChanged(const TRect& Old);
    virtual std::string DefaultAccessibleName() const { return {}; }
    // Tells assistive technology that what it was told has changed.
    void AccessibleChanged(TAccessibleChange Change);

private:
    friend class TWinControl;
    friend class TCustomControl;
    void FontChange(TObject*) { FontChanged(); }

    int Left_ = 0;
    int Top_ = 0;
    int Width_ = 0;
    int Height_ = 0;
    TWinControl* Parent_ = nullptr;
    bool Visible_ = true;
    bool Enabled_ = true;
    TCursor Cursor_ = crDefault;
    TAlign Align_ = alNone;
    TFont Font_;
    bool ParentFont_ = true;
    TDragMode DragMode_ = dmManual;
    TCursor DragCursor_ = crDrag;
    std::string AccessibleName_;
    std::string AccessibleDescription_;
};

// The square frame that shows the keyboard's focus on a graphic control, and
// the landing frame that shows where a drag from the keyboard would land one,
// lie this far round its rectangle: two pixels of black and one of white
// round those, so that one of the two stands out against whatever lies
// around it.
inline constexpr int FocusFrameWidth = 3;

// A control without a window of its own, painted by its parent through its
// own canvas, bound with the control's origin and clipped to its rectangle.
//
// Graphic controls with TabStop set share one stop in their parent's tab
// order, where the arrow keys go from one to the next in the order they
// joined, Home and End to the first and last, and Space starts a drag of one
// in automatic drag mode. The one focused last keeps the focus for the next
// time the stop is reached.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);

    TCanvas* Canvas() { return &Canvas_; }

    bool TabStop() const { return TabStop_; }
    void SetTabStop(bool Value);
    // Has the keyboard focus: its parent's stop has it and this is the one
    // focused there.
    bool Focused() const;
    // Makes this the one focused in its parent's stop, and gives the stop the
    // focus.
    void SetFocus();

protected:
    virtual void Paint() { }

private:
    friend class TCustomControl;
    // Called by the parent with the canvas bound.
    void PaintOn(TPainter& Painter);

    TCanvas Canvas_;
    bool TabStop_ = false;
};

// A control with a window of its own, which the widgetset makes. Windowed
// controls lie above every graphic control of their parent, which paints its
// graphic controls on its client surface in the order they joined.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    TWindowHandle* Handle() const { return Handle_; }
    void WindowProc(TLMessage& Message) override;

    // Takes the focus by Tab: off unless the kind of control or its layout
    // sets it. Its window is told.
    bool TabStop() const { return TabStop_; }
    void SetTabStop(bool Value);
    // The control's place among its parent's stops; those without one follow
    // the rest in the order they joined. The parent tells the widgetset the
    // order.
    int TabOrder() const { return TabOrder_; }
    void SetTabOrder(int Value);
    // Has the keyboard focus.
    bool Focused() const;
    // Gives the control the keyboard focus.
    void SetFocus();
    // It and every parent up to its window are visible and enabled.
    bool CanFocus() const;
    // Focuses the first of the stops among the children, in tab order, that
    // takes the focus by Tab: a windowed child, or the graphic controls' stop.
    void SelectFirst();
    // Tab and Shift+Tab: focuses the stop after (or before) the one that has
    // the focus among all in the window, in tab order, round from the last to
    // the first; a windowed control the focus comes to is scrolled into sight.
    void SelectNext(bool Forward);
    int ControlCount() const { return static_cast<int>(Controls_.size()); }
    TControl* Controls(int Index) const { return Controls_.at(Index); }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(TWinControl* Value) override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetCursor(TCursor Value) override;
    TPoint ClientOrigin() const override;
    // The visible part of the client area.
    virtual int ClientWidth() const;
    virtual int ClientHeight() const;
    // The window the client area is shown on, with the children's windows:
    // the control's own, unless it scrolls them in a window inside.
    virtual TWindowHandle* ClientHandle() const { return Handle_; }

    // The topmost visible, enabled graphic control whose rectangle holds the
    // client point, or null.
    TGraphicControl* GraphicControlAt(TPoint ClientPoint) const;

    void InvalidateRect(const TRect& Rect);
    void Invalidate() override;

    // Lays out the aligned children along the edges of the visible client
    // area.
    virtual void Realign();

protected:
    // Takes ownership of the window that stands for this control.
    void SetHandle(TWindowHandle* Handle);
    // The children leave, their windows with them, as the control goes.
    void ReleaseControls();
    void FontChanged() override;
    // Tells the widgetset the order of the children's stops.
    void UpdateTabOrder();
    // The window of the one stop the graphic controls with TabStop share,
    // once there is one, and its place in the tab order (-1: after the
    // windowed controls); a control with a client surface keeps it.
    virtual TWindowHandle* GraphicsStopHandle() const { return nullptr; }
    virtual int GraphicsStopOrder() const { return -1; }
    // A graphic control with TabStop joined, or one set TabStop.
    virtual void StopMembersChanged() { }
    // Tab and Shift+Tab go to the window's next stop.
    void WMKeyDown(TLMessage& Message) override;
    virtual void WMSize(TLMessage&) { }
    virtual void WMClick(TLMessage&) { }
    virtual void WMChanged(TLMessage&) { }
    // A child left.
    virtual void ControlRemoved(TControl*) { }
    // A windowed control that shows its parent's colour follows a change of it.
    virtual void ParentColorChanged() { }
    void ColorChanged();
    // The window a windowed child's window sits on.
    virtual TWindowHandle* HandleForChild(const TControl&) const { return ClientHandle(); }
    // A child that is not aligned joined, left, moved, changed size or was
    // shown or hidden.
    virtual void ControlsChanged() { }

private:
    friend class TControl;
    // Reads what was marked, for tests and measurements (tests/support).
    friend class TLayerProbe;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    // The stops among the children in tab order; the control itself stands
    // for its graphic controls' stop.
    std::vector<TWinControl*> TabList() const;
    // Every stop of the window from this control down, in tab order.
    struct TStop {
        TWinControl* Control;
        // The control's graphics stop, not its own window.
        bool Graphics;
    };
    void AddStops(std::vector<TStop>& Stops) const;

    TWindowHandle* Handle_ = nullptr;
    // The window Handle_ sits on.
    TWindowHandle* ParentHandle_ = nullptr;
    bool TabStop_ = false;
    int TabOrder_ = -1;
    std::vector<TControl*> Controls_;
    std::vector<TRect> Invalidated_;
    bool RecordInvalidated_ = false;
};

// A windowed control with a client surface of its own, on which it paints its
// graphic controls and through which they get the mouse.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);

    TColor Color() const { return Color_; }
    void SetColor(TColor Value);
    // Draws on the client surface in client coordinates, during paint only.
    TCanvas* Canvas() { return &Canvas_; }

    // The place in the tab order of the one stop its graphic controls with
    // TabStop share, before a windowed control of the same place; after the
    // windowed controls unless set.
    int GraphicsTabOrder() const { return GraphicsTabOrder_; }
    void SetGraphicsTabOrder(int Value);
    // The graphic control the stop focuses: the one focused last, else the
    // first with TabStop; null when there is none.
    TGraphicControl* FocusedGraphic() const;
    // The stop has the keyboard focus.
    bool GraphicsFocused() const;
    // For the drag manager: a drag from the keyboard of one of the graphic
    // controls began, moved or ended; its landing frame shows above every
    // control, or no more.
    void LandingPlaceChanged();
    // Brings the client rectangle into sight, where the control scrolls.
    virtual void ShowRect(const TRect&) { }

    void WindowProc(TLMessage& Message) override;

protected:
    // For controls whose window is of a kind of their own, which shows the
    // client surface.
    TCustomControl(TComponent* AOwner, TWindowHandle* Window);
    void FontChanged() override;
    // The surface its graphic controls are painted on.
    TSurfaceHandle* Surface() const;
    // Presses and moves on the client surface go to the graphic control
    // under them, else to the control itself.
    void WMMouseDown(TLMessage& Message) override;
    void WMMouseMove(TLMessage& Message) override;
    // The graphics stop's keys, while it has the focus.
    void WMKeyDown(TLMessage& Message) override;
    void WMSize(TLMessage&) override { Realign(); }

private:
    // Paints the background, then the graphic controls that meet the area.
    void WMPaint(TLMessage& Message);
    void WMPaintLandingFrame(TLMessage& Message);
    // The graphics stop took or lost the focus.
    void GraphicsFocusChanged(bool Focused);
    TWindowHandle* GraphicsStopHandle() const override;
    int GraphicsStopOrder() const override { return GraphicsTabOrder_; }
    // The stop is made once a graphic control with TabStop joins.
    void StopMembersChanged() override;
    void ControlRemoved(TControl* Control) override;

    friend class TGraphicControl;
    void FocusGraphic(TGraphicControl* Control);
    // The graphic controls the stop goes through, in the order they joined.
    std::vector<TGraphicControl*> StopMembers() const;
    void PaintFocus(TPainter& Painter, const TRect& Rect);

    TColor Color_ = clBtnFace;
    TCanvas Canvas_;
    int GraphicsTabOrder_ = -1;
    TGraphicControl* FocusedGraphic_ = nullptr;
};

// The pointer. While the layer hands an input event to the program, it is
// where that event happened: the press, the move or the release being
// handled, or the point a drag from the keyboard has been carried to. So a
// handler measures from its own event, however far the pointer has gone on
// since. Outside any event it is where the desktop has the pointer now.
class TMouse {
public:
    TPoint CursorPos() const;
    void SetCursorPos(TPoint Value);

    // The input event handled while this lives happened at Point.
    class TEventPoint {
    public:
        explicit TEventPoint(TPoint Point);
        ~TEventPoint();
        TEventPoint(const TEventPoint&) = delete;
        TEventPoint& operator=(const TEventPoint&) = delete;

    private:
        TEventPoint* Outer_;
        TPoint Point_;
        friend class TMouse;
    };
};

extern TMouse* Mouse;
