#pragma once
// The resident memory of this process as the kernel counts it, for benchmarks that report what their
// work added beside the time it took.

#include <cstring>
#include <fstream>
#include <string>

// Resident memory in kB from /proc/self/status: the current ("VmRSS:") or the peak ("VmHWM:"); -1 when
// the field is missing.
inline long Bench_StatusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));
    }
    return -1;
}

// Starts the peak over from the present resident memory, so that the peak read later is the work's own.
inline bool Bench_ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}
