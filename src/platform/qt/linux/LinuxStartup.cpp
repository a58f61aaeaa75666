#include "LinuxStartup.h"

#include "../../StartupChecks.h"
#include "../../StartupDeadline.h"
#include "../../StartupFailure.h"

#include <QGuiApplication>
#include <QThreadPool>
#include <QtGlobal>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

bool DrawsFrames = false;

bool Contains(const char* Text, std::string_view Part)
{
    return Text && std::string_view(Text).find(Part) != std::string_view::npos;
}

bool Set(const char* Value)
{
    return Value && *Value;
}

// libwayland writes its complaints straight to stderr, ahead of the line
// that says what failed; through Qt's log they are held with Qt's own.
void ToQtLog(const char* Format, va_list Arguments)
{
    char Text[512];
    std::vsnprintf(Text, sizeof Text, Format, Arguments);
    std::string_view Line(Text);
    while (!Line.empty() && Line.back() == '\n')
        Line.remove_suffix(1);
    qWarning("libwayland: %.*s", static_cast<int>(Line.size()), Line.data());
}

void Global(void* Data, wl_registry*, uint32_t, const char* Interface, uint32_t)
{
    // Qt asks a compositor that offers this for frames drawn by the
    // compositor, and then draws none of its own.
    if (std::strcmp(Interface, "zxdg_decoration_manager_v1") == 0)
        *static_cast<bool*>(Data) = true;
}

void GlobalRemove(void*, wl_registry*, uint32_t) { }

const wl_registry_listener RegistryListener = { Global, GlobalRemove };

void Answered(void* Data, wl_callback*, uint32_t)
{
    *static_cast<bool*>(Data) = true;
}

const wl_callback_listener SyncListener = { Answered };

[[noreturn]] void CannotOpen(const std::string& Name, const std::string& Why)
{
    TStartupFailure::Fail(TStartupFailure::NoSessionLine("cannot open the Wayland display " + Name + ": " + Why));
}

std::string HungUp(int Error)
{
    if (Error == EPIPE || Error == ECONNRESET || Error == 0)
        return "the compositor hung up at once";
    return std::strerror(Error);
}

// One round trip to the compositor, which lists what it offers on the way;
// libwayland's own round trip would wait for ever for a compositor that
// never answers.
void AskCompositor(wl_display* Connection, TStartupDeadline& Deadline, const std::string& Name)
{
    wl_registry* Registry = wl_display_get_registry(Connection);
    wl_registry_add_listener(Registry, &RegistryListener, &DrawsFrames);
    bool Done = false;
    wl_callback* Sync = wl_display_sync(Connection);
    wl_callback_add_listener(Sync, &SyncListener, &Done);
    int Error = 0;
    while (!Done && !Error) {
        if (wl_display_prepare_read(Connection) != 0) {
            if (wl_display_dispatch_pending(Connection) < 0)
                Error = wl_display_get_error(Connection);
            continue;
        }
        if (wl_display_flush(Connection) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(Connection);
            Error = errno;
            break;
        }
        pollfd Socket { wl_display_get_fd(Connection), POLLIN, 0 };
        const int Ready = poll(&Socket, 1, static_cast<int>(Deadline.Left().count()));
        if (Ready <= 0) {
            wl_display_cancel_read(Connection);
            if (Ready == 0)
                TStartupFailure::Fail(Deadline.ExpiredLine());
            continue; // interrupted
        }
        if (wl_display_read_events(Connection) < 0 || wl_display_dispatch_pending(Connection) < 0)
            Error = wl_display_get_error(Connection);
    }
    if (Error) {
        DrawsFrames = false;
        CannotOpen(Name, HungUp(Error));
    }
    wl_callback_destroy(Sync);
    wl_registry_destroy(Registry);
}

// A socket handed over by the parent can be taken only once, by Qt: it is
// looked at, not used.
void CheckHandedOver(const char* Value, const std::string& Name)
{
    int Fd = -1;
    const char* End = Value + std::strlen(Value);
    if (std::from_chars(Value, End, Fd).ptr != End || Fd < 0)
        return; // libwayland takes none; Qt says so, or goes on to X11
    struct stat Status {};
    if (fstat(Fd, &Status) != 0)
        return;
    if (!S_ISSOCK(Status.st_mode))
        CannotOpen(Name, "descriptor " + std::to_string(Fd) + " is no socket");
    char Byte = 0;
    if (recv(Fd, &Byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
        CannotOpen(Name, "the compositor hung up at once");
}

} // namespace

bool TLinuxStartup::TriesWayland(const TGetEnv& GetEnv)
{
    const char* Platform = GetEnv("QT_QPA_PLATFORM");
    if (Set(Platform))
        return std::string_view(Platform).rfind("wayland", 0) == 0;
    return Set(GetEnv("WAYLAND_DISPLAY")) || Contains(GetEnv("XDG_SESSION_TYPE"), "wayland");
}

// libwayland takes a handed-over socket first, then a full path, then the
// name in the runtime directory.
std::string TLinuxStartup::WaylandName(const TGetEnv& GetEnv)
{
    if (const char* Socket = GetEnv("WAYLAND_SOCKET"); Set(Socket))
        return std::string("handed over in WAYLAND_SOCKET=") + Socket;
    const char* Named = GetEnv("WAYLAND_DISPLAY");
    const std::string Name = Set(Named) ? Named : "wayland-0";
    if (Name.front() == '/')
        return Name;
    const char* Runtime = GetEnv("XDG_RUNTIME_DIR");
    if (!Set(Runtime))
        return Name + " (XDG_RUNTIME_DIR is not set)";
    if (Runtime[0] != '/')
        return Name + " (XDG_RUNTIME_DIR is no full path)";
    return std::string(Runtime) + "/" + Name;
}

std::string TLinuxStartup::WaitingOn(const TGetEnv& GetEnv, bool Wayland)
{
    if (Wayland) {
        const std::string Name = WaylandName(GetEnv);
        return "the Wayland compositor " + std::string(Name.front() == '/' ? "at " : "") + Name;
    }
    const char* Named = GetEnv("DISPLAY");
    return Set(Named) ? std::string("the X server at ") + Named : std::string();
}

void TLinuxStartup::CheckCompositor(TStartupDeadline& Deadline)
{
    wl_log_set_handler_client(ToQtLog);
    const TGetEnv GetEnv = std::getenv;
    const bool Wayland = TriesWayland(GetEnv);
    Deadline.SetWaitingOn(WaitingOn(GetEnv, Wayland));
    if (!Wayland)
        return;
    const std::string Name = WaylandName(GetEnv);
    if (const char* Socket = GetEnv("WAYLAND_SOCKET"); Set(Socket)) {
        CheckHandedOver(Socket, Name);
        return;
    }
    // Without a runtime directory libwayland finds no socket by name, and
    // Qt says what it tried.
    if (Name.front() != '/')
        return;
    // A path too long for a socket cannot be reached: Qt says so once, and
    // goes on to X11.
    if (Name.size() >= sizeof(sockaddr_un::sun_path))
        return;
    wl_display* Connection = wl_display_connect(nullptr);
    if (!Connection)
        return;
    AskCompositor(Connection, Deadline, Name);
    wl_display_disconnect(Connection);
}

bool TLinuxStartup::CompositorDrawsFrames()
{
    return DrawsFrames;
}

// Qt paints a large stretched picture in parts, on threads of its global
// pool, as many as the machine has cores; each thread takes a descriptor for
// its event loop's wake-up, and one that finds none left aborts the process
// inside GLib. A bare window paints no picture and never starts them.
int TLinuxStartup::ThreadsFor(int Free, int Ideal)
{
    // Left for what the program opens later: the accessibility bus, the
    // pipes to start the web browser, a font file being read, and the
    // start-up deadline's own connection to the display.
    constexpr int Reserve = 7;
    return std::clamp(Free - Reserve, 1, std::max(Ideal, 1));
}

// A new descriptor takes the lowest number free under the limit; one
// inherited above it takes none of those. -1 where the limit is none to
// speak of.
int TLinuxStartup::FreeDescriptors()
{
    rlimit Limit {};
    if (getrlimit(RLIMIT_NOFILE, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY || Limit.rlim_cur > 65536)
        return -1;
    const int Below = static_cast<int>(Limit.rlim_cur);
    int Taken = 0;
    DIR* Fds = opendir("/proc/self/fd");
    if (!Fds)
        return -1;
    const int Own = dirfd(Fds);
    while (const dirent* Entry = readdir(Fds)) {
        int Fd = -1;
        const char* End = Entry->d_name + std::strlen(Entry->d_name);
        if (std::from_chars(Entry->d_name, End, Fd).ptr == End && Fd != Own && Fd < Below)
            ++Taken;
    }
    closedir(Fds);
    return Below - Taken;
}

void TLinuxStartup::RequireDescriptors()
{
    if (const std::string Line = TStartupChecks::DescriptorFault(FreeDescriptors(), TriesWayland(std::getenv));
        !Line.empty())
        TStartupFailure::Fail(Line);
}

void TLinuxStartup::FitThreadsToDescriptors()
{
    const int Free = FreeDescriptors();
    if (Free < 0)
        return;
    QThreadPool* Pool = QThreadPool::globalInstance();
    const int Fit = ThreadsFor(Free, Pool->maxThreadCount());
    if (Fit < Pool->maxThreadCount())
        Pool->setMaxThreadCount(Fit);
}
