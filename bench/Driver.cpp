// scripts/bench.sh runs this: every figure against its reference, measured
// side by side in the same run. Window figures come from child processes,
// each run several times, in turns with its reference, and the median kept.
#include "ProgramWindow.h"
#include "platform/Interfaces.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TFigures = std::map<std::string, double>;

std::string SelfPath()
{
    char Path[4096];
    ssize_t N = readlink("/proc/self/exe", Path, sizeof Path - 1);
    if (N <= 0)
        throw std::runtime_error("cannot find this program's path");
    Path[N] = '\0';
    return Path;
}

std::string Sibling(const std::string& Name)
{
    std::string Self = SelfPath();
    return Self.substr(0, Self.rfind('/') + 1) + Name;
}

using TEnv = std::vector<std::pair<std::string, std::string>>;

// Runs Program with Args, and Env added to its environment, and reads the
// name=value pairs it prints. Quiet sends its error output away.
TFigures RunChild(const std::string& Program, const std::vector<std::string>& Args, const TEnv& Env = {},
    bool Quiet = false)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        throw std::runtime_error("pipe failed");
    pid_t Pid = fork();
    if (Pid < 0)
        throw std::runtime_error("fork failed");
    if (Pid == 0) {
        dup2(Pipe[1], STDOUT_FILENO);
        close(Pipe[0]);
        close(Pipe[1]);
        for (const auto& [Name, Value] : Env)
            setenv(Name.c_str(), Value.c_str(), 1);
        if (Quiet && !std::freopen("/dev/null", "w", stderr))
            _exit(127);
        std::vector<char*> Argv { const_cast<char*>(Program.c_str()) };
        for (const auto& A : Args)
            Argv.push_back(const_cast<char*>(A.c_str()));
        Argv.push_back(nullptr);
        execv(Program.c_str(), Argv.data());
        std::perror(Program.c_str());
        _exit(127);
    }
    close(Pipe[1]);
    std::string Output;
    char Buffer[4096];
    for (ssize_t N; (N = read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
        Output.append(Buffer, static_cast<size_t>(N));
    close(Pipe[0]);
    int Status = 0;
    rusage Usage {};
    wait4(Pid, &Status, 0, &Usage);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        throw std::runtime_error(Program + " " + (Args.empty() ? "" : Args.back()) + " failed");

    TFigures Figures;
    std::istringstream In(Output);
    for (std::string Pair; In >> Pair;)
        if (auto Eq = Pair.find('='); Eq != std::string::npos)
            Figures[Pair.substr(0, Eq)] = std::stod(Pair.substr(Eq + 1));
    // The child's peak resident memory as the kernel saw it, for children
    // that cannot tell it themselves (a Windows program under Wine).
    Figures["child_maxrss_kb"] = static_cast<double>(Usage.ru_maxrss);
    return Figures;
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    size_t N = V.size();
    return N == 0 ? 0 : N % 2 ? V[N / 2] : (V[N / 2 - 1] + V[N / 2]) / 2;
}

struct TRow {
    std::string What;
    std::string Ours;
    std::string Reference;
    std::string Ratio;
    std::string Aim;
    bool Met = true;
    bool HasAim = true;
};

std::string Printf(const char* Format, double A)
{
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, Format, A);
    return Buffer;
}

void PrintTable(const std::vector<TRow>& Rows)
{
    int Width = 32;
    for (const TRow& Row : Rows)
        Width = std::max(Width, static_cast<int>(Row.What.size()));
    std::printf("\n%-*s %-14s %-18s %-9s %-9s %s\n", Width, "measure", "jettora", "reference", "ratio", "aim", "");
    int Missed = 0;
    for (const TRow& Row : Rows) {
        const char* Verdict = !Row.HasAim ? "" : Row.Met ? "met" : "MISSED";
        Missed += Row.HasAim && !Row.Met;
        std::printf("%-*s %-14s %-18s %-9s %-9s %s\n", Width, Row.What.c_str(), Row.Ours.c_str(),
            Row.Reference.c_str(), Row.Ratio.c_str(), Row.Aim.c_str(), Verdict);
    }
    std::printf("\n%d of the aims missed\n", Missed);
    std::fflush(stdout);
}

// One window started again and again as a child process of its own: its
// figures by name, one value a start.
struct TSeries {
    std::string Program;
    std::vector<std::string> Args;
    TEnv Env = {};
    bool Quiet = false;
    std::map<std::string, std::vector<double>> Figures = {};

    void Run()
    {
        for (const auto& [Name, Value] : RunChild(Program, Args, Env, Quiet))
            Figures[Name].push_back(Value);
    }
    double Median(const std::string& Name) const
    {
        auto It = Figures.find(Name);
        return It == Figures.end() ? 0 : ::Median(It->second);
    }
};

// Starts each window once, to bring the libraries and fonts into the page
// cache, and forgets it; then Runs times each, in turns, each order in turn,
// so that none always comes first.
void RunInTurns(const std::vector<TSeries*>& Series, int Runs)
{
    for (TSeries* S : Series) {
        S->Run();
        S->Figures.clear();
    }
    const std::size_t Count = Series.size();
    for (int I = 0; I < Runs; ++I)
        for (std::size_t K = 0; K < Count; ++K)
            Series[(I + K) % Count]->Run();
}

double Ratio(double A, double B)
{
    return B > 0 ? A / B : INFINITY;
}

// OrcaScript, when given, runs a command with the screen reader Orca
// listening (scripts/bench.sh --with-orca).
// Program is the program as shipped; DragX and DragY where in its window a
// nozzle is, for the drag.
int RunSuite(int Runs, const std::string& OrcaScript, const std::string& Program)
{
    const std::string DragX = "228", DragY = "148";
    const std::string Self = SelfPath();
    const std::string Bare = Sibling("jettora_bench_bare");
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("Jettora benchmarks: platform %s, %d runs of each window, medians\n", Platform ? Platform : "(default)",
        Runs);
    std::fflush(stdout);

    // From exec, watched from outside: the program as shipped against the
    // bare window, each then dragged across; and, in the program's own
    // process, where its start-up time goes from creating the window on.
    const std::string Watcher = Sibling("jettora_bench_x11");
    const std::vector<std::string> Drag { "--drag", DragX, DragY, "--" };
    auto Then = [](std::vector<std::string> A, const std::vector<std::string>& B) {
        A.insert(A.end(), B.begin(), B.end());
        return A;
    };
    TSeries Shipped { Watcher, Then(Drag, { Program }) };
    TSeries Reference { Watcher, Then(Drag, { Bare, "--stay" }) };
    TSeries AsLayout { Watcher, { "--", Bare, "--stay", "--as-layout" } };
    TSeries Ours { Self, { "--child", "startup" } };
    RunInTurns({ &Shipped, &Reference, &AsLayout, &Ours }, Runs);
    TFigures Cycle = RunChild(Self, { "--child", "cycle" });
    TFigures Decode = RunChild(Self, { "--child", "decode" });
    std::printf("(measuring CPU over 10 s idle and 10 s of a firing run)\n");
    std::fflush(stdout);
    TFigures Cpu = RunChild(Self, { "--child", "cpu" });
    TFigures Orca;
    if (!OrcaScript.empty()) {
        std::printf("(measuring CPU over 10 s of a firing run with the screen reader Orca listening)\n");
        std::fflush(stdout);
        // A screen reader that would not start costs this one row, not the
        // table.
        try {
            Orca = RunChild(OrcaScript, { "--with-orca", Self, "--child", "cpu", "--firing-only" });
        } catch (const std::exception& Error) {
            std::fprintf(stderr, "jettora_bench: %s\n", Error.what());
            Orca["orca_failed"] = 1;
        }
    }

    std::vector<TRow> Rows;
    {
        double A = Shipped.Median("paint_ms"), B = Reference.Median("paint_ms"), R = Ratio(A, B);
        Rows.push_back({ "first complete paint, from exec", Printf("%.1f ms", A), Printf("%.1f ms bare", B),
            Printf("%.3fx", R), "<= 1.05x", R <= 1.05 });
        double L = AsLayout.Median("paint_ms");
        Rows.push_back({ "  against bare with layout fonts", "", Printf("%.1f ms", L), Printf("%.3fx", Ratio(A, L)),
            "", true, false });
        Rows.push_back({ "  all of the window drawn once", Printf("%.1f ms", Shipped.Median("whole_ms")),
            Printf("%.1f ms bare", Reference.Median("whole_ms")), "", "", true, false });
        Rows.push_back({ "  in process: window created", Printf("%.1f ms", Ours.Median("created_ms")), "", "", "",
            true, false });
        Rows.push_back({ "  in process: first paint on screen", Printf("%.1f ms", Ours.Median("first_paint_ms")), "",
            "", "", true, false });
        Rows.push_back({ "  in process: activated, nozzles built", Printf("%.1f ms", Ours.Median("activated_ms")), "",
            "", "", true, false });
        Rows.push_back({ "  in process: complete paint", Printf("%.1f ms", Ours.Median("paint_ms")), "", "", "",
            true, false });
    }
    {
        double A = Shipped.Median("hwm_kb") / 1024, B = Reference.Median("hwm_kb") / 1024, R = Ratio(A, B);
        Rows.push_back({ "peak resident memory", Printf("%.1f MiB", A), Printf("%.1f MiB bare", B),
            Printf("%.3fx", R), "<= 1.20x", R <= 1.2 });
        double L = AsLayout.Median("hwm_kb") / 1024;
        Rows.push_back({ "  against bare with layout fonts", "", Printf("%.1f MiB", L), Printf("%.2fx", Ratio(A, L)),
            "", true, false });
    }
    {
        double A = Shipped.Median("drag_requests"), B = Reference.Median("drag_requests");
        Rows.push_back({ "mouse drag, 100 motions: X requests", Printf("%.0f", A), Printf("%.0f bare", B), "",
            "<= 20", A <= 20 });
        double C = Shipped.Median("drag_cpu_share"), D = Reference.Median("drag_cpu_share"), R = Ratio(C, D);
        Rows.push_back({ "  CPU share", Printf("%.2f%%", C * 100), Printf("%.2f%% bare", D * 100), Printf("%.2fx", R),
            "<= 1.30x", R <= 1.3 });
        double W = Shipped.Median("drag_wakeups_per_s"), V = Reference.Median("drag_wakeups_per_s");
        Rows.push_back({ "  wake-ups a second", Printf("%.0f", W), Printf("%.0f bare", V), Printf("%.2fx", Ratio(W, V)),
            "", true, false });
        double X = Shipped.Median("drag_server_cpu_share"), Y = Reference.Median("drag_server_cpu_share");
        Rows.push_back({ "  X server CPU share", Printf("%.2f%%", X * 100), Printf("%.2f%% bare", Y * 100),
            Printf("%.2fx", Ratio(X, Y)), "", true, false });
        Rows.push_back({ "  nozzle moved by the drag", Shipped.Median("drag_changed") > 0 ? "yes" : "no", "", "", "yes",
            Shipped.Median("drag_changed") > 0 });
    }
    {
        double A = Cycle["cycle_px"], B = Cycle["full_px"], R = Ratio(A, B);
        Rows.push_back({ "firing cycle: pixels repainted", Printf("%.0f px", A), Printf("%.0f px full", B),
            Printf("%.2f%%", R * 100), "< 2%", R < 0.02 });
        Rows.push_back({ "  largest cycle", Printf("%.0f px", Cycle["cycle_px_max"]), "",
            Printf("%.2f%%", Ratio(Cycle["cycle_px_max"], B) * 100), "", true, false });
        Rows.push_back({ "  other widgets repainted", Printf("%.0f px", Cycle["cycle_other_px"]),
            Printf("%.0f px full", Cycle["full_other_px"]), "", "", true, false });
    }
    {
        double A = Cycle["cycle_cpu_ms"], B = Cycle["full_cpu_ms"], R = Ratio(A, B);
        Rows.push_back({ "firing cycle: CPU time", Printf("%.3f ms", A), Printf("%.3f ms full", B),
            Printf("%.1f%%", R * 100), "", true, false });
    }
    {
        double A = Decode["ours_ms"], B = Decode["bare_ms"], R = Ratio(A, B);
        Rows.push_back({ "picture decode (TJPEGImage)", Printf("%.3f ms", A), Printf("%.3f ms libjpeg", B),
            Printf("%.3fx", R), "<= 1.10x", R <= 1.1 });
    }
    {
        double A = Cpu["idle_share"];
        Rows.push_back({ "CPU share, 10 s idle", Printf("%.3f%%", A * 100), "of wall time", "", "< 1%", A < 0.01 });
        double B = Cpu["run_share"];
        Rows.push_back({ "CPU share, 10 s firing run", Printf("%.3f%%", B * 100),
            Printf("%.0f cycles", Cpu["cycles"]), "", "< 1%", B < 0.01 });
        // Each cycle spoken: what the announcements cost, next to the same
        // run without them.
        const char* Listening = "CPU share, 10 s firing run, Orca listening";
        if (!OrcaScript.empty() && Orca.count("orca_skipped")) {
            Rows.push_back({ Listening, "skipped", "another Orca runs", "", "< 1%", true, false });
        } else if (!OrcaScript.empty() && Orca.count("orca_failed")) {
            Rows.push_back({ Listening, "failed", "", "", "< 1%", false });
        } else if (!OrcaScript.empty()) {
            double C = Orca["run_share"];
            Rows.push_back({ Listening, Printf("%.3f%%", C * 100), Printf("%.3f%% without", B * 100),
                Printf("%.2fx", Ratio(C, B)), "< 1%", C < 0.01 });
            // The figure is of a screen reader listening only when the
            // program spoke and Orca heard it.
            const bool Heard = Orca["accessible"] == 1 && Orca["active"] == 1 && Orca["spoken"] > 0;
            const char* Why = Orca["accessible"] != 1 ? "accessibility off"
                : Orca["active"] != 1                 ? "window not active"
                                                      : "";
            Rows.push_back({ "  cycles Orca spoke", Printf("%.0f of ", Orca["spoken"]) + Printf("%.0f", Orca["cycles"]),
                Why, "", "heard", Heard });
        }
    }

    PrintTable(Rows);
    return 0;
}

// On Wayland, Qt's Wayland plugin brings up its EGL integration for itself,
// which loads the GL driver; the program keeps it from doing so. So each
// window runs as it does and with the integration the other way round: the
// bare window without it ("none" is a name Qt has no integration of, and it
// says so on stderr), the program with Qt's own.
//
// All from exec, watched from outside by a proxy between each window and the
// compositor. Scaled: the output is at scale 2, where the window scrolls, and
// only the windows without GL are run.
int RunWaylandSuite(int Runs, const std::string& Program, bool Scaled)
{
    const std::string Watcher = Sibling("jettora_bench_wayland");
    const std::string Bare = Sibling("jettora_bench_bare");
    const TEnv NoGl { { "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "none" } };
    const TEnv Gl { { "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "wayland-egl" } };
    std::printf("\nJettora benchmarks on Wayland%s: %d runs of each window, medians; bare window without GL\n",
        Scaled ? ", output at scale 2" : "", Runs);
    std::fflush(stdout);

    TSeries Ours { Watcher, { "--", Program } };
    TSeries BareNoGl { Watcher, { "--", Bare, "--stay" }, NoGl, true };
    TSeries BareGl { Watcher, { "--", Bare, "--stay" } };
    TSeries OursGl { Watcher, { "--", Program }, Gl };
    TSeries LayoutNoGl { Watcher, { "--", Bare, "--stay", "--as-layout" }, NoGl, true };
    if (Scaled)
        RunInTurns({ &Ours, &BareNoGl, &LayoutNoGl }, Runs);
    else
        RunInTurns({ &Ours, &BareNoGl, &BareGl, &OursGl, &LayoutNoGl }, Runs);

    std::vector<TRow> Rows;
    auto Add = [&](const char* What, const char* Figure, double Unit, const char* UnitName, double Aim) {
        const std::string Format = std::string("%.1f ") + UnitName;
        double A = Ours.Median(Figure) / Unit, B = BareNoGl.Median(Figure) / Unit, R = Ratio(A, B);
        Rows.push_back({ What, Printf(Format.c_str(), A), Printf(Format.c_str(), B) + " bare", Printf("%.3fx", R),
            Printf("<= %.2fx", Aim), R <= Aim });
        double L = LayoutNoGl.Median(Figure) / Unit;
        Rows.push_back({ "  against bare with layout fonts", "", Printf(Format.c_str(), L), Printf("%.3fx", Ratio(A, L)),
            "", true, false });
        if (Scaled)
            return;
        double G = BareGl.Median(Figure) / Unit;
        Rows.push_back({ "  against bare with GL", "", Printf(Format.c_str(), G), Printf("%.3fx", Ratio(A, G)), "",
            true, false });
        double OG = OursGl.Median(Figure) / Unit;
        Rows.push_back({ "  both with GL", Printf(Format.c_str(), OG), Printf(Format.c_str(), G) + " bare",
            Printf("%.3fx", Ratio(OG, G)), "", true, false });
    };
    Add("first complete paint, from exec", "paint_ms", 1, "ms", 1.05);
    Rows.push_back({ "  first full-size commit", Printf("%.1f ms", Ours.Median("full_size_ms")),
        Printf("%.1f ms bare", BareNoGl.Median("full_size_ms")), "", "", true, false });
    Rows.push_back({ "  commits of the window", Printf("%.0f", Ours.Median("commits")),
        Printf("%.0f bare", BareNoGl.Median("commits")), "", "", true, false });
    Add("peak resident memory", "hwm_kb", 1024, "MiB", 1.1);
    Rows.push_back({ "  window-size buffers held", Printf("%.0f", Ours.Median("buffers_kept")),
        Printf("%.0f bare", BareNoGl.Median("buffers_kept")), "", "", true, false });
    PrintTable(Rows);
    return 0;
}

// The program built for Windows against a bare Qt window built the same
// way, both under Wine on this X server, from the folder Dir that holds
// them with Qt's libraries. Wine is not Windows, so only the ratios count.
int RunWindowsSuite(int Runs, const std::string& Dir)
{
    std::printf("\nJettora benchmarks under Wine: %d runs of each window, medians; ratios only\n", Runs);
    std::fflush(stdout);
    TSeries Ours { "/usr/bin/wine", { Dir + "/jettora_bench.exe", "--child", "startup" }, {}, true };
    TSeries Bare { "/usr/bin/wine", { Dir + "/jettora_bench_bare.exe" }, {}, true };
    RunInTurns({ &Ours, &Bare }, Runs);
    auto Row = [&](const char* What, const char* Figure) {
        return TRow { What, "", "bare Qt window", Printf("%.2fx", Ratio(Ours.Median(Figure), Bare.Median(Figure))), "",
            true, false };
    };
    PrintTable({ Row("first complete paint", "paint_ms"), Row("peak resident memory", "child_maxrss_kb") });
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TInterfaces Widgets;
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        std::string Mode = argv[2];
        if (Mode == "startup")
            return Bench::StartupChild(argc, argv);
        if (Mode == "cycle")
            return Bench::CycleChild(argc, argv);
        if (Mode == "decode")
            return Bench::DecodeChild(argc, argv);
        if (Mode == "cpu")
            return Bench::CpuChild(argc, argv);
        std::fprintf(stderr, "jettora_bench: no measurement called %s\n", Mode.c_str());
        return 2;
    }
    int Runs = 11;
    bool Wayland = false;
    bool Scaled = false;
    std::string OrcaScript;
    std::string WindowsDir;
    std::string Program = Sibling("../src/jettora");
    for (int I = 1; I < argc; ++I) {
        if (std::strcmp(argv[I], "--runs") == 0 && I + 1 < argc)
            Runs = std::max(1, std::atoi(argv[++I]));
        else if (std::strcmp(argv[I], "--wayland") == 0)
            Wayland = true;
        else if (std::strcmp(argv[I], "--scaled") == 0)
            Scaled = true;
        else if (std::strcmp(argv[I], "--orca") == 0 && I + 1 < argc)
            OrcaScript = argv[++I];
        else if (std::strcmp(argv[I], "--windows") == 0 && I + 1 < argc)
            WindowsDir = argv[++I];
        else if (std::strcmp(argv[I], "--program") == 0 && I + 1 < argc)
            Program = argv[++I];
    }
    try {
        if (!WindowsDir.empty())
            return RunWindowsSuite(Runs, WindowsDir);
        return Wayland ? RunWaylandSuite(Runs, Program, Scaled) : RunSuite(Runs, OrcaScript, Program);
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "jettora_bench: %s\n", Error.what());
        return 1;
    }
}
