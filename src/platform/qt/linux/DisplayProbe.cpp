/*
 * Asks a display server whether it still answers, on a connection apart from Qt's. Ask sends one
 * small request, and Poll then looks without waiting for the reply: answered, still waiting, or
 * gone. The X probe opens a new socket for each question, while the Wayland probe keeps its
 * connection until it is lost or the probe ends. The two factory functions read the environment
 * and return null where such a connection cannot be made.
 */
#include "DisplayProbe.h"

#include "LinuxStartup.h"

#include <wayland-client.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using TProbe = TStartupDeadline::TProbe;

bool Readable(int Fd)
{
    // The zero timeout makes this a glance, not a wait. A hang-up counts as readable too, so the
    // read that follows is what tells it from data.
    pollfd Socket { Fd, POLLIN, 0 };
    return poll(&Socket, 1, 0) > 0;
}

class TXProbe : public TProbe {
public:
    explicit TXProbe(std::string Path) : Path_(std::move(Path)) { }
    ~TXProbe() override { Close(); }

    bool Ask() override
    {
        // The setup request opens an X connection and is answered once, so another question needs
        // a new socket.
        Close();
        Fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (Fd_ < 0)
            return false;
        sockaddr_un Address {};
        Address.sun_family = AF_UNIX;
        // XSocket builds the path from 16 fixed characters and at most 10 digits, so it fits
        // sun_path, and the zeroed rest ends the string.
        std::memcpy(Address.sun_path, Path_.data(), Path_.size());
        // Little-endian, protocol 11.0, no authorization.
        const unsigned char Setup[12] = { 'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        if (connect(Fd_, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0
            || send(Fd_, Setup, sizeof Setup, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof Setup)) {
            Close();
            return false;
        }
        return true;
    }

    TState Poll() override
    {
        if (Fd_ < 0)
            return psGone;
        if (!Readable(Fd_))
            return psWaiting;
        char Reply[8];
        const ssize_t Got = read(Fd_, Reply, sizeof Reply);
        Close();
        // One byte is enough, whatever the reply says; end of file or a read error means the
        // server is gone.
        return Got > 0 ? psAnswered : psGone;
    }

private:
    void Close()
    {
        if (Fd_ >= 0)
            close(Fd_);
        Fd_ = -1;
    }

    const std::string Path_;
    int Fd_ = -1;
};

void Synced(void* Data, wl_callback*, uint32_t)
{
    *static_cast<bool*>(Data) = true;
}

const wl_callback_listener SyncListener = { Synced };

class TWaylandProbe : public TProbe {
public:
    ~TWaylandProbe() override { Close(); }

    bool Ask() override
    {
        if (!Connection_)
            Connection_ = wl_display_connect(nullptr);
        if (!Connection_)
            return false;
        // With the old callback destroyed, a late answer to the previous sync cannot set Done_ for
        // this one.
        DropCallback();
        Done_ = false;
        Callback_ = wl_display_sync(Connection_);
        wl_callback_add_listener(Callback_, &SyncListener, &Done_);
        if (wl_display_flush(Connection_) < 0 && errno != EAGAIN) {
            Close();
            return false;
        }
        return true;
    }

    TState Poll() override
    {
        if (!Connection_)
            return psGone;
        // Reading can be prepared only while no events are queued, so those are dispatched first.
        // Once prepared, each path must read or cancel.
        while (wl_display_prepare_read(Connection_) != 0)
            if (wl_display_dispatch_pending(Connection_) < 0)
                return Lost();
        if (wl_display_flush(Connection_) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(Connection_);
            return Lost();
        }
        if (!Readable(wl_display_get_fd(Connection_))) {
            wl_display_cancel_read(Connection_);
            // Done_ may have been set by the events dispatched in the loop above, with nothing new
            // on the socket.
            return Done_ ? psAnswered : psWaiting;
        }
        if (wl_display_read_events(Connection_) < 0 || wl_display_dispatch_pending(Connection_) < 0)
            return Lost();
        return Done_ ? psAnswered : psWaiting;
    }

private:
    TState Lost()
    {
        Close();
        return psGone;
    }

    void DropCallback()
    {
        if (Callback_)
            wl_callback_destroy(Callback_);
        Callback_ = nullptr;
    }

    void Close()
    {
        // The callback belongs to the connection, so it goes before the disconnect.
        DropCallback();
        if (Connection_)
            wl_display_disconnect(Connection_);
        Connection_ = nullptr;
    }

    wl_display* Connection_ = nullptr;
    wl_callback* Callback_ = nullptr;
    bool Done_ = false;
};

constexpr std::size_t SocketPathMax = sizeof(sockaddr_un::sun_path);

} // namespace

// ":1", ":1.0" and "unix:1" are the local server; a host name is a network
// one, which the watch leaves to Qt.
std::string TDisplayProbe::XSocket(const char* Display)
{
    if (!Display)
        return {};
    std::string_view Name(Display);
    if (Name.starts_with("unix:"))
        Name.remove_prefix(4);
    if (!Name.starts_with(':'))
        return {};
    Name.remove_prefix(1);
    unsigned Number = 0;
    const auto [Stop, Error] = std::from_chars(Name.data(), Name.data() + Name.size(), Number);
    // ":1.0" stops at the dot and gives X1; ":" and ":1x" give no socket.
    if (Error != std::errc() || Stop == Name.data() || (Stop != Name.data() + Name.size() && *Stop != '.'))
        return {};
    return "/tmp/.X11-unix/X" + std::to_string(Number);
}

std::unique_ptr<TProbe> TDisplayProbe::ForX(const TGetEnv& GetEnv)
{
    std::string Path = XSocket(GetEnv("DISPLAY"));
    if (Path.empty())
        return nullptr;
    return std::make_unique<TXProbe>(std::move(Path));
}

std::unique_ptr<TProbe> TDisplayProbe::ForWayland(const TGetEnv& GetEnv)
{
    // wl_display_connect would take the handed-over socket, which Qt needs.
    if (const char* Socket = GetEnv("WAYLAND_SOCKET"); Socket && *Socket)
        return nullptr;
    const std::string Path = TLinuxStartup::WaylandName(GetEnv);
    if (Path.front() != '/' || Path.size() >= SocketPathMax)
        return nullptr;
    return std::make_unique<TWaylandProbe>();
}
