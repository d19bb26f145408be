#pragma once
// Clocks, medians and what the kernel tells about the machine: CPU steal from /proc/stat and
// resident memory from /proc/<pid>/status.
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

// Seconds on a monotonic clock.
double Now();
double Median(std::vector<double> values);

// The aggregate "cpu" line of /proc/stat, in clock ticks.
struct CpuTimes {
    unsigned long long total = 0;
    unsigned long long steal = 0;
};
CpuTimes ReadCpuTimes();
// The ticks from `before` to `after`.
CpuTimes Spent(const CpuTimes& before, const CpuTimes& after);
// The stolen share of some ticks, in percent.
double StealShare(const CpuTimes& spent);

// Started at construction; Percent() is the share of all CPU time that the host stole since.
class StealMeter {
public:
    StealMeter() : start(ReadCpuTimes()) {}
    double Percent() const;

private:
    CpuTimes start;
};

// Kibibytes of a process (0 = this one): resident now ("VmRSS") and at its peak ("VmHWM").
long ResidentKiB(pid_t pid = 0);
long PeakResidentKiB(pid_t pid = 0);

// The first "model name" of /proc/cpuinfo and the number of processors.
std::string CpuDescription();
// The three load averages of /proc/loadavg: other work on the machine that steal does not show.
std::string LoadAverage();

} // namespace bench
