/*
 * Times a piece of work against its floor, and measures the memory a piece of work adds. Timing
 * sums elapsed and processor seconds over the iterations and turns them into means at the end;
 * memory is read from the Linux /proc files before and after the work.
 */
#include "BenchSupport.h"

#include <malloc.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Work done on other threads, or by a database server, is not counted here.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Elapsed and processor seconds of one run of AWork, added to the totals.
struct TTimes {
  double Elapsed = 0;
  double Cpu = 0;

  double Add(const std::function<void()>& AWork) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    AWork();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Elapsed += elapsed;
    Cpu += ThreadCpuSeconds() - cpuStart;
    return elapsed;
  }
};

// A "Vm..." line of /proc/self/status, in MB.
double StatusMB(const std::string& AKey) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The colon belongs to the match, so a key that merely begins another key does not match it.
    if (line.rfind(AKey + ":", 0) != 0) continue;
    std::istringstream value(line.substr(AKey.size() + 1));
    double kB = 0;
    value >> kB;
    return kB / 1024;
  }
  return 0;
}

// Writing 5 to clear_refs sets VmHWM back to the current VmRSS.
bool ResetHighWaterMark() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.flush();
  // The stream buffers the write, so a refusal by the kernel shows only after the flush.
  return clearRefs.good();
}

}  // namespace

void MeasureAgainstFloor(benchmark::State& AState, double ATargetMs,
                         const std::function<void()>& AOurs, const std::function<void()>& AFloor) {
  TTimes ours, floor;
  for (auto _ : AState) {
    AState.SetIterationTime(ours.Add(AOurs));
    floor.Add(AFloor);
  }
  // Turns total seconds into mean milliseconds: over 4 iterations the factor is 250, so a total of
  // 0.02 s becomes 5 ms.
  const double milliseconds = 1000 / static_cast<double>(AState.iterations());
  AState.counters["floor_ms"] = floor.Elapsed * milliseconds;
  AState.counters["ratio"] = floor.Elapsed > 0 ? ours.Elapsed / floor.Elapsed : 0;
  AState.counters["cpu_ms"] = ours.Cpu * milliseconds;
  AState.counters["floor_cpu_ms"] = floor.Cpu * milliseconds;
  AState.counters["target_ms"] = ATargetMs;
}

TMemoryUse MeasureMemory(const std::function<void()>& AWork) {
  malloc_trim(0);  // memory freed earlier is given back, so reusing it shows as growth
  const bool reset = ResetHighWaterMark();
  const double before = StatusMB("VmRSS");
  AWork();
  TMemoryUse use;
  // This turns negative when the work frees more than it keeps.
  use.HeldMB = StatusMB("VmRSS") - before;
  use.PeakMB = reset ? StatusMB("VmHWM") - before : -1;
  return use;
}
