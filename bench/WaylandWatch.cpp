// Starts a program by exec on Wayland and watches it from outside, as a
// proxy between it and the compositor: every message passes through
// unchanged, and the watcher reads the program's requests on the way. Each
// commit of a buffer to the window's surface is timed and its pixels read
// from the shared memory they lie in; the first complete paint is the first
// commit from which on the window showed what it settles on, pixel for
// pixel. It also counts the window's buffers still held at the end.
//
//   jettora_bench_wayland -- PROGRAM [ARGS...]
#include "ChildProcess.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bench::Now;

// What an object id in the program's requests stands for, as far as the proxy follows it. Requests
// on an Other object are passed on but not read.
enum class TKind { Display, Registry, Compositor, Shm, Pool, Buffer, Surface, WmBase, Other };

// Shared memory the program offers for its buffers, mapped here read-only. It owns both the
// descriptor and the mapping, and is held by shared_ptr because the pool's buffers may outlive the
// pool object itself.
struct TPool {
    int Fd = -1;
    size_t Size = 0;
    void* Map = MAP_FAILED;

    void Remap(size_t NewSize)
    {
        // The old mapping has to go by its old size, so this comes before Size is overwritten. If
        // mmap fails, Map is MAP_FAILED, which is tested before any pixel is read.
        if (Map != MAP_FAILED)
            munmap(Map, Size);
        Size = NewSize;
        Map = mmap(nullptr, Size, PROT_READ, MAP_SHARED, Fd, 0);
    }
    ~TPool()
    {
        if (Map != MAP_FAILED)
            munmap(Map, Size);
        if (Fd >= 0)
            close(Fd);
    }
};

// A view into a pool: Offset and Stride are in bytes, Width and Height in pixels. Holding the pool
// keeps the memory mapped after the program has destroyed the pool.
struct TBuffer {
    std::shared_ptr<TPool> Pool;
    int32_t Offset = 0, Width = 0, Height = 0, Stride = 0;
};

// Pending is the buffer id last attached. Attached is set by an attach and cleared by the next
// commit, so a commit that brings no new buffer is not recorded.
struct TSurface {
    bool Window = false; // given a window's role
    uint32_t Pending = 0;
    bool Attached = false;
};

// One buffer put on a window's surface. At is when the request reached the proxy; Hash stays 0
// when the pixels could not be read.
struct TCommit {
    double At = 0;
    int Width = 0, Height = 0;
    uint64_t Hash = 0;
};

// Folds the bytes in eight at a time, each step an xor and a multiplication, and takes what is
// left over singly: 20 bytes are two words and four single bytes. Only equality between two
// results means anything, so the byte order of a word does not matter.
uint64_t Hash(const unsigned char* Data, size_t Size)
{
    uint64_t H = 1469598103934665603ull;
    size_t I = 0;
    for (; I + 8 <= Size; I += 8) {
        uint64_t Word;
        // Copied rather than read through a cast pointer, since a buffer's offset need not be
        // aligned to eight bytes.
        std::memcpy(&Word, Data + I, 8);
        H = (H ^ Word) * 1099511628211ull;
    }
    for (; I < Size; ++I)
        H = (H ^ Data[I]) * 1099511628211ull;
    return H;
}

// One client connection: what the program asked for so far.
class TConnection {
public:
    // Takes over both sockets. Id 1 is the display on every Wayland connection, the one object
    // that exists without being asked for; the other ids are learned from the requests that create
    // them.
    TConnection(int Client, int Server)
        : Client_(Client)
        , Server_(Server)
    {
        Objects_[1] = TKind::Display;
    }
    ~TConnection()
    {
        close(Client_);
        close(Server_);
        // Only descriptors that no pool has taken are left here; a pool closes its own.
        for (int Fd : Fds_)
            close(Fd);
    }

    int Client() const { return Client_; }
    int Server() const { return Server_; }

    // Passes on what one side sent; false once either side is gone.
    bool Forward(bool FromClient, std::vector<TCommit>& Commits)
    {
        const int From = FromClient ? Client_ : Server_, To = FromClient ? Server_ : Client_;
        unsigned char Data[65536];
        // Room for 28 descriptors in one message, aligned as the header at its front needs.
        alignas(cmsghdr) char Control[CMSG_SPACE(sizeof(int) * 28)];
        iovec In { Data, sizeof Data };
        msghdr Message {};
        Message.msg_iov = &In;
        Message.msg_iovlen = 1;
        Message.msg_control = Control;
        Message.msg_controllen = sizeof Control;
        // The descriptors received are marked close-on-exec, so that no program started from here
        // inherits them.
        const ssize_t N = recvmsg(From, &Message, MSG_CMSG_CLOEXEC);
        // Zero means the sender has closed its end, a negative value an error; both end the
        // connection.
        if (N <= 0)
            return false;
        // Taken before passing on, so the time spent in sending and hashing is not counted. Every
        // request completed by this read gets the same time.
        const double At = Now();
        std::vector<int> Fds;
        for (cmsghdr* C = CMSG_FIRSTHDR(&Message); C; C = CMSG_NXTHDR(&Message, C))
            if (C->cmsg_level == SOL_SOCKET && C->cmsg_type == SCM_RIGHTS)
                for (size_t I = 0; I < (C->cmsg_len - CMSG_LEN(0)) / sizeof(int); ++I) {
                    int Fd;
                    std::memcpy(&Fd, CMSG_DATA(C) + I * sizeof(int), sizeof Fd);
                    Fds.push_back(Fd);
                }
        iovec Out { Data, static_cast<size_t>(N) };
        msghdr Send {};
        Send.msg_iov = &Out;
        Send.msg_iovlen = 1;
        alignas(cmsghdr) char SendControl[CMSG_SPACE(sizeof(int) * 28)];
        if (!Fds.empty()) {
            Send.msg_control = SendControl;
            // Fits, because the descriptors came out of a control buffer of the same size.
            Send.msg_controllen = CMSG_SPACE(sizeof(int) * Fds.size());
            cmsghdr* C = CMSG_FIRSTHDR(&Send);
            C->cmsg_level = SOL_SOCKET;
            C->cmsg_type = SCM_RIGHTS;
            C->cmsg_len = CMSG_LEN(sizeof(int) * Fds.size());
            std::memcpy(CMSG_DATA(C), Fds.data(), sizeof(int) * Fds.size());
        }
        // A stream socket may take only part of what it is given, so the rest is sent in further
        // rounds.
        for (size_t Sent = 0; Sent < static_cast<size_t>(N);) {
            Out.iov_base = Data + Sent;
            Out.iov_len = static_cast<size_t>(N) - Sent;
            // Without MSG_NOSIGNAL, writing to a side that has hung up would end this process with
            // SIGPIPE instead of returning an error.
            const ssize_t K = sendmsg(To, &Send, MSG_NOSIGNAL);
            if (K <= 0)
                return false;
            Sent += static_cast<size_t>(K);
            // The descriptors went with the first part; left in place they would be sent again
            // with the next.
            Send.msg_control = nullptr;
            Send.msg_controllen = 0;
        }
        // Read after passing on: the program may not touch a buffer it
        // committed until the compositor, through this proxy, releases it.
        if (FromClient) {
            // Descriptors arrive beside the bytes, not in them, so they queue up in order until a
            // request for a pool takes the front one.
            Fds_.insert(Fds_.end(), Fds.begin(), Fds.end());
            Pending_.insert(Pending_.end(), Data, Data + N);
            ReadRequests(At, Commits);
        } else {
            // The compositor's events are not read, and sendmsg has given the program its own
            // copies.
            for (int Fd : Fds)
                close(Fd);
        }
        return true;
    }

    // Buffers of the window's size still alive.
    int BuffersOf(int Width, int Height) const
    {
        // The comparison counts as 0 or 1. Buffers_ loses an entry only when the program destroys
        // that buffer, so released but undestroyed ones count too.
        int Count = 0;
        for (const auto& [Id, B] : Buffers_)
            Count += B.Width == Width && B.Height == Height;
        return Count;
    }

private:
    // The argument words follow the eight-byte header, so index 0 lies at byte 8. The caller must
    // know that the message is long enough.
    uint32_t Arg(const unsigned char* Message, int Index) const
    {
        uint32_t V;
        std::memcpy(&V, Message + 8 + 4 * Index, 4);
        return V;
    }

    // Splits the collected bytes into whole requests. A read may end in the middle of one; its
    // beginning then stays in Pending_ until the rest arrives.
    void ReadRequests(double At, std::vector<TCommit>& Commits)
    {
        size_t Done = 0;
        while (Pending_.size() - Done >= 8) {
            const unsigned char* M = Pending_.data() + Done;
            uint32_t Id, Word;
            std::memcpy(&Id, M, 4);
            std::memcpy(&Word, M + 4, 4);
            // The second header word holds the size, header included, in its upper half and the
            // opcode in its lower: 0x000c0001 is a request of 12 bytes with opcode 1.
            const size_t Size = Word >> 16;
            const unsigned Opcode = Word & 0xffff;
            // A size below 8 does not even cover the header, and a size of 0 would keep the loop
            // on the same spot.
            if (Size < 8 || Pending_.size() - Done < Size)
                break;
            Request(Id, Opcode, M, Size, At, Commits);
            Done += Size;
        }
        // Erased only after the loop, since M points into Pending_ while a request is being read.
        Pending_.erase(Pending_.begin(), Pending_.begin() + static_cast<std::ptrdiff_t>(Done));
    }

    TKind KindOf(uint32_t Id) const
    {
        // Looked up with find: operator[] would enter an unknown id with the enum's zero value,
        // which is Display.
        auto It = Objects_.find(Id);
        return It == Objects_.end() ? TKind::Other : It->second;
    }

    // Follows the requests that create, change or destroy the objects of interest. An opcode is
    // the request's position in its interface, so its meaning depends on the kind of the object it
    // is sent to.
    void Request(uint32_t Id, unsigned Opcode, const unsigned char* M, size_t Size, double At,
        std::vector<TCommit>& Commits)
    {
        switch (KindOf(Id)) {
        case TKind::Display:
            // get_registry; its argument is the id the program chose for the registry.
            if (Opcode == 1)
                Objects_[Arg(M, 0)] = TKind::Registry;
            break;
        case TKind::Registry:
            if (Opcode == 0 && Size >= 16) {
                // bind: name, then the interface as a string, version, id.
                const uint32_t Length = Arg(M, 1);
                // The length on the wire counts the terminating null, which is left out of the
                // string here.
                const std::string Interface(reinterpret_cast<const char*>(M + 16), Length ? Length - 1 : 0);
                // Strings are padded to four bytes. For wl_shm the length is 7, padded to 8, so
                // After is 24: the version lies there and the new id at 28.
                const size_t After = 16 + ((Length + 3) & ~3u);
                uint32_t NewId;
                std::memcpy(&NewId, M + After + 4, 4);
                Objects_[NewId] = Interface == "wl_compositor" ? TKind::Compositor
                    : Interface == "wl_shm"                    ? TKind::Shm
                    : Interface == "xdg_wm_base"               ? TKind::WmBase
                                                               : TKind::Other;
            }
            break;
        case TKind::Compositor:
            if (Opcode == 0) {
                Objects_[Arg(M, 0)] = TKind::Surface;
                // Starts afresh, so that an id used before does not bring along its old role or
                // buffer.
                Surfaces_[Arg(M, 0)] = {};
            }
            break;
        case TKind::WmBase:
            // Argument 0 is the id of the new xdg_surface, argument 1 the wl_surface it is made
            // for. Commits come on the latter, so that is the one marked; a cursor's surface never
            // gets here.
            if (Opcode == 2) // get_xdg_surface
                Surfaces_[Arg(M, 1)].Window = true;
            break;
        case TKind::Shm:
            // create_pool. The descriptor is not among the argument words, so the size is argument
            // 1, right after the new id.
            if (Opcode == 0 && !Fds_.empty()) {
                auto Pool = std::make_shared<TPool>();
                Pool->Fd = Fds_.front();
                Fds_.pop_front();
                Pool->Remap(Arg(M, 1));
                Objects_[Arg(M, 0)] = TKind::Pool;
                Pools_[Arg(M, 0)] = Pool;
            }
            break;
        case TKind::Pool:
            // create_buffer: the new id, then offset, width, height and stride. The pixel format
            // that follows is not read, as only equality of the pixels counts.
            if (Opcode == 0 && Pools_.count(Id)) {
                Objects_[Arg(M, 0)] = TKind::Buffer;
                Buffers_[Arg(M, 0)] = { Pools_[Id], static_cast<int32_t>(Arg(M, 1)), static_cast<int32_t>(Arg(M, 2)),
                    static_cast<int32_t>(Arg(M, 3)), static_cast<int32_t>(Arg(M, 4)) };
            } else if (Opcode == 1) {
                Pools_.erase(Id); // its buffers keep the memory
            } else if (auto It = Pools_.find(Id); Opcode == 2 && It != Pools_.end()) {
                // The mapping is replaced inside the same TPool, so buffers made earlier see the
                // new one. A pool may only grow, so their offsets still hold.
                It->second->Remap(Arg(M, 0));
            }
            break;
        case TKind::Buffer:
            if (Opcode == 0)
                Buffers_.erase(Id);
            break;
        case TKind::Surface: {
            TSurface& S = Surfaces_[Id];
            if (Opcode == 1) {
                // An id of 0 detaches the buffer and hides the surface. No buffer has that id, so
                // the commit that follows finds none and is not recorded.
                S.Pending = Arg(M, 0);
                S.Attached = true;
            } else if (Opcode == 6 && S.Window && S.Attached) {
                S.Attached = false;
                auto It = Buffers_.find(S.Pending);
                if (It == Buffers_.end())
                    break;
                const TBuffer& B = It->second;
                TCommit C { At, B.Width, B.Height, 0 };
                const size_t Bytes = static_cast<size_t>(B.Stride) * static_cast<size_t>(B.Height);
                // The buffer must end within the mapping. At 800 by 600 with a stride of 3200 it
                // takes 1,920,000 bytes, so a second one behind it needs a pool of 3,840,000.
                if (B.Pool->Map != MAP_FAILED && B.Offset + Bytes <= B.Pool->Size)
                    C.Hash = Hash(static_cast<const unsigned char*>(B.Pool->Map) + B.Offset, Bytes);
                Commits.push_back(C);
            }
            break;
        }
        case TKind::Other:
            break;
        }
    }

    int Client_;
    int Server_;
    // Bytes from the program that do not yet make up a whole request.
    std::vector<unsigned char> Pending_;
    // Descriptors from the program that no pool has claimed yet, oldest first; owned until then.
    std::deque<int> Fds_;
    std::map<uint32_t, TKind> Objects_;
    std::map<uint32_t, std::shared_ptr<TPool>> Pools_;
    std::map<uint32_t, TBuffer> Buffers_;
    std::map<uint32_t, TSurface> Surfaces_;
};

// The length test uses >= to leave room for the terminating null that strcpy writes.
sockaddr_un Address(const std::string& Path)
{
    sockaddr_un A {};
    A.sun_family = AF_UNIX;
    if (Path.size() >= sizeof A.sun_path)
        throw std::runtime_error("socket path too long: " + Path);
    std::strcpy(A.sun_path, Path.c_str());
    return A;
}

// An absolute WAYLAND_DISPLAY is the path itself; any other is a name inside XDG_RUNTIME_DIR.
std::string CompositorSocket()
{
    const char* Display = std::getenv("WAYLAND_DISPLAY");
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!Display)
        throw std::runtime_error("WAYLAND_DISPLAY is not set");
    if (Display[0] == '/')
        return Display;
    if (!Runtime)
        throw std::runtime_error("XDG_RUNTIME_DIR is not set");
    return std::string(Runtime) + "/" + Display;
}

} // namespace

int main(int argc, char** argv)
{
    int I = 1;
    while (I < argc && std::strcmp(argv[I], "--") != 0)
        ++I;
    if (I + 1 >= argc) {
        std::fprintf(stderr, "usage: %s -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    try {
        const std::string Upstream = CompositorSocket();
        const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
        // The process id in the name keeps runs side by side from sharing a socket.
        const std::string Path
            = std::string(Runtime ? Runtime : "/tmp") + "/jettora-bench-wayland-" + std::to_string(getpid());
        const int Listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un Here = Address(Path);
        // bind fails on a path that exists, even if it is only a leftover.
        unlink(Path.c_str());
        if (bind(Listener, reinterpret_cast<sockaddr*>(&Here), sizeof Here) != 0 || listen(Listener, 4) != 0)
            throw std::runtime_error("cannot listen on " + Path);

        // The socket is already listening here, so the program can connect as soon as it runs,
        // even before the loop accepts it.
        const double Start = Now();
        Bench::TChildProcess Child(std::vector<std::string>(argv + I + 1, argv + argc), { { "WAYLAND_DISPLAY", Path } });
        std::vector<std::unique_ptr<TConnection>> Connections;
        std::vector<TCommit> Commits;
        const double Deadline = Start + 20;
        // Ends at the deadline, when the program exits, or once half a second has passed since the
        // last recorded commit.
        while (Now() < Deadline && Child.Running()) {
            if (!Commits.empty() && Now() - Commits.back().At >= 0.5)
                break;
            std::vector<pollfd> Fds { { Listener, POLLIN, 0 } };
            for (const auto& C : Connections) {
                Fds.push_back({ C->Client(), POLLIN, 0 });
                Fds.push_back({ C->Server(), POLLIN, 0 });
            }
            // The 10 ms limit brings the loop back to the test for quiet when no message comes at
            // all.
            if (poll(Fds.data(), Fds.size(), 10) <= 0)
                continue;
            if (Fds[0].revents & POLLIN) {
                const int Client = accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
                const int Server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_un There = Address(Upstream);
                if (connect(Server, reinterpret_cast<sockaddr*>(&There), sizeof There) != 0)
                    throw std::runtime_error("cannot reach the compositor at " + Upstream);
                Connections.push_back(std::make_unique<TConnection>(Client, Server));
            }
            for (size_t K = 0; K < Connections.size(); ++K) {
                const pollfd& FromClient = Fds[1 + 2 * K];
                const pollfd& FromServer = Fds[2 + 2 * K];
                bool Alive = true;
                // A hang-up or an error is taken through Forward too: its recvmsg first delivers
                // what is still queued and then reports the end.
                if (FromClient.revents & (POLLIN | POLLHUP | POLLERR))
                    Alive = Connections[K]->Forward(true, Commits);
                if (Alive && (FromServer.revents & (POLLIN | POLLHUP | POLLERR)))
                    Alive = Connections[K]->Forward(false, Commits);
                if (!Alive)
                    Connections[K].reset();
            }
            // Closed connections are taken out only after the loop, so that the others keep their
            // positions during it.
            std::erase(Connections, nullptr);
        }
        unlink(Path.c_str());
        // The loop may also have ended by the deadline or the program's exit, so quiet is tested
        // once more before anything is reported.
        if (Commits.empty() || Now() - Commits.back().At < 0.5)
            throw std::runtime_error(std::string(argv[I + 1]) + " committed no settled window within 20 s");
        const TCommit& Final = Commits.back();
        double Settled = Final.At, FullSize = -1;
        // Goes back from the last commit while size and pixels stay the same. With contents A, B,
        // C, C the third commit's time is taken; with A, C, B, C the fourth's, since B came in
        // between.
        for (auto It = Commits.rbegin(); It != Commits.rend(); ++It) {
            if (It->Width != Final.Width || It->Height != Final.Height || It->Hash != Final.Hash)
                break;
            Settled = It->At;
        }
        // The first commit of the final size, whatever it showed. Final itself matches, so a time
        // is found in any case.
        for (const TCommit& C : Commits)
            if (FullSize < 0 && C.Width == Final.Width && C.Height == Final.Height)
                FullSize = C.At;
        int Kept = 0;
        for (const auto& C : Connections)
            Kept += C->BuffersOf(Final.Width, Final.Height);
        const long Hwm = Child.PeakResidentKb();
        Child.Stop();
        Bench::PrintFigures({ { "paint_ms", (Settled - Start) * 1000 }, { "full_size_ms", (FullSize - Start) * 1000 },
            { "commits", static_cast<double>(Commits.size()) }, { "buffer_width", Final.Width },
            { "buffer_height", Final.Height }, { "buffers_kept", Kept }, { "hwm_kb", static_cast<double>(Hwm) } });
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "jettora_bench_wayland: %s\n", Error.what());
        return 1;
    }
    return 0;
}
