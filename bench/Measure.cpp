/*
 * Takes the raw figures of the benchmark from a steady clock and from files under /proc, read
 * afresh on each call. For steal, ReadCpuTimes gives running totals, Spent subtracts two readings
 * and StealShare turns the difference into percent; StealMeter keeps the first reading and goes
 * through all three.
 */
#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace bench {

namespace {

// The number after the field's name and colon; stol skips blanks and stops at the unit, so "VmRSS:
// 2048 kB" gives 2048. A file or field that is not there gives 0.
long StatusField(pid_t pid, const std::string& field) {
    const std::string path = pid == 0 ? "/proc/self/status" : "/proc/" + std::to_string(pid) + "/status";
    std::ifstream status(path);
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

} // namespace

double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    // An even count needs the lower middle value too, the largest of those left before the middle:
    // for 4, 1, 3, 2 that is 2 beside 3, so the median is 2.5.
    const double below = *std::max_element(values.begin(), middle);
    return (below + *middle) / 2.0;
}

CpuTimes ReadCpuTimes() {
    std::ifstream stat("/proc/stat");
    std::string label;
    stat >> label;
    CpuTimes times;
    if (label != "cpu")
        return times;
    // user nice system idle iowait irq softirq steal (guest time is already inside user).
    for (int field = 0; field < 8; ++field) {
        unsigned long long ticks = 0;
        stat >> ticks;
        times.total += ticks;
        if (field == 7)
            times.steal = ticks;
    }
    return times;
}

// The ticks are unsigned, so the earlier reading must come first or the differences wrap.
CpuTimes Spent(const CpuTimes& before, const CpuTimes& after) {
    return CpuTimes{after.total - before.total, after.steal - before.steal};
}

// 10 stolen ticks of 400 give 2.5; no ticks at all give 0 instead of a division by zero.
double StealShare(const CpuTimes& spent) {
    return spent.total == 0 ? 0.0
                            : 100.0 * static_cast<double>(spent.steal) / static_cast<double>(spent.total);
}

double StealMeter::Percent() const {
    return StealShare(Spent(start, ReadCpuTimes()));
}

long ResidentKiB(pid_t pid) {
    return StatusField(pid, "VmRSS");
}

long PeakResidentKiB(pid_t pid) {
    return StatusField(pid, "VmHWM");
}

std::string CpuDescription() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    std::string model = "unknown CPU";
    while (std::getline(info, line)) {
        if (line.rfind("model name", 0) == 0) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    std::ostringstream text;
    text << model << ", " << std::thread::hardware_concurrency() << " processors";
    return text.str();
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace bench
