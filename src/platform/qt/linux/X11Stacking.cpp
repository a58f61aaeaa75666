#include "X11Stacking.h"

#include <QGuiApplication>
#include <QtMath>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

struct TFree {
    void operator()(void* Reply) const { std::free(Reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

xcb_connection_t* Connection()
{
    auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return X11 ? X11->connection() : nullptr;
}

// The child of the root that holds Window: its frame, where a window
// manager made one.
xcb_window_t FrameOf(xcb_connection_t* C, xcb_window_t Window)
{
    for (;;) {
        TReply<xcb_query_tree_reply_t> Tree(xcb_query_tree_reply(C, xcb_query_tree(C, Window), nullptr));
        if (!Tree)
            return XCB_WINDOW_NONE;
        if (Tree->parent == Tree->root || Tree->parent == XCB_WINDOW_NONE)
            return Window;
        Window = Tree->parent;
    }
}

} // namespace

void TX11Stacking::Take(const std::vector<QWidget*>& Windows)
{
    Ours_.clear();
    xcb_connection_t* C = Connection();
    if (!C || Windows.empty())
        return;
    std::vector<xcb_window_t> Frames;
    for (const QWidget* Window : Windows)
        Frames.push_back(FrameOf(C, static_cast<xcb_window_t>(Window->internalWinId())));
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
    TReply<xcb_query_tree_reply_t> Tree(xcb_query_tree_reply(C, xcb_query_tree(C, Root), nullptr));
    if (!Tree)
        return;
    const xcb_window_t* Children = xcb_query_tree_children(Tree.get());
    const int Count = xcb_query_tree_children_length(Tree.get());
    auto LevelOf = [&](xcb_window_t Frame) {
        return static_cast<int>(std::find(Children, Children + Count, Frame) - Children);
    };
    int Lowest = Count;
    for (xcb_window_t Frame : Frames)
        Lowest = std::min(Lowest, LevelOf(Frame));
    // Above the lowest of ours: the windows of others that are mapped, and
    // where they are, asked all at once.
    struct TOther {
        int Level;
        xcb_get_window_attributes_cookie_t Attributes;
        xcb_get_geometry_cookie_t Geometry;
        QRect Place;
    };
    std::vector<TOther> Others;
    for (int Level = Lowest + 1; Level < Count; ++Level)
        if (std::find(Frames.begin(), Frames.end(), Children[Level]) == Frames.end())
            Others.push_back({ Level, xcb_get_window_attributes(C, Children[Level]), {}, {} });
    std::vector<TOther*> Mapped;
    for (TOther& Other : Others) {
        TReply<xcb_get_window_attributes_reply_t> Attributes(
            xcb_get_window_attributes_reply(C, Other.Attributes, nullptr));
        if (Attributes && Attributes->map_state == XCB_MAP_STATE_VIEWABLE && Attributes->_class != XCB_WINDOW_CLASS_INPUT_ONLY) {
            Other.Geometry = xcb_get_geometry(C, Children[Other.Level]);
            Mapped.push_back(&Other);
        }
    }
    const qreal Scale = Windows.front()->devicePixelRatioF();
    std::vector<TOther> Covering;
    for (TOther* Other : Mapped) {
        TReply<xcb_get_geometry_reply_t> Geometry(xcb_get_geometry_reply(C, Other->Geometry, nullptr));
        if (!Geometry)
            continue;
        const int Border = Geometry->border_width;
        const QRect Native(Geometry->x, Geometry->y, Geometry->width + 2 * Border, Geometry->height + 2 * Border);
        Other->Place = QRect(QPoint(qFloor(Native.left() / Scale), qFloor(Native.top() / Scale)),
            QPoint(qCeil((Native.right() + 1) / Scale) - 1, qCeil((Native.bottom() + 1) / Scale) - 1));
        Covering.push_back(*Other);
    }
    for (size_t I = 0; I < Windows.size(); ++I) {
        TOurs Entry { Windows[I], LevelOf(Frames[I]), {} };
        for (const TOther& Other : Covering)
            if (Other.Level > Entry.Level)
                Entry.Above.push_back(Other.Place);
        Ours_.push_back(std::move(Entry));
    }
}

void TX11Stacking::Clear()
{
    Ours_.clear();
}

std::vector<QWidget*> TX11Stacking::InOrder(std::vector<QWidget*> Windows) const
{
    auto Level = [this](const QWidget* Window) {
        for (const TOurs& Entry : Ours_)
            if (Entry.Window == Window)
                return Entry.Level;
        return -1;
    };
    std::stable_sort(Windows.begin(), Windows.end(), [&](QWidget* A, QWidget* B) { return Level(A) > Level(B); });
    return Windows;
}

bool TX11Stacking::CoveredAt(const QWidget* Window, QPoint Point) const
{
    for (const TOurs& Entry : Ours_)
        if (Entry.Window == Window)
            return std::any_of(Entry.Above.begin(), Entry.Above.end(), [&](const QRect& R) { return R.contains(Point); });
    return false;
}
