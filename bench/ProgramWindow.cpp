#include "ProgramWindow.h"
#include "WindowHandle.h"

#include "LayerProbe.h"
#include "Measure.h"
#include "Surface.h"
#include "UMainForm.h"
#include "platform/Jpeg.h"
#include "platform/Resources.h"

#include <QAccessible>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Bench {

namespace {

bool NozzlesBuilt(TForm1& Form)
{
    if (Form.NozzleTotal() != 10 || Form.NozzleTable().size() != 11)
        return false;
    for (int Id = 1; Id <= 10; ++Id)
        if (!Form.NozzleTable()[Id])
            return false;
    return true;
}

bool PictureDecoded(TForm1& Form)
{
    auto* Picture = Form.Image1 ? dynamic_cast<TJPEGImage*>(Form.Image1->Picture()->Graphic()) : nullptr;
    return Picture && Picture->Decoded();
}

// Where the time to the first complete paint goes, in seconds from the start.
struct TStartup {
    double Created = 0;    // the window read from its stored layout
    double Shown = 0;      // asked to show; the window system takes it from here
    double PaintBegun = 0; // the first paint of any of it begun
    double FirstPaint = 0; // the first paint of any of it on screen
    double Activated = 0;  // the first activation, which builds the nozzles
    double Complete = 0;   // the first complete paint on screen
};

// Passes the window's activation on to its own handler, noting the time.
struct TActivationClock {
    TForm1* Form;
    double Start;
    double* At;
    void Activate(TObject* Sender)
    {
        if (*At == 0)
            *At = WallSeconds() - Start;
        Form->FormActivate(Sender);
    }
};

// Creates the main window as the program does, shows it, and waits for its
// first complete paint to be on screen: the picture decoded and the ten
// nozzles, built at the first activation, painted over it.
TStartup CreateAndShowMainWindow(TPaintWatch& Watch)
{
    bool CompletePaint = false;
    bool Done = false;
    TStartup Times;
    QEventLoop Loop;
    const double Start = WallSeconds();
    Application->CreateForm(Form1);
    TForm1& Form = *Form1;
    Times.Created = WallSeconds() - Start;
    TActivationClock Activation { &Form, Start, &Times.Activated };
    Form.OnActivate = TNotifyEvent(&Activation, &TActivationClock::Activate);
    Watch.Painting = [&](QWidget* Widget, const QRegion& Region) {
        if (Times.PaintBegun == 0)
            Times.PaintBegun = WallSeconds() - Start;
        if (Widget != ClientWidgetOf(Form) || !NozzlesBuilt(Form))
            return;
        bool AllNozzles = true;
        for (int Id = 1; Id <= 10; ++Id) {
            TRect R = Form.NozzleTable()[Id]->BoundsRect();
            AllNozzles = AllNozzles && Region.intersects(QRect(R.Left, R.Top, R.Width(), R.Height()));
        }
        CompletePaint = CompletePaint || AllNozzles;
    };
    Watch.Settled = [&] {
        if (Times.FirstPaint == 0)
            Times.FirstPaint = WallSeconds() - Start;
        if (Done || !CompletePaint || !PictureDecoded(Form))
            return;
        Done = true;
        Times.Complete = WallSeconds() - Start;
        Loop.quit();
    };
    // Local, so that it is gone once the paint has come.
    QTimer Deadline;
    Deadline.setSingleShot(true);
    QObject::connect(&Deadline, &QTimer::timeout, [] {
        std::fprintf(stderr, "jettora_bench: the window had no complete paint within 30 s\n");
        std::_Exit(2);
    });
    Deadline.start(30000);
    Form.Show();
    Times.Shown = WallSeconds() - Start;
    if (!Done)
        Loop.exec();
    Watch.Painting = {};
    Watch.Settled = {};
    Form.OnActivate = TNotifyEvent(&Form, &TForm1::FormActivate);
    return Times;
}

// A clock that moves one firing cycle at a time, when told to.
class TStepClock : public TTimerClock {
public:
    TStepClock() { TTimerClock::SetCurrent(this); }
    ~TStepClock() override { TTimerClock::SetCurrent(nullptr); }

    void Arm(TTimer* Timer, int) override { Armed_ = Timer; }
    void Disarm(TTimer* Timer) override
    {
        if (Armed_ == Timer)
            Armed_ = nullptr;
    }
    bool Fire()
    {
        if (!Armed_)
            return false;
        Armed_->Elapsed();
        return true;
    }

private:
    TTimer* Armed_ = nullptr;
};

std::int64_t Area(const std::vector<TRect>& Rects)
{
    std::int64_t Sum = 0;
    for (const TRect& R : Rects)
        Sum += static_cast<std::int64_t>(R.Width()) * R.Height();
    return Sum;
}

// Counts the firing run's cycles on their way to the window's own handler.
struct TCycleCounter {
    TForm1* Form;
    int Cycles = 0;
    void Timer(TObject* Sender)
    {
        ++Cycles;
        Form->CycleTimerTimer(Sender);
    }
};

} // namespace

int StartupChild(int& Argc, char** Argv)
{
    TApplication App(Argc, Argv);
    Application->Initialize();
    TPaintWatch Watch;
    const TStartup Times = CreateAndShowMainWindow(Watch);
    std::printf("paint_ms=%.3f hwm_kb=%ld created_ms=%.3f shown_ms=%.3f paint_begun_ms=%.3f first_paint_ms=%.3f "
                "activated_ms=%.3f\n",
        Times.Complete * 1000, PeakResidentKb(), Times.Created * 1000, Times.Shown * 1000, Times.PaintBegun * 1000,
        Times.FirstPaint * 1000, Times.Activated * 1000);
    // Closed as the program's window is, before it goes: Qt 6.4's Wayland
    // plugin can trip over a window destroyed while still shown, its frame
    // just painted.
    Form1->Close();
    QCoreApplication::processEvents();
    return 0;
}

int CycleChild(int& Argc, char** Argv)
{
    constexpr int Rounds = 40;
    TStepClock Clock;
    TApplication App(Argc, Argv);
    Application->Initialize();
    TPaintWatch Watch;
    CreateAndShowMainWindow(Watch);
    TForm1& Form = *Form1;
    auto* Surface = dynamic_cast<TSurface*>(ClientWidgetOf(Form));
    if (!Surface) {
        std::fprintf(stderr, "jettora_bench: the window has no surface\n");
        return 2;
    }
    RunEventLoopFor(0.5);
    Form.StartBtn->Click();
    RunEventLoopFor(0.2);

    double SettledCpu = 0;
    Watch.Settled = [&] { SettledCpu = CpuSeconds(); };
    struct TSample {
        std::vector<double> Pixels, OtherPixels, Marked, CpuMs;
    };
    // One step: Act, then the repaint it caused, until it is on screen.
    auto Measure = [&](TSample& Sample, auto Act) {
        Watch.TakePixels(Surface);
        Watch.TakeRestPixels();
        TLayerProbe::TakeInvalidated(Form);
        SettledCpu = 0;
        const double Cpu = CpuSeconds();
        Act();
        const double ActCpu = CpuSeconds();
        RunEventLoopFor(0.05);
        Sample.CpuMs.push_back(((SettledCpu > 0 ? SettledCpu : ActCpu) - Cpu) * 1000);
        Sample.Pixels.push_back(static_cast<double>(Watch.TakePixels(Surface)));
        Sample.OtherPixels.push_back(static_cast<double>(Watch.TakeRestPixels()));
        Sample.Marked.push_back(static_cast<double>(Area(TLayerProbe::TakeInvalidated(Form))));
    };
    TSample Cycle, Full;
    for (int I = 0; I < Rounds; ++I) {
        Measure(Cycle, [&] {
            if (!Clock.Fire())
                std::fprintf(stderr, "jettora_bench: the firing run stopped\n");
        });
        Measure(Full, [&] { Form.Invalidate(); });
    }
    double MaxCycle = 0;
    for (double P : Cycle.Pixels)
        MaxCycle = std::max(MaxCycle, P);
    std::printf("cycle_px=%.0f cycle_px_max=%.0f cycle_other_px=%.0f cycle_marked_px=%.0f cycle_cpu_ms=%.4f "
                "full_px=%.0f full_other_px=%.0f full_cpu_ms=%.4f client_px=%d\n",
        Median(Cycle.Pixels), MaxCycle, Median(Cycle.OtherPixels), Median(Cycle.Marked), Median(Cycle.CpuMs),
        Median(Full.Pixels), Median(Full.OtherPixels), Median(Full.CpuMs), Form.ClientWidth() * Form.ClientHeight());
    Form.StopBtn->Click();
    return 0;
}

int DecodeChild(int&, char**)
{
    constexpr int Rounds = 41;
    auto Bytes = ResourceBytes("fountain.jpg");
    if (!Bytes) {
        std::fprintf(stderr, "jettora_bench: no fountain.jpg compiled in\n");
        return 2;
    }
    std::vector<double> Ours, Bare;
    auto TimeOurs = [&] {
        std::vector<unsigned char> Copy = *Bytes;
        const double Start = WallSeconds();
        TJPEGImage Picture;
        Picture.LoadFromBytes(std::move(Copy));
        Picture.Decode();
        Ours.push_back((WallSeconds() - Start) * 1000);
    };
    auto TimeBare = [&] {
        const double Start = WallSeconds();
        TDecoded Pixels = BareDecode(*Bytes);
        Bare.push_back((WallSeconds() - Start) * 1000);
        if (Pixels.Rgb.empty())
            std::fprintf(stderr, "jettora_bench: the bare decode gave nothing\n");
    };
    // A round of each first, for the caches; then in turns, so that neither
    // always comes second.
    TimeOurs();
    TimeBare();
    Ours.clear();
    Bare.clear();
    for (int I = 0; I < Rounds; ++I) {
        if (I % 2) {
            TimeOurs();
            TimeBare();
        } else {
            TimeBare();
            TimeOurs();
        }
    }
    std::printf("ours_ms=%.4f bare_ms=%.4f\n", Median(Ours), Median(Bare));
    return 0;
}

int CpuChild(int& Argc, char** Argv)
{
    constexpr double Seconds = 10;
    bool FiringOnly = false;
    for (int I = 3; I < Argc; ++I)
        FiringOnly = FiringOnly || std::strcmp(Argv[I], "--firing-only") == 0;
    TApplication App(Argc, Argv);
    Application->Initialize();
    TPaintWatch Watch;
    CreateAndShowMainWindow(Watch);
    TForm1& Form = *Form1;
    TCycleCounter Counter { &Form };
    Form.CycleTimer->OnTimer = TNotifyEvent(&Counter, &TCycleCounter::Timer);
    RunEventLoopFor(1.0);

    auto Share = [&] {
        const double Cpu = CpuSeconds();
        const double Wall = WallSeconds();
        RunEventLoopFor(Seconds);
        return (CpuSeconds() - Cpu) / (WallSeconds() - Wall);
    };
    const double Idle = FiringOnly ? 0 : Share();
    Form.StartBtn->Click();
    const double Running = Share();
    // Announcements are spoken only while the window is active; whether it
    // was, and whether a screen reader had the accessibility turned on, says
    // what the figure is of.
    const bool Active = WidgetOf(Form)->isActiveWindow();
    Form.StopBtn->Click();
    if (FiringOnly) {
        // A screen reader may still ask for the last cycle's words.
        RunEventLoopFor(0.5);
        std::printf("run_share=%.6f cycles=%d accessible=%d active=%d\n", Running, Counter.Cycles,
            QAccessible::isActive() ? 1 : 0, Active ? 1 : 0);
    } else {
        std::printf("idle_share=%.6f run_share=%.6f cycles=%d\n", Idle, Running, Counter.Cycles);
    }
    return 0;
}

} // namespace Bench
