#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// What the outside watchers share: the program under watch, started by exec
// as a user starts it, and what the kernel tells of it.
namespace Bench {

// A clock that only moves forward, in seconds.
double Now();
void SleepUntil(double Seconds);

class TChildProcess {
public:
    // Runs Argv with its output sent away, Env added to the environment.
    explicit TChildProcess(const std::vector<std::string>& Argv,
        const std::vector<std::pair<std::string, std::string>>& Env = {});
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    pid_t Pid() const { return Pid_; }
    bool Running();
    // The most the process has held resident so far, in KiB.
    long PeakResidentKb() const;
    // CPU time of all its threads so far, in seconds.
    double CpuSeconds() const;
    // How often its threads gave up the processor to wait: each is a wake-up.
    long Sleeps() const;
    // Asks it to end, then makes it.
    void Stop();

private:
    pid_t Pid_ = -1;
    bool Reaped_ = false;
};

double ProcessCpuSeconds(pid_t Pid);

// Prints the figures as name=value pairs on one line.
void PrintFigures(const std::vector<std::pair<std::string, double>>& Figures);

} // namespace Bench
