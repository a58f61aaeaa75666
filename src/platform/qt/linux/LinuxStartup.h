#pragma once

#include <functional>
#include <string>

class TStartupDeadline;

// What start-up on Linux checks for itself before and as Qt starts: whether
// the Wayland compositor Qt is about to use answers at all, and whether the
// process has the file descriptors Qt's threads will want. Each failure ends
// the process with one line that names what was tried.
class TLinuxStartup {
public:
    using TGetEnv = std::function<const char*(const char* Name)>;

    // Whether Qt tries Wayland first, from the environment.
    static bool TriesWayland(const TGetEnv& GetEnv);
    // The Wayland display as the start-up lines name it: the socket's path,
    // the name with the reason it cannot be found, or the descriptor handed
    // over in WAYLAND_SOCKET.
    static std::string WaylandName(const TGetEnv& GetEnv);
    // What the start-up waits on, for the deadline's line.
    static std::string WaitingOn(const TGetEnv& GetEnv, bool Wayland);

    // Before Qt starts: libwayland's own messages go to Qt's log, which the
    // start-up holds; and, where Qt tries Wayland, the compositor is asked
    // once, within the deadline's time. A compositor that hangs up, does
    // not answer, or a WAYLAND_SOCKET that is no socket, ends the process
    // with one line; one that cannot be reached is left to Qt, which may go
    // on to X11.
    static void CheckCompositor(TStartupDeadline& Deadline);
    // What the check found: whether the compositor draws the frames of
    // windows. False where it was not asked.
    static bool CompositorDrawsFrames();

    // Before Qt starts: the descriptors free are enough for Qt's threads to
    // reach the window (StartupChecks::DescriptorFault).
    static void RequireDescriptors();
    // The descriptors free under the limit; -1 for no limit to speak of.
    static int FreeDescriptors();
    // With the application object made: Qt's painting threads, one file
    // descriptor each, are no more than the descriptors left allow.
    static void FitThreadsToDescriptors();
    // The threads that fit Free descriptors, of at most Ideal.
    static int ThreadsFor(int Free, int Ideal);
};
