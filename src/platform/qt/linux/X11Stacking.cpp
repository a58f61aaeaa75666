/*
 * Keeps a snapshot of which other programs' windows lie above ours on an X11 desktop. Take builds
 * it from the window manager's stacking list and the frames of the windows concerned. InOrder and
 * CoveredAt then answer from the snapshot alone, without asking the server. The native event
 * filter only marks the snapshot stale when the list changes, and the next Refresh takes it anew.
 * Clear drops the snapshot and stops listening, so after it Take must be called again before
 * Refresh has any effect.
 */
#include "X11Stacking.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtMath>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// xcb hands over its replies in malloc'd memory that the caller must free.
struct TFree {
    void operator()(void* Reply) const { std::free(Reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

xcb_connection_t* Connection()
{
    // Null when there is no application object or Qt runs on another platform than X11; callers
    // must check.
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return X11 ? X11->connection() : nullptr;
}

xcb_window_t RootOf(xcb_connection_t* C)
{
    return xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
}

// The atom of Name, as the server knows it; NONE when it does not answer.
xcb_atom_t InternAtom(xcb_connection_t* C, std::string_view Name)
{
    // The 1 asks only for an atom that exists already, so a name nobody has used gives NONE
    // instead of being created.
    TReply<xcb_intern_atom_reply_t> Reply(
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 1, Name.size(), Name.data()), nullptr));
    return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Each asked of the server once in the process.
xcb_atom_t StackingAtom(xcb_connection_t* C)
{
    static const xcb_atom_t Atom = InternAtom(C, "_NET_CLIENT_LIST_STACKING");
    return Atom;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t* C)
{
    static const xcb_atom_t Atom = InternAtom(C, "_NET_FRAME_EXTENTS");
    return Atom;
}

// The window manager's list of the windows it manages, bottom first.
std::vector<xcb_window_t> ManagedBottomFirst(xcb_connection_t* C)
{
    const xcb_atom_t Atom = StackingAtom(C);
    if (Atom == XCB_ATOM_NONE)
        return {};
    // The length is counted in 32-bit units, so at most 16384 windows are read.
    TReply<xcb_get_property_reply_t> Reply(xcb_get_property_reply(
        C, xcb_get_property(C, 0, RootOf(C), Atom, XCB_ATOM_WINDOW, 0, 16384), nullptr));
    if (!Reply || Reply->format != 32)
        return {};
    const auto* Windows = static_cast<const xcb_window_t*>(xcb_get_property_value(Reply.get()));
    // The value's length is in bytes, and each window id takes 4: 12 bytes are three windows.
    return { Windows, Windows + xcb_get_property_value_length(Reply.get()) / 4 };
}

QRect Logical(QRect Native, qreal Scale)
{
    // Rounds outwards, so that a partly covered logical pixel counts as covered. QRect's right and
    // bottom are the last pixels inside, hence the + 1 and - 1: at scale 2, native 101 to 200
    // becomes 50 to 100.
    return QRect(QPoint(qFloor(Native.left() / Scale), qFloor(Native.top() / Scale)),
        QPoint(qCeil((Native.right() + 1) / Scale) - 1, qCeil((Native.bottom() + 1) / Scale) - 1));
}

// Where the frame of each other program's window lies on the root, those
// that show, all asked at once; an empty place for one that does not show.
std::vector<QRect> FramesOf(xcb_connection_t* C, const std::vector<xcb_window_t>& Windows)
{
    const xcb_window_t Root = RootOf(C);
    const xcb_atom_t Extents = FrameExtentsAtom(C);
    struct TAsked {
        xcb_get_window_attributes_cookie_t Attributes;
        xcb_get_geometry_cookie_t Geometry;
        xcb_translate_coordinates_cookie_t Origin;
        xcb_get_property_cookie_t Frame;
    };
    // All requests go out before the first reply is awaited, so many windows cost about one round
    // trip, not four each.
    std::vector<TAsked> Asked;
    for (xcb_window_t W : Windows)
        Asked.push_back({ xcb_get_window_attributes(C, W), xcb_get_geometry(C, W),
            xcb_translate_coordinates(C, W, Root, 0, 0),
            xcb_get_property(C, 0, W, Extents, XCB_ATOM_CARDINAL, 0, 4) });
    std::vector<QRect> Places;
    for (const TAsked& A : Asked) {
        TReply<xcb_get_window_attributes_reply_t> Attributes(xcb_get_window_attributes_reply(C, A.Attributes, nullptr));
        TReply<xcb_get_geometry_reply_t> Geometry(xcb_get_geometry_reply(C, A.Geometry, nullptr));
        TReply<xcb_translate_coordinates_reply_t> Origin(xcb_translate_coordinates_reply(C, A.Origin, nullptr));
        TReply<xcb_get_property_reply_t> Frame(xcb_get_property_reply(C, A.Frame, nullptr));
        // A window closed since the list was read gives no replies. The empty place keeps the
        // result in step with Windows, which Take relies on to match the two by index.
        if (!Attributes || !Geometry || !Origin || Attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            Places.emplace_back();
            continue;
        }
        // The position comes from the translation to the root, since the geometry's own x and y
        // are relative to the parent, often the window manager's frame.
        QRect Place(Origin->dst_x, Origin->dst_y, Geometry->width, Geometry->height);
        if (Frame && Frame->format == 32 && xcb_get_property_value_length(Frame.get()) == 16) {
            const auto* E = static_cast<const uint32_t*>(xcb_get_property_value(Frame.get()));
            // The extents come as left, right, top, bottom. A 400 by 300 window at (100, 100) with
            // extents 1, 1, 30, 1 becomes 402 by 331 at (99, 70). Without the property the bare
            // window counts.
            Place.adjust(-static_cast<int>(E[0]), -static_cast<int>(E[2]), static_cast<int>(E[1]),
                static_cast<int>(E[3]));
        }
        Places.push_back(Place);
    }
    return Places;
}

} // namespace

TX11Stacking::~TX11Stacking()
{
    Clear();
}

void TX11Stacking::Take(const std::vector<QWidget*>& Windows)
{
    Ours_.clear();
    Stale_ = false;
    xcb_connection_t* C = Connection();
    if (!C || Windows.empty())
        return;
    // Without a window manager that keeps the list, nothing is known of the
    // stacking: every window of ours is taken to be on top.
    const std::vector<xcb_window_t> Managed = ManagedBottomFirst(C);
    // The filter stays installed across repeated takes, so it is added only the first time.
    if (!Listening_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        Listening_ = true;
    }
    auto LevelOf = [&](const QWidget* Window) {
        // internalWinId does not create a native window as winId would; a widget without one has
        // id 0, is not found and gets level -1.
        const auto Id = static_cast<xcb_window_t>(Window->internalWinId());
        const auto It = std::find(Managed.begin(), Managed.end(), Id);
        return It == Managed.end() ? -1 : static_cast<int>(It - Managed.begin());
    };
    std::vector<int> Levels;
    for (const QWidget* Window : Windows)
        Levels.push_back(LevelOf(Window));
    // Only windows above our lowest one can cover us, so the server is not asked about the rest.
    // If none of ours is listed, Lowest stays at the end and no window is asked about.
    int Lowest = static_cast<int>(Managed.size());
    for (int Level : Levels)
        if (Level >= 0)
            Lowest = std::min(Lowest, Level);
    std::vector<xcb_window_t> Others;
    std::vector<int> OtherLevels;
    for (int Level = Lowest + 1; Level < static_cast<int>(Managed.size()); ++Level)
        if (std::find(Levels.begin(), Levels.end(), Level) == Levels.end()) {
            Others.push_back(Managed[Level]);
            OtherLevels.push_back(Level);
        }
    const std::vector<QRect> Frames = FramesOf(C, Others);
    const qreal Scale = Windows.front()->devicePixelRatioF();
    for (size_t I = 0; I < Windows.size(); ++I) {
        // With the list other, ours, B, ours, D, our windows have levels 1 and 3: the first gets
        // the frames of B and D above it, the second that of D alone. A window of level -1 gets
        // none.
        TOurs Entry { Windows[I], Levels[I], {} };
        for (size_t O = 0; O < Others.size(); ++O)
            if (Levels[I] >= 0 && OtherLevels[O] > Levels[I] && !Frames[O].isEmpty())
                Entry.Above.push_back(Logical(Frames[O], Scale));
        Ours_.push_back(std::move(Entry));
    }
}

void TX11Stacking::Refresh(const std::vector<QWidget*>& Windows)
{
    if (Stale_)
        Take(Windows);
}

void TX11Stacking::Clear()
{
    Ours_.clear();
    Stale_ = false;
    // At shutdown the application object may be gone already, and there is then nothing to remove
    // the filter from.
    if (std::exchange(Listening_, false) && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::vector<QWidget*> TX11Stacking::InOrder(std::vector<QWidget*> Windows) const
{
    auto Level = [this](const QWidget* Window) {
        for (const TOurs& Entry : Ours_)
            if (Entry.Window == Window)
                return Entry.Level;
        return -1;
    };
    // A higher level is nearer the top, so the topmost comes first: levels 1, -1, 3 are ordered 3,
    // 1, -1. The stable sort keeps unlisted windows in the order given, after the listed ones.
    std::stable_sort(Windows.begin(), Windows.end(), [&](QWidget* A, QWidget* B) { return Level(A) > Level(B); });
    return Windows;
}

bool TX11Stacking::CoveredAt(const QWidget* Window, QPoint Point) const
{
    // Point must be in the logical root coordinates that Logical produces. A window not in the
    // snapshot counts as uncovered.
    for (const TOurs& Entry : Ours_)
        if (Entry.Window == Window)
            return std::any_of(Entry.Above.begin(), Entry.Above.end(), [&](const QRect& R) { return R.contains(Point); });
    return false;
}

// The window manager rewrites its list on the root as it restacks, maps or
// unmaps a window; Qt listens to the root's properties already.
bool TX11Stacking::nativeEventFilter(const QByteArray& Type, void* Message, qintptr*)
{
    if (Type != "xcb_generic_event_t")
        return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    if ((Event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
        const auto* Changed = static_cast<const xcb_property_notify_event_t*>(Message);
        xcb_connection_t* C = Connection();
        // Take has fetched the atom before it installs the filter, so this comparison does not
        // wait for the server.
        if (C && Changed->window == RootOf(C) && Changed->atom == StackingAtom(C))
            Stale_ = true;
    }
    // Returning true would keep the event from Qt, which needs it as well.
    return false;
}
