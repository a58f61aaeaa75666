// Starts a program by exec and watches it from outside, on the X server, as
// any other client could: from exec until the whole of its window has been
// drawn, and then until what was drawn is what stays on screen, pixel for
// pixel. Given --drag, it then drags with the mouse across the window and
// counts what that costs the program and the X server.
//
//   jettora_bench_x11 [--drag X Y] -- PROGRAM [ARGS...]
//
// X Y: where in the window's client area the drag starts; it goes 100 motion
// events of 2 by 1 pixels from there, at the pace of a real mouse.
#include "ChildProcess.h"

#include <xcb/damage.h>
#include <xcb/record.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bench::Now;

// xcb hands out replies allocated with malloc, which the caller has to free.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// A failed request gives a null reply and so an empty pointer, which callers test before use.
template <typename T>
TReply<T> Owned(T* Reply)
{
    return TReply<T>(Reply, &std::free);
}

// Keeps track of which pixels of a window have been drawn. DrawnCount equals the number of cells
// set in Drawn, so that asking for wholeness needs no scan.
struct TWindow {
    int Width = 0;
    int Height = 0;
    bool Mapped = false;
    std::vector<unsigned char> Drawn; // a byte a pixel: drawn since mapped
    long DrawnCount = 0;

    // Forgets all that was drawn, also when the size stays the same; mapping a window relies on
    // that.
    void Resize(int W, int H)
    {
        Width = W;
        Height = H;
        Drawn.assign(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
        DrawnCount = 0;
    }
    // Clips the rectangle to the window and counts each pixel once. In a window of 4 by 2, a 3 by
    // 2 rectangle at (-1, 0) adds the 4 pixels of columns 0 and 1; another at (1, 0) covers
    // columns 1 to 3 but adds only 4, which makes 8, the whole.
    void Mark(int X, int Y, int W, int H)
    {
        for (int Row = std::max(0, Y); Row < std::min(Height, Y + H); ++Row)
            for (int Col = std::max(0, X); Col < std::min(Width, X + W); ++Col) {
                unsigned char& Cell = Drawn[static_cast<size_t>(Row) * static_cast<size_t>(Width) + Col];
                // Adds one only for a cell not yet set, so it has to come before the cell is set.
                DrawnCount += !Cell;
                Cell = 1;
            }
    }
    // A window without any width is not whole, although its count of 0 would match.
    bool Whole() const { return Width > 0 && DrawnCount == static_cast<long>(Width) * Height; }
};

// A copy of the window's contents kept on the server, read once all is done,
// so that taking it costs the program under watch next to nothing.
struct TSnapshot {
    // The time of the last damage the copy takes in, not of the copying.
    double At = 0;
    xcb_pixmap_t Pixmap = 0;
};

// Follows the program's windows through the X server's events. WatchFirstPaint keeps calling
// Drain, which hands each event to Handle and takes a snapshot after new damage; the first window
// drawn whole becomes Window_. SettledAt, State and Image are for afterwards, as they need that
// window.
class TWatch {
public:
    TWatch()
        : Connection_(xcb_connect(nullptr, nullptr))
    {
        // xcb_connect returns a connection object even when it fails, so the failure has to be
        // asked for.
        if (xcb_connection_has_error(Connection_))
            throw std::runtime_error("cannot reach the X server");
        Root_ = xcb_setup_roots_iterator(xcb_get_setup(Connection_)).data->root;
        // The DAMAGE extension wants the client to state its version before other requests are
        // made.
        auto Version = Owned(xcb_damage_query_version_reply(
            Connection_, xcb_damage_query_version(Connection_, 1, 1), nullptr));
        const xcb_query_extension_reply_t* Damage = xcb_get_extension_data(Connection_, &xcb_damage_id);
        if (!Version || !Damage || !Damage->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        // The server gives an extension its event numbers at run time, so this one cannot be a
        // constant.
        DamageEvent_ = Damage->first_event + XCB_DAMAGE_NOTIFY;
        // Asks for creation events of the root's children. This has to be in place before the
        // program starts, or its window could be created unnoticed.
        const uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(Connection_, Root_, XCB_CW_EVENT_MASK, &Mask);
        // 11 is the length of the name. The server handles requests in order, so once this reply
        // is here the event mask above is in force as well.
        auto Atom = Owned(xcb_intern_atom_reply(
            Connection_, xcb_intern_atom(Connection_, 0, 11, "_NET_WM_PID"), nullptr));
        PidAtom_ = Atom ? Atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        xcb_flush(Connection_);
    }
    ~TWatch() { xcb_disconnect(Connection_); }

    xcb_connection_t* Connection() const { return Connection_; }
    xcb_window_t Root() const { return Root_; }
    xcb_window_t Window() const { return Window_; }
    // Throws while no window has been chosen, as there is no entry for id 0.
    const TWindow& State() const { return Windows_.at(Window_); }

    // Watches from Start until the window has been whole and then unchanged
    // for Quiet seconds; false when that does not come by Deadline.
    bool WatchFirstPaint(double Start, double Quiet, double Deadline, Bench::TChildProcess& Child)
    {
        Start_ = Start;
        Pid_ = Child.Pid();
        while (Now() < Deadline && Child.Running()) {
            // Drained before waiting: events that xcb has already read into its own queue would
            // not wake a poll on the socket.
            Drain();
            // LastDamage_ is set only once a window has been drawn whole, so the quiet time cannot
            // begin earlier.
            if (Window_ && LastDamage_ > 0 && Now() - LastDamage_ >= Quiet)
                return true;
            pollfd Fd { xcb_get_file_descriptor(Connection_), POLLIN, 0 };
            // Waits at most 5 ms, so that quiet is noticed although no event comes.
            poll(&Fd, 1, 5);
        }
        return false;
    }

    // The first snapshot from which on the window showed what it shows now.
    double SettledAt()
    {
        // Compares the snapshots with the window's present contents from the newest back, and
        // stops at the first that differs. What looked the same earlier but changed in between
        // therefore does not count. Gives -1 when not even the newest matches.
        const std::vector<unsigned char> Final = Image(Window_);
        double At = -1;
        for (auto It = Snapshots_.rbegin(); It != Snapshots_.rend(); ++It) {
            // A snapshot from when the window was smaller cannot supply the area asked for; its
            // image comes back empty and ends the search.
            if (Image(It->Pixmap) != Final)
                break;
            At = It->At;
        }
        return At < 0 ? -1 : At - Start_;
    }
    double WholeAt() const { return WholeAt_ < 0 ? -1 : WholeAt_ - Start_; }
    double FirstDamageAt() const { return FirstDamage_ < 0 ? -1 : FirstDamage_ - Start_; }
    int Snapshots() const { return static_cast<int>(Snapshots_.size()); }

    // Reads an area of the watched window's present size from the window or a pixmap, all planes
    // included. Empty when the server refuses.
    std::vector<unsigned char> Image(xcb_drawable_t Drawable)
    {
        const TWindow& W = State();
        auto Reply = Owned(xcb_get_image_reply(Connection_,
            xcb_get_image(Connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, Drawable, 0, 0, static_cast<uint16_t>(W.Width),
                static_cast<uint16_t>(W.Height), ~0u),
            nullptr));
        if (!Reply)
            return {};
        const unsigned char* Data = xcb_get_image_data(Reply.get());
        return { Data, Data + xcb_get_image_data_length(Reply.get()) };
    }

    // Events that come during the drag are read and forgotten.
    void Drain()
    {
        bool Damaged = false;
        while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection_)) {
            // Handle stands first so that it runs for every event; the other way round, || would
            // skip it after the first damage.
            Damaged = Handle(Event) || Damaged;
            std::free(Event);
        }
        // One snapshot for a whole batch of events, as one repaint may report many rectangles.
        // After a resize none is taken until the window has been covered again.
        if (Damaged && Window_ && Windows_[Window_].Whole() && Snapshotting_)
            Snapshot();
    }

    void StopSnapshots() { Snapshotting_ = false; }

private:
    // Updates the windows from one event; true only for damage to the watched window, which is
    // what calls for a snapshot.
    bool Handle(xcb_generic_event_t* Event)
    {
        const double At = Now();
        // The top bit marks an event sent by another client with SendEvent; it is not part of the
        // type.
        const uint8_t Type = Event->response_type & 0x7f;
        if (std::getenv("JETTORA_BENCH_TRACE"))
            std::fprintf(stderr, "%.1f event %d\n", (At - Start_) * 1000, Type);
        if (Type == XCB_CREATE_NOTIFY) {
            auto* E = reinterpret_cast<xcb_create_notify_event_t*>(Event);
            // Only direct children of the root are of interest, without the menus and tooltips
            // that bypass the window manager.
            if (E->parent != Root_ || E->override_redirect)
                return false;
            // Watched from its creation, before anything can be drawn in it.
            const uint32_t Mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(Connection_, E->window, XCB_CW_EVENT_MASK, &Mask);
            // At this level each drawn rectangle is reported as it comes. The other levels report
            // only growth of the damaged area, which would hide a repaint of the same pixels until
            // the damage was cleared.
            xcb_damage_create(Connection_, xcb_generate_id(Connection_), E->window,
                XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            Windows_[E->window].Resize(E->width, E->height);
            xcb_flush(Connection_);
        } else if (Type == XCB_MAP_NOTIFY) {
            auto* E = reinterpret_cast<xcb_map_notify_event_t*>(Event);
            // The root's event mask reports the same mapping a second time, with the root as
            // E->event. Only the window's own report is taken.
            if (auto It = Windows_.find(E->window); It != Windows_.end() && E->event == E->window) {
                // The window manager's frames are mapped too.
                if (OwnerPid(E->window) != Pid_) {
                    // With the entry gone, later damage to this window finds nothing and is
                    // ignored.
                    Windows_.erase(It);
                    return false;
                }
                It->second.Mapped = true;
                // Only what is drawn from now on counts, so the coverage starts again at nothing.
                It->second.Resize(It->second.Width, It->second.Height);
            }
        } else if (Type == XCB_CONFIGURE_NOTIFY) {
            auto* E = reinterpret_cast<xcb_configure_notify_event_t*>(Event);
            // A mere move arrives as a configure event too, and must not throw away the coverage.
            if (auto It = Windows_.find(E->window); It != Windows_.end() && E->event == E->window
                && (It->second.Width != E->width || It->second.Height != E->height))
                It->second.Resize(E->width, E->height);
        } else if (Type == XCB_DESTROY_NOTIFY) {
            auto* E = reinterpret_cast<xcb_destroy_notify_event_t*>(Event);
            // The watched window keeps its entry, because State looks it up without a test.
            if (E->window != Window_)
                Windows_.erase(E->window);
        } else if (Type == DamageEvent_) {
            auto* E = reinterpret_cast<xcb_damage_notify_event_t*>(Event);
            auto It = Windows_.find(E->drawable);
            // Before a window is chosen, damage to any mapped window of the program counts;
            // afterwards only damage to the chosen one.
            if (It == Windows_.end() || !It->second.Mapped || (Window_ && E->drawable != Window_))
                return false;
            if (FirstDamage_ < 0)
                FirstDamage_ = At;
            It->second.Mark(E->area.x, E->area.y, E->area.width, E->area.height);
            if (!Window_ && It->second.Whole()) {
                // The first window drawn whole is the one watched.
                Window_ = E->drawable;
                WholeAt_ = At;
            }
            // Also reached by the damage that has just made the window whole, so that very state
            // gets a snapshot.
            if (Window_) {
                LastDamage_ = At;
                return true;
            }
        }
        return false;
    }

    // Gives -1 when the property is missing or is not one 32-bit value. Events that arrive while
    // this waits for its reply stay in xcb's queue for Drain.
    pid_t OwnerPid(xcb_window_t Window)
    {
        auto Reply = Owned(xcb_get_property_reply(Connection_,
            xcb_get_property(Connection_, 0, Window, PidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!Reply || xcb_get_property_value_length(Reply.get()) != 4)
            return -1;
        return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(Reply.get())));
    }

    void Snapshot()
    {
        const TWindow& W = Windows_[Window_];
        // Made once, at the first snapshot, and used for all later ones. The pixmap must have the
        // window's depth, or the server refuses the copy.
        if (!Gc_) {
            auto Geometry = Owned(xcb_get_geometry_reply(Connection_, xcb_get_geometry(Connection_, Window_), nullptr));
            Depth_ = Geometry ? Geometry->depth : 24;
            Gc_ = xcb_generate_id(Connection_);
            xcb_create_gc(Connection_, Gc_, Window_, 0, nullptr);
        }
        TSnapshot S { LastDamage_, xcb_generate_id(Connection_) };
        xcb_create_pixmap(Connection_, Depth_, S.Pixmap, Window_, static_cast<uint16_t>(W.Width),
            static_cast<uint16_t>(W.Height));
        // The copy stays within the server; no pixels travel until Image asks for them.
        xcb_copy_area(Connection_, Window_, S.Pixmap, Gc_, 0, 0, 0, 0, static_cast<uint16_t>(W.Width),
            static_cast<uint16_t>(W.Height));
        // xcb holds requests back in a buffer. Without the flush the copy might be made only after
        // the window had changed again.
        xcb_flush(Connection_);
        Snapshots_.push_back(S);
    }

    xcb_connection_t* Connection_;
    xcb_window_t Root_ = 0;
    uint8_t DamageEvent_ = 0;
    xcb_atom_t PidAtom_ = XCB_ATOM_NONE;
    pid_t Pid_ = -1;
    std::map<xcb_window_t, TWindow> Windows_;
    // 0 until a window has been drawn whole, and not changed after that.
    xcb_window_t Window_ = 0;
    xcb_gcontext_t Gc_ = 0;
    uint8_t Depth_ = 24;
    std::vector<TSnapshot> Snapshots_;
    bool Snapshotting_ = true;
    double Start_ = 0;
    // The times are on the clock of Now, with -1 for what has not happened yet.
    double FirstDamage_ = -1;
    double WholeAt_ = -1;
    double LastDamage_ = -1;
};

// Counts the requests one client sends, through the RECORD extension: the X
// server hands a copy of each to a connection of this program's own, so the
// client's own round trips are not lengthened as through a proxy.
class TRequestCounter {
public:
    // Needs two connections: the one that enables the recording is taken up by the stream of
    // replies until the recording is disabled, which therefore has to come from Control.
    TRequestCounter(xcb_connection_t* Control, xcb_window_t OfClient)
        : Control_(Control)
        , Data_(xcb_connect(nullptr, nullptr))
    {
        auto Version = Owned(xcb_record_query_version_reply(
            Control_, xcb_record_query_version(Control_, 1, 13), nullptr));
        if (!Version)
            throw std::runtime_error("the X server has no RECORD extension");
        Context_ = xcb_generate_id(Control_);
        xcb_record_range_t Range {};
        // Core requests have the opcodes 1 to 127, those of extensions a major opcode from 128 on,
        // here with any minor one.
        Range.core_requests = { 1, 127 };
        Range.ext_requests.major = { 128, 255 };
        Range.ext_requests.minor = { 0, 65535 };
        // RECORD takes any resource id to mean the client that owns it, so the program's window is
        // enough to name the program.
        xcb_record_client_spec_t Client = OfClient;
        xcb_generic_error_t* Error = xcb_request_check(
            Control_, xcb_record_create_context_checked(Control_, Context_, 0, 1, 1, &Client, &Range));
        if (Error) {
            std::free(Error);
            throw std::runtime_error("cannot record the program's requests");
        }
        const xcb_record_enable_context_cookie_t Cookie = xcb_record_enable_context(Data_, Context_);
        xcb_flush(Data_);
        Reader_ = std::thread([this, Cookie] { Read(Cookie); });
        // Waits until the server has confirmed the start, so that no request after the constructor
        // is missed. Read sets Started_ at its end too, so a recording that fails does not leave
        // this waiting.
        while (!Started_)
            std::this_thread::yield();
    }
    ~TRequestCounter()
    {
        // Disabling makes the server send the end of data, which ends the reader's loop. Only
        // after the join may Data_ be closed, as the thread reads from it until then.
        xcb_record_disable_context(Control_, Context_);
        xcb_flush(Control_);
        Reader_.join();
        xcb_record_free_context(Control_, Context_);
        xcb_flush(Control_);
        xcb_disconnect(Data_);
    }

    long Requests() const { return Requests_; }
    void Reset() { Requests_ = 0; }

private:
    void Read(xcb_record_enable_context_cookie_t Cookie)
    {
        // One request brings a whole series of replies, so the same cookie is waited on again and
        // again; a null reply means that no more will come.
        while (auto Reply = Owned(xcb_record_enable_context_reply(Data_, Cookie, nullptr))) {
            if (Reply->category == 4) // start of data
                Started_ = true;
            if (Reply->category == 5) // end of data
                break;
            if (Reply->category != 1) // from the client
                continue;
            const uint8_t* Data = xcb_record_enable_context_data(Reply.get());
            const int Length = xcb_record_enable_context_data_length(Reply.get());
            // One reply may hold several requests, each its length in
            // four-byte units after its two opcode bytes.
            for (int At = 0; At + 4 <= Length;) {
                // The length is read low byte first. With 20 bytes of data whose first request
                // gives 3 units, that one ends at byte 12, and a second of 2 units fills the rest:
                // two requests.
                uint32_t Units = static_cast<uint32_t>(Data[At + 2]) | static_cast<uint32_t>(Data[At + 3]) << 8;
                // A big request has 0 in the short field and its true length in the four bytes
                // after it.
                if (Units == 0 && At + 8 <= Length) // a big request
                    std::memcpy(&Units, Data + At + 4, 4);
                ++Requests_;
                // At least one unit, so that a length of 0 cannot hold the loop in place.
                At += static_cast<int>(std::max<uint32_t>(Units, 1) * 4);
            }
        }
        Started_ = true;
    }

    xcb_connection_t* Control_;
    xcb_connection_t* Data_;
    xcb_record_context_t Context_ = 0;
    std::thread Reader_;
    // Atomic, as the reader thread writes these two while the constructor and the callers read
    // them.
    std::atomic<bool> Started_ { false };
    std::atomic<long> Requests_ { 0 };
};

// The X server's process, as the script that started it tells.
pid_t XServerPid()
{
    // Without the variable the result is -1, and the server's CPU time is then not measured.
    const char* Pid = std::getenv("JETTORA_BENCH_XSERVER_PID");
    return Pid ? static_cast<pid_t>(std::atol(Pid)) : -1;
}

// Totals from the press to the end of the wait after the release, which main turns into shares and
// rates by dividing by Seconds. ServerCpu is -1 when the server's process is not known.
struct TDragCost {
    double Seconds = 0;
    double Cpu = 0;
    long Sleeps = 0;
    double ServerCpu = 0;
    long Requests = 0;
    int Motions = 0;
};

// X and Y are positions on the root window; the detail of 0 makes them absolute. The flush sends
// the event at once rather than with some later request.
void FakeMotion(xcb_connection_t* C, xcb_window_t Root, int X, int Y)
{
    xcb_test_fake_input(C, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root, static_cast<int16_t>(X),
        static_cast<int16_t>(Y), 0);
    xcb_flush(C);
}

// Type is a press or a release of button 1. It happens wherever the pointer is, since the position
// is ignored for buttons.
void FakeButton(xcb_connection_t* C, xcb_window_t Root, uint8_t Type)
{
    xcb_test_fake_input(C, Type, 1, XCB_CURRENT_TIME, Root, 0, 0, 0);
    xcb_flush(C);
}

// A press at X Y of the client area, 100 motion events of (2, 1) at about
// 94 a second, as a mouse sends them, and the release.
TDragCost Drag(TWatch& Watch, Bench::TChildProcess& Child, int X, int Y)
{
    constexpr int Motions = 100;
    constexpr double Interval = 1.0 / 94;
    xcb_connection_t* C = Watch.Connection();
    // The faked events need root positions. With the window at (100, 50) and X Y of 20 30 the drag
    // starts at (120, 80), and its hundredth motion ends at (320, 180).
    auto Origin = Owned(xcb_translate_coordinates_reply(
        C, xcb_translate_coordinates(C, Watch.Window(), Watch.Root(), 0, 0), nullptr));
    if (!Origin)
        throw std::runtime_error("the window went away");
    const int Left = Origin->dst_x + X, Top = Origin->dst_y + Y;
    // The pointer is brought there ahead of the measurement, with time for the program to respond
    // to its arrival.
    FakeMotion(C, Watch.Root(), Left, Top);
    Bench::SleepUntil(Now() + 0.3);
    Watch.Drain();

    const pid_t Server = XServerPid();
    // Set up before the first readings below, so that its own cost is in none of the differences.
    TRequestCounter Counter(C, Watch.Window());
    Bench::SleepUntil(Now() + 0.1);
    // Drops what was counted while the recording settled.
    Counter.Reset();
    TDragCost Cost;
    const double Cpu = Child.CpuSeconds(), ServerCpu = Server > 0 ? Bench::ProcessCpuSeconds(Server) : 0;
    const long Sleeps = Child.Sleeps();
    const double Start = Now();
    FakeButton(C, Watch.Root(), XCB_BUTTON_PRESS);
    for (int I = 1; I <= Motions; ++I) {
        // Each time is reckoned from Start and not from the step before, so that one late step
        // does not delay all the others.
        Bench::SleepUntil(Start + I * Interval);
        FakeMotion(C, Watch.Root(), Left + 2 * I, Top + I);
        // Takes the damage events off the connection as they come, so that they do not pile up
        // during the drag.
        Watch.Drain();
    }
    Bench::SleepUntil(Start + (Motions + 1) * Interval);
    FakeButton(C, Watch.Root(), XCB_BUTTON_RELEASE);
    // The drop and its repaint.
    for (double Until = Now() + 0.3; Now() < Until;) {
        Watch.Drain();
        Bench::SleepUntil(Now() + 0.01);
    }
    // Includes the 0.3 s after the release: 101 intervals of 1/94 s and the wait make about 1.37
    // s.
    Cost.Seconds = Now() - Start;
    Cost.Cpu = Child.CpuSeconds() - Cpu;
    Cost.Sleeps = Child.Sleeps() - Sleeps;
    Cost.ServerCpu = Server > 0 ? Bench::ProcessCpuSeconds(Server) - ServerCpu : -1;
    Cost.Requests = Counter.Requests();
    Cost.Motions = Motions;
    return Cost;
}

} // namespace

int main(int argc, char** argv)
{
    int DragX = -1, DragY = -1;
    int I = 1;
    // Options end at "--", and --drag counts only with two values after it. DragX stays -1 without
    // it, which main later takes as no drag.
    for (; I < argc && std::strcmp(argv[I], "--") != 0; ++I)
        if (std::strcmp(argv[I], "--drag") == 0 && I + 2 < argc) {
            DragX = std::atoi(argv[++I]);
            DragY = std::atoi(argv[++I]);
        }
    if (I + 1 >= argc) {
        std::fprintf(stderr, "usage: %s [--drag X Y] -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    try {
        // Connected and listening before the program starts, so that the creation of its window is
        // seen.
        TWatch Watch;
        const double Start = Now();
        Bench::TChildProcess Child(std::vector<std::string>(argv + I + 1, argv + argc));
        if (!Watch.WatchFirstPaint(Start, 0.5, Start + 20, Child))
            throw std::runtime_error(std::string(argv[I + 1]) + " drew no settled window within 20 s");
        const double Settled = Watch.SettledAt();
        if (Settled < 0)
            throw std::runtime_error("no snapshot showed what the window settled on");
        std::vector<std::pair<std::string, double>> Figures { { "paint_ms", Settled * 1000 },
            { "whole_ms", Watch.WholeAt() * 1000 }, { "first_damage_ms", Watch.FirstDamageAt() * 1000 },
            { "snapshots", Watch.Snapshots() }, { "hwm_kb", static_cast<double>(Child.PeakResidentKb()) } };
        if (DragX >= 0) {
            // Copying the window after each repaint would add to the server's CPU time, which the
            // drag is to measure.
            Watch.StopSnapshots();
            const std::vector<unsigned char> Before = Watch.Image(Watch.Window());
            const TDragCost Cost = Drag(Watch, Child, DragX, DragY);
            // Compared with the image from before the drag, to tell whether the drag changed
            // anything in the window.
            const std::vector<unsigned char> After = Watch.Image(Watch.Window());
            Figures.insert(Figures.end(),
                { { "drag_s", Cost.Seconds }, { "drag_cpu_share", Cost.Cpu / Cost.Seconds },
                    { "drag_wakeups_per_s", static_cast<double>(Cost.Sleeps) / Cost.Seconds },
                    { "drag_server_cpu_share", Cost.ServerCpu / Cost.Seconds },
                    { "drag_requests", static_cast<double>(Cost.Requests) }, { "drag_motions", Cost.Motions },
                    { "drag_changed", Before != After ? 1.0 : 0.0 } });
        }
        Child.Stop();
        Bench::PrintFigures(Figures);
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "jettora_bench_x11: %s\n", Error.what());
        return 1;
    }
    return 0;
}
