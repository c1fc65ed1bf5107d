/*
 * Reads timing and memory figures for the current process from POSIX clocks and Linux's /proc text
 * files. The two /proc readers return -1 when the entry they look for is absent.
 */
#include "engine/host/process_stats.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace engine {

namespace {
double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}  // namespace

double MsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name, in parentheses, may hold spaces; the numbered fields follow it.
    const auto close = stat.rfind(')');
    // Searching from the end copes with a name that itself contains a parenthesis.
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // The first field after the name is number 3, so the count starts there and stops at 22.
    for (int number = 3; fields >> field; ++number) {
        if (number < 22) continue;
        const double ticks = std::strtod(field.c_str(), nullptr);
        // Both times count from boot. With 100 ticks a second, 5000 ticks is 50 s; at 50.25 s
        // since boot the result is 250 ms.
        return (Seconds(CLOCK_BOOTTIME) - ticks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
    }
    return -1;
}

double ProcessCpuSeconds() {
    return Seconds(CLOCK_PROCESS_CPUTIME_ID);
}

double ThreadCpuSeconds() {
    return Seconds(CLOCK_THREAD_CPUTIME_ID);
}

long PeakRssKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        // strtol skips the blanks after the six-character label and stops before the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

}  // namespace engine
