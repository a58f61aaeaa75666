/*
 * Starts a program by fork and exec, then reads its memory, CPU time and waits from /proc while it
 * runs. Running and Stop share one flag that records whether the child has been reaped, so the pid
 * is neither waited for nor signalled after that. The /proc readers go by the pid alone, so take
 * their figures before the child is reaped.
 */
#include "ChildProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace Bench {

double Now()
{
    timespec T {};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_nsec) * 1e-9;
}

// The deadline is absolute on the same clock as Now, so a sleep cut short by a signal is taken up
// again without growing longer. For 12.25 the two fields become 12 s and 250000000 ns.
void SleepUntil(double Seconds)
{
    timespec T {};
    T.tv_sec = static_cast<time_t>(Seconds);
    T.tv_nsec = static_cast<long>((Seconds - std::floor(Seconds)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &T, nullptr) != 0) {
    }
}

TChildProcess::TChildProcess(
    const std::vector<std::string>& Argv, const std::vector<std::pair<std::string, std::string>>& Env)
{
    // Built before the fork: the child only sets and execs.
    std::vector<char*> Args;
    // The pointers lead into Argv's own strings, which outlive the exec; execv needs the closing
    // null pointer and does no PATH search, so the first entry must be a path.
    for (const std::string& A : Argv)
        Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    Pid_ = fork();
    if (Pid_ < 0)
        throw std::runtime_error("fork failed");
    if (Pid_ == 0) {
        int Null = open("/dev/null", O_RDWR);
        dup2(Null, STDIN_FILENO);
        dup2(Null, STDOUT_FILENO);
        // Looked up before Env is applied, so only the caller's own environment can keep the
        // child's error output.
        if (!std::getenv("JETTORA_BENCH_CHILD_STDERR"))
            dup2(Null, STDERR_FILENO);
        for (const auto& [Name, Value] : Env)
            setenv(Name.c_str(), Value.c_str(), 1);
        execv(Args[0], Args.data());
        std::perror(Args[0]);
        // _exit leaves the parent's copied stdio buffers unflushed and its exit handlers unrun.
        _exit(127);
    }
}

TChildProcess::~TChildProcess()
{
    Stop();
}

bool TChildProcess::Running()
{
    if (Reaped_)
        return false;
    int Status = 0;
    // WNOHANG makes this a poll: 0 while the child lives, its pid once it has ended, and that call
    // also reaps it.
    if (waitpid(Pid_, &Status, WNOHANG) == Pid_)
        Reaped_ = true;
    return !Reaped_;
}

long TChildProcess::PeakResidentKb() const
{
    std::ifstream Status("/proc/" + std::to_string(Pid_) + "/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::atol(Line.c_str() + 6);
    // Reached when no such line could be read, as with a child that has ended.
    return -1;
}

namespace {

// Calls Read with each of the process's threads' /proc directory.
template <typename TRead>
void ForEachThread(pid_t Pid, TRead Read)
{
    const std::string Tasks = "/proc/" + std::to_string(Pid) + "/task";
    DIR* Dir = opendir(Tasks.c_str());
    if (!Dir)
        return;
    while (dirent* Entry = readdir(Dir))
        if (Entry->d_name[0] != '.')
            Read(Tasks + "/" + Entry->d_name);
    closedir(Dir);
}

} // namespace

// From the scheduler's own count, in nanoseconds: /proc's stat counts in
// ticks of 10 ms, too coarse for a drag of a second.
double ProcessCpuSeconds(pid_t Pid)
{
    double Nanoseconds = 0;
    ForEachThread(Pid, [&](const std::string& Thread) {
        std::ifstream Schedstat(Thread + "/schedstat");
        double OnCpu = 0;
        if (Schedstat >> OnCpu)
            Nanoseconds += OnCpu;
    });
    return Nanoseconds * 1e-9;
}

double TChildProcess::CpuSeconds() const
{
    return ProcessCpuSeconds(Pid_);
}

long TChildProcess::Sleeps() const
{
    long Sum = 0;
    ForEachThread(Pid_, [&](const std::string& Thread) {
        std::ifstream Status(Thread + "/status");
        // The match must start the line, so nonvoluntary_ctxt_switches is not counted.
        for (std::string Line; std::getline(Status, Line);)
            if (Line.rfind("voluntary_ctxt_switches:", 0) == 0)
                Sum += std::atol(Line.c_str() + 24);
    });
    return Sum;
}

void TChildProcess::Stop()
{
    if (!Running())
        return;
    kill(Pid_, SIGTERM);
    // Polls every 5 ms for up to 2 s; a child still there is killed, and the blocking wait then
    // reaps it.
    for (double Deadline = Now() + 2; Now() < Deadline;) {
        if (!Running())
            return;
        usleep(5000);
    }
    kill(Pid_, SIGKILL);
    waitpid(Pid_, nullptr, 0);
    Reaped_ = true;
}

void PrintFigures(const std::vector<std::pair<std::string, double>>& Figures)
{
    for (const auto& [Name, Value] : Figures)
        std::printf("%s=%.4f ", Name.c_str(), Value);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace Bench
