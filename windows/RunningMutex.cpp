// Held for as long as the program runs: the installer and the uninstaller
// open it to tell that Jettora is running, for Windows keeps the files of a
// running program and its libraries from being replaced or removed. In the
// global namespace, so that a copy another user runs on the machine counts
// too.
#include <windows.h>

namespace {

class TRunningMutex {
public:
    TRunningMutex() : Handle(CreateMutexW(nullptr, FALSE, L"Global\\Jettora.Running")) { }
    ~TRunningMutex()
    {
        if (Handle)
            CloseHandle(Handle);
    }
    TRunningMutex(const TRunningMutex&) = delete;
    TRunningMutex& operator=(const TRunningMutex&) = delete;

private:
    HANDLE Handle;
};

const TRunningMutex Running;

} // namespace
