#pragma once

namespace engine {

// Figures about this process for the benchmarks (`--bench` and the bare SDL2 baseline).

// Milliseconds since the kernel started this process: field 22 of /proc/self/stat, which
// counts clock ticks (10 ms) since boot. Negative when it cannot be read.
double MsSinceProcessStart();
// CPU seconds used so far by every thread of the process, and by the calling thread.
double ProcessCpuSeconds();
double ThreadCpuSeconds();
// The peak resident set size in KiB (VmHWM in /proc/self/status); negative when unknown.
long PeakRssKb();

}  // namespace engine
