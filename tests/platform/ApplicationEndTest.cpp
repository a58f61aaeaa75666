// The application's own end, which the other widget tests cannot reach: they
// share one QApplication for the whole run. Here each test makes and destroys
// its own TApplication, as the program does.
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"

#include <QObject>
#include <QtCore/private/qhooks_p.h>
#include <mutex>
#include <set>
#include <gtest/gtest.h>

namespace {

// Watches Qt's objects through the hooks Qt keeps for debuggers: while
// recording, each object made is noted, and each one noted is struck off
// when it is destroyed, so what stays noted was never freed.
class TObjectsMade {
public:
    TObjectsMade()
    {
        Current = this;
        PreviousAdd = reinterpret_cast<QHooks::AddQObjectCallback>(qtHookData[QHooks::AddQObject]);
        PreviousRemove = reinterpret_cast<QHooks::RemoveQObjectCallback>(qtHookData[QHooks::RemoveQObject]);
        qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(&Added);
        qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(&Removed);
    }
    ~TObjectsMade()
    {
        qtHookData[QHooks::AddQObject] = reinterpret_cast<quintptr>(PreviousAdd);
        qtHookData[QHooks::RemoveQObject] = reinterpret_cast<quintptr>(PreviousRemove);
        Current = nullptr;
    }
    TObjectsMade(const TObjectsMade&) = delete;
    TObjectsMade& operator=(const TObjectsMade&) = delete;

    template <class F>
    void Record(F&& Make)
    {
        Recording = true;
        Make();
        Recording = false;
    }
    std::size_t Made() const { return EverMade; }
    std::size_t Alive() const
    {
        std::lock_guard Lock(Mutex);
        return Live.size();
    }

private:
    static void Added(QObject* Object)
    {
        if (Current && Current->Recording) {
            std::lock_guard Lock(Current->Mutex);
            Current->Live.insert(Object);
            ++Current->EverMade;
        }
        if (PreviousAdd)
            PreviousAdd(Object);
    }
    static void Removed(QObject* Object)
    {
        if (Current) {
            std::lock_guard Lock(Current->Mutex);
            Current->Live.erase(Object);
        }
        if (PreviousRemove)
            PreviousRemove(Object);
    }

    static inline TObjectsMade* Current = nullptr;
    static inline QHooks::AddQObjectCallback PreviousAdd = nullptr;
    static inline QHooks::RemoveQObjectCallback PreviousRemove = nullptr;
    bool Recording = false;
    std::size_t EverMade = 0;
    mutable std::mutex Mutex;
    std::set<QObject*> Live;
};

struct TEnder {
    TTimer* Self = nullptr;
    bool FreeItself = false;
    void Tick(TObject*)
    {
        if (FreeItself)
            delete Self;
        Application->Terminate();
    }
};

} // namespace

// At the end the components are freed after the event loop has returned, so
// nothing a timer hands to the loop to free later is ever freed; under the
// sanitizer build such a leak fails the exit only when no stale pointer hides
// it. Watching Qt's objects makes it fail every time: a timer still armed when
// the application ends, and one that frees itself in the tick that ends the
// application, leave nothing behind.
TEST(ApplicationEnd, TheTimersItOwnsLeaveNoQtObjectBehind)
{
    for (const bool FreeItself : { false, true }) {
        TObjectsMade Objects;
        {
            int Argc = 1;
            char Name[] = "jettora-test";
            char* Argv[] = { Name, nullptr };
            TApplication App(Argc, Argv);
            App.Initialize();
            TEnder Ender;
            Objects.Record([&] {
                auto* Armed = new TTimer(&App);
                Armed->SetInterval(60000);
                Ender.Self = new TTimer(&App);
                Ender.Self->SetInterval(1);
            });
            Ender.FreeItself = FreeItself;
            Ender.Self->OnTimer = TNotifyEvent(&Ender, &TEnder::Tick);
            App.Run();
            ASSERT_TRUE(App.Terminated());
        }
        EXPECT_GT(Objects.Made(), 0u) << "the timers made no Qt object to watch";
        EXPECT_EQ(Objects.Alive(), 0u) << (FreeItself ? "the ending timer frees itself" : "both timers are armed");
    }
}
