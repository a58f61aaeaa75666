#include "Accessibility.h"

#include "../Controls.h"
#include "Surface.h"

#include <QtGlobal>
#ifndef Q_OS_WIN
#include "linux/AtSpiEvents.h"
#endif

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

namespace {

QAccessible::Role ToQtRole(TAccessibleRole Role)
{
    switch (Role) {
    case arGraphic: return QAccessible::Graphic;
    case arStaticText: return QAccessible::StaticText;
    case arLink: return QAccessible::Link;
    default: return QAccessible::Client;
    }
}

QAccessibleInterface* InterfaceOf(const TWinControl* Control)
{
    return Control && WidgetOf(Control) ? QAccessible::queryAccessibleInterface(WidgetOf(Control)) : nullptr;
}

// A graphic control as assistive technology sees it: a child of its parent's
// surface, with no object of its own behind it, so Qt knows it by the id it
// is registered under.
class TGraphicAccessible : public QAccessibleInterface {
public:
    explicit TGraphicAccessible(TControl* Control) : Control_(Control) { }

    bool isValid() const override { return Control_ != nullptr; }
    QObject* object() const override { return nullptr; }

    QWindow* window() const override
    {
        QWidget* Surface = Control_ && Control_->Parent() ? WidgetOf(Control_->Parent()) : nullptr;
        return Surface ? Surface->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override { return Control_ ? InterfaceOf(Control_->Parent()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text Kind) const override
    {
        if (!Control_)
            return {};
        switch (Kind) {
        case QAccessible::Name: return QString::fromStdString(Control_->AccessibleName());
        case QAccessible::Description: return QString::fromStdString(Control_->AccessibleDescription());
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override { }

    QRect rect() const override
    {
        if (!Control_ || !Control_->Parent())
            return {};
        TPoint Origin = Control_->Parent()->ClientToScreen({ Control_->Left(), Control_->Top() });
        return QRect(Origin.X, Origin.Y, Control_->Width(), Control_->Height());
    }

    QAccessible::Role role() const override { return Control_ ? ToQtRole(Control_->AccessibleRole()) : QAccessible::NoRole; }

    QAccessible::State state() const override
    {
        QAccessible::State S;
        if (!Control_)
            return S;
        QWidget* Surface = Control_->Parent() ? WidgetOf(Control_->Parent()) : nullptr;
        S.invisible = !Control_->Visible() || !Surface || !Surface->isVisible();
        S.disabled = !Control_->Enabled();
        S.movable = Control_->DragMode() == dmAutomatic;
        if (auto* G = dynamic_cast<TGraphicControl*>(Control_)) {
            S.focusable = G->TabStop();
            S.focused = G->Focused();
        }
        switch (Control_->AccessibleCheck()) {
        case ckChecked: S.checkable = S.checked = true; break;
        case ckUnchecked: S.checkable = true; break;
        case ckNone: break;
        }
        return S;
    }

    void ControlGone() { Control_ = nullptr; }

private:
    TControl* Control_;
};

// The widget that holds the keyboard focus for a surface's graphic controls
// speaks for the one it focuses, so that a screen reader told of the focus
// arriving there hears of that control. It is not among the surface's
// children: the control itself is, and the focus is passed on to it.
class TGraphicsStopAccessible : public QAccessibleWidget {
public:
    explicit TGraphicsStopAccessible(QWidget* Stop) : QAccessibleWidget(Stop) { }

    QString text(QAccessible::Text Kind) const override
    {
        QAccessibleInterface* F = Focused();
        return F ? F->text(Kind) : QString();
    }
    QAccessible::Role role() const override
    {
        QAccessibleInterface* F = Focused();
        return F ? F->role() : QAccessible::Client;
    }
    QAccessible::State state() const override
    {
        QAccessibleInterface* F = Focused();
        return F ? F->state() : QAccessibleWidget::state();
    }
    QRect rect() const override
    {
        QAccessibleInterface* F = Focused();
        return F ? F->rect() : QRect();
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

private:
    QAccessibleInterface* Focused() const;
};

// A windowed control whose widget is a label that says what it is itself,
// as a static text that takes clicks says it is a link; asked each time,
// since the control learns what it is after its widget is made.
class TStaticTextAccessible : public QAccessibleWidget {
public:
    TStaticTextAccessible(QLabel* Label, TWinControl* Control) : QAccessibleWidget(Label), Control_(Control) { }

    QAccessible::Role role() const override { return ToQtRole(Control_->AccessibleRole()); }
    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(Kind);
    }

private:
    TWinControl* Control_;
};

// What a window has spoken on its behalf: an object of its own, shown once
// with its words, which is how a screen reader learns of news that is not
// about the focus. Each announcement has one of its own and keeps its words:
// a screen reader reads them some time after the showing, and an object
// renamed meanwhile would have it speak the newer words twice and the older
// ones never. It takes no room on the screen, so the pointer never finds it.
class TAnnouncementAccessible : public QAccessibleInterface {
public:
    TAnnouncementAccessible(QWidget* Window, const QString& Text) : Window_(Window), Text_(Text) { }

    bool isValid() const override { return !Window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Window_ ? Window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return Window_ ? QAccessible::queryAccessibleInterface(Window_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override { return Kind == QAccessible::Name ? Text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State S;
        S.invisible = !Window_ || !Window_->isVisible();
        return S;
    }

private:
    QPointer<QWidget> Window_;
    const QString Text_;
};

// The announcement objects of each window that are kept, oldest first: the
// last few, so that one a screen reader has not read yet is still there; the
// newest is the one listed among the window's children.
constexpr std::size_t KeptAnnouncements = 8;

std::unordered_map<const TControl*, std::deque<QAccessible::Id>>& Announcers()
{
    static std::unordered_map<const TControl*, std::deque<QAccessible::Id>> Map;
    return Map;
}

QAccessibleInterface* AnnouncerOf(const TControl* Window)
{
    auto It = Announcers().find(Window);
    return It == Announcers().end() || It->second.empty() ? nullptr : QAccessible::accessibleInterface(It->second.back());
}

// The interfaces made so far, by control: made when assistive technology
// first asks about a control, dropped with the control.
std::unordered_map<const TControl*, QAccessible::Id>& Registered()
{
    static std::unordered_map<const TControl*, QAccessible::Id> Map;
    return Map;
}

QAccessibleInterface* Existing(const TControl* Control)
{
    auto It = Registered().find(Control);
    return It == Registered().end() ? nullptr : QAccessible::accessibleInterface(It->second);
}

QAccessibleInterface* GraphicInterface(TControl* Control)
{
    if (QAccessibleInterface* Found = Existing(Control))
        return Found;
    auto* Made = new TGraphicAccessible(Control);
    Registered()[Control] = QAccessible::registerAccessibleInterface(Made);
    return Made;
}

// A widget whose children are a list it makes afresh at each ask, in the
// order a screen reader should meet them.
class TListedAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(Children().size()); }

    QAccessibleInterface* child(int Index) const override
    {
        std::vector<QAccessibleInterface*> C = Children();
        return Index >= 0 && Index < static_cast<int>(C.size()) ? C[Index] : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        std::vector<QAccessibleInterface*> C = Children();
        auto It = std::find(C.begin(), C.end(), Child);
        return It == C.end() ? -1 : static_cast<int>(It - C.begin());
    }

protected:
    virtual std::vector<QAccessibleInterface*> Children() const = 0;
};

// A custom control's surface. Its children come topmost first, as the mouse
// meets them: its widgets, which lie above every graphic control, the one
// raised last first; then its visible graphic controls, the one painted last
// first. A screen reader that takes the first child whose box holds the
// pointer so finds what a press there would reach. A window's announcement
// object, which has no box, comes last.
class TSurfaceAccessible : public TListedAccessible {
public:
    explicit TSurfaceAccessible(TSurface* Surface)
        : TListedAccessible(Surface, Surface->isWindow() ? QAccessible::Window : QAccessible::Client)
    {
    }


    // The window a scrolled surface lies in speaks for it: the surface is
    // not among its children, its controls are.
    QAccessibleInterface* parent() const override
    {
        if (QScrollArea* Area = AreaOf(widget()))
            return QAccessible::queryAccessibleInterface(Area);
        return QAccessibleWidget::parent();
    }

    // Screen coordinates. What the mouse would reach there: a child widget
    // first, the topmost one, then the graphic control the surface would
    // hand a press to.
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        for (int I = QAccessibleWidget::childCount() - 1; I >= 0; --I) {
            QAccessibleInterface* C = QAccessibleWidget::child(I);
            if (C && !C->state().invisible && C->rect().contains(X, Y) && !dynamic_cast<TGraphicsStopAccessible*>(C)
                && !static_cast<TSurface*>(widget())->IsLandingFrame(C->object()))
                return C;
        }
        TCustomControl* Owner = Control();
        if (!Owner)
            return nullptr;
        TGraphicControl* Hit = Owner->GraphicControlAt(Owner->ScreenToClient({ X, Y }));
        return Hit ? GraphicInterface(Hit) : nullptr;
    }

    // The scroll area whose client surface this is, or null.
    static QScrollArea* AreaOf(QWidget* Surface)
    {
        QWidget* Viewport = Surface->parentWidget();
        auto* Area = qobject_cast<QScrollArea*>(Viewport ? Viewport->parentWidget() : nullptr);
        return Area && Area->widget() == Surface ? Area : nullptr;
    }

    // The children without the announcement object.
    std::vector<QAccessibleInterface*> Controls() const
    {
        std::vector<QAccessibleInterface*> Result;
        auto* Surface = static_cast<TSurface*>(widget());
        QWidget* Stop = Surface->HasGraphicsStop() ? Surface->GraphicsStop() : nullptr;
        for (int I = QAccessibleWidget::childCount() - 1; I >= 0; --I)
            if (QAccessibleInterface* C = QAccessibleWidget::child(I);
                C && C->object() != Stop && !Surface->IsLandingFrame(C->object()))
                Result.push_back(C);
        TCustomControl* Owner = Control();
        if (!Owner)
            return Result;
        for (int I = Owner->ControlCount() - 1; I >= 0; --I)
            if (auto* G = dynamic_cast<TGraphicControl*>(Owner->Controls(I)); G && G->Visible())
                Result.push_back(GraphicInterface(G));
        return Result;
    }

private:
    TCustomControl* Control() const { return dynamic_cast<TCustomControl*>(ControlOfWidget(widget())); }

    std::vector<QAccessibleInterface*> Children() const override
    {
        std::vector<QAccessibleInterface*> Result = Controls();
        if (TCustomControl* Owner = Control(); Owner && !AreaOf(widget()))
            if (QAccessibleInterface* Announcer = AnnouncerOf(Owner))
                Result.push_back(Announcer);
        return Result;
    }
};

// A window that scrolls its client surface: the frame, whose children are
// what lies in it topmost first, as on a surface of its own: the scroll bars
// shown, the controls on the edges, then what the surface holds. The parts
// of the scroll area between (its viewport, the bars' holders) are not told.
class TScrolledWindowAccessible : public TListedAccessible {
public:
    explicit TScrolledWindowAccessible(QScrollArea* Area)
        : TListedAccessible(Area, Area->isWindow() ? QAccessible::Window : QAccessible::Client)
    {
    }


    QAccessibleInterface* childAt(int X, int Y) const override
    {
        for (QAccessibleInterface* C : Edges())
            if (!C->state().invisible && C->rect().contains(X, Y))
                return C;
        QWidget* Viewport = Area()->viewport();
        if (!QRect(Viewport->mapToGlobal(QPoint(0, 0)), Viewport->size()).contains(X, Y))
            return nullptr;
        QAccessibleInterface* Surface = SurfaceInterface();
        return Surface ? Surface->childAt(X, Y) : nullptr;
    }

private:
    QScrollArea* Area() const { return static_cast<QScrollArea*>(widget()); }

    TSurfaceAccessible* SurfaceInterface() const
    {
        QWidget* Surface = Area()->widget();
        return Surface ? dynamic_cast<TSurfaceAccessible*>(QAccessible::queryAccessibleInterface(Surface)) : nullptr;
    }

    // The bars shown and the window's own child widgets, topmost first.
    std::vector<QAccessibleInterface*> Edges() const
    {
        std::vector<QAccessibleInterface*> Result;
        for (QScrollBar* Bar : { Area()->verticalScrollBar(), Area()->horizontalScrollBar() })
            if (Bar->isVisible())
                Result.push_back(QAccessible::queryAccessibleInterface(Bar));
        const QObjectList& Kids = widget()->children();
        for (auto It = Kids.rbegin(); It != Kids.rend(); ++It) {
            auto* W = qobject_cast<QWidget*>(*It);
            if (W && !W->isWindow() && ControlOfWidget(W) && WidgetOf(ControlOfWidget(W)) == W)
                if (QAccessibleInterface* I = QAccessible::queryAccessibleInterface(W))
                    Result.push_back(I);
        }
        return Result;
    }

    std::vector<QAccessibleInterface*> Children() const override
    {
        std::vector<QAccessibleInterface*> Result = Edges();
        if (TSurfaceAccessible* Surface = SurfaceInterface()) {
            std::vector<QAccessibleInterface*> Inner = Surface->Controls();
            Result.insert(Result.end(), Inner.begin(), Inner.end());
        }
        if (QAccessibleInterface* Announcer = AnnouncerOf(ControlOfWidget(widget())))
            Result.push_back(Announcer);
        return Result;
    }
};

QAccessibleInterface* TGraphicsStopAccessible::Focused() const
{
    auto* Owner = dynamic_cast<TCustomControl*>(ControlOfWidget(widget()));
    TGraphicControl* Focus = Owner ? Owner->FocusedGraphic() : nullptr;
    return Focus ? GraphicInterface(Focus) : nullptr;
}

QAccessibleInterface* SurfaceFactory(const QString&, QObject* Object)
{
    if (!Object || !Object->isWidgetType())
        return nullptr;
    auto* Widget = static_cast<QWidget*>(Object);
    if (auto* Surface = dynamic_cast<TSurface*>(Widget))
        return new TSurfaceAccessible(Surface);
    if (auto* Area = qobject_cast<QScrollArea*>(Widget); Area && dynamic_cast<TSurface*>(Area->widget()))
        return new TScrolledWindowAccessible(Area);
    if (auto* Surface = dynamic_cast<TSurface*>(Widget->parentWidget());
        Surface && Surface->HasGraphicsStop() && Surface->GraphicsStop() == Widget)
        return new TGraphicsStopAccessible(Widget);
    TWinControl* Control = ControlOfWidget(Widget);
    if (auto* Label = qobject_cast<QLabel*>(Widget); Label && Control && WidgetOf(Control) == Widget)
        return new TStaticTextAccessible(Label, Control);
    return nullptr;
}

void Send(QAccessibleInterface* Interface, QAccessible::Event Type)
{
    QAccessibleEvent Event(Interface, Type);
    QAccessible::updateAccessibility(&Event);
}

} // namespace

TQtAccessibility& TQtAccessibility::Instance()
{
    static TQtAccessibility Accessibility;
    return Accessibility;
}

TQtAccessibility::TQtAccessibility()
{
    // Qt asks the factory installed last first, and Qt's own widget factory
    // comes with the application object: this one must follow it.
    QAccessible::installFactory(SurfaceFactory);
}

TQtAccessibility::~TQtAccessibility() = default;

void TQtAccessibility::Notify(TControl* Control, TAccessibleChange Change)
{
    if (Change == acDestroyed) {
        if (auto It = Announcers().find(Control); It != Announcers().end()) {
            std::deque<QAccessible::Id> Ids = std::move(It->second);
            Announcers().erase(It);
            for (QAccessible::Id Id : Ids)
                QAccessible::deleteAccessibleInterface(Id);
        }
        auto It = Registered().find(Control);
        if (It == Registered().end())
            return;
        QAccessible::Id Id = It->second;
        Registered().erase(It);
        if (auto* Interface = static_cast<TGraphicAccessible*>(QAccessible::accessibleInterface(Id)))
            Interface->ControlGone();
        QAccessible::deleteAccessibleInterface(Id);
        return;
    }
    if (auto* Windowed = dynamic_cast<TWinControl*>(Control)) {
        // The widget carries the name and the description and announces its
        // own changes.
        if (Change == acName && WidgetOf(Windowed))
            WidgetOf(Windowed)->setAccessibleName(QString::fromStdString(Control->AccessibleName()));
        if (Change == acDescription && WidgetOf(Windowed))
            WidgetOf(Windowed)->setAccessibleDescription(QString::fromStdString(Control->AccessibleDescription()));
        return;
    }
    if (!QAccessible::isActive() || !Control->Parent())
        return;
    // A control being destroyed is no longer a graphic control by type; one
    // that was ever presented still has its interface.
    QAccessibleInterface* Interface = Existing(Control);
    if (!Interface) {
        if (!dynamic_cast<TGraphicControl*>(Control) || !InterfaceOf(Control->Parent()))
            return;
        Interface = GraphicInterface(Control);
    }
    switch (Change) {
    case acName: Send(Interface, QAccessible::NameChanged); break;
    case acDescription: Send(Interface, QAccessible::DescriptionChanged); break;
    case acBounds:
        Send(Interface, QAccessible::LocationChanged);
#ifndef Q_OS_WIN
        SendBoundsOverAtSpi(Interface);
#endif
        break;
    case acShown: Send(Interface, QAccessible::ObjectCreated); break;
    case acFocus:
        // After the focus event Qt sends for the widget that took the focus,
        // so that the screen reader's focus ends on the control.
        QMetaObject::invokeMethod(
            qApp, [Id = QAccessible::uniqueId(Interface)] {
                if (QAccessibleInterface* I = QAccessible::accessibleInterface(Id))
                    Send(I, QAccessible::Focus);
            },
            Qt::QueuedConnection);
        break;
    case acHidden: Send(Interface, QAccessible::ObjectDestroyed); break;
    case acState: {
        QAccessible::State Changed;
        Changed.checked = true;
        QAccessibleStateChangeEvent Event(Interface, Changed);
        QAccessible::updateAccessibility(&Event);
        break;
    }
    case acDestroyed: break;
    }
}

bool TQtAccessibility::Announce(TWinControl* Window, const std::string& Text)
{
    QWidget* Widget = Window ? WidgetOf(Window) : nullptr;
    if (!QAccessible::isActive() || !Widget || !Widget->isWindow() || !Widget->isActiveWindow() || Text.empty())
        return false;
    auto* Announcer = new TAnnouncementAccessible(Widget, QString::fromStdString(Text));
    std::deque<QAccessible::Id>& Kept = Announcers()[Window];
    Kept.push_back(QAccessible::registerAccessibleInterface(Announcer));
    if (Kept.size() > KeptAnnouncements) {
        QAccessible::deleteAccessibleInterface(Kept.front());
        Kept.pop_front();
    }
    Send(Announcer, QAccessible::ObjectShow);
    return true;
}
