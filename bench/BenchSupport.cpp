#include "BenchSupport.h"

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double SecondsOf(const std::function<void()>& AWork) {
  const auto start = std::chrono::steady_clock::now();
  AWork();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A "Vm..." line of /proc/self/status, in MB.
double StatusMB(const std::string& AKey) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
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
  return clearRefs.good();
}

}  // namespace

void MeasureAgainstFloor(benchmark::State& AState, double ATargetMs,
                         const std::function<void()>& AOurs, const std::function<void()>& AFloor) {
  double ours = 0, floor = 0;
  for (auto _ : AState) {
    const double seconds = SecondsOf(AOurs);
    AState.SetIterationTime(seconds);
    ours += seconds;
    floor += SecondsOf(AFloor);
  }
  const double iterations = static_cast<double>(AState.iterations());
  AState.counters["floor_ms"] = floor / iterations * 1000;
  AState.counters["ratio"] = floor > 0 ? ours / floor : 0;
  AState.counters["target_ms"] = ATargetMs;
}

TMemoryUse MeasureMemory(const std::function<void()>& AWork) {
  malloc_trim(0);  // memory freed earlier is given back, so reusing it shows as growth
  const bool reset = ResetHighWaterMark();
  const double before = StatusMB("VmRSS");
  AWork();
  TMemoryUse use;
  use.HeldMB = StatusMB("VmRSS") - before;
  use.PeakMB = reset ? StatusMB("VmHWM") - before : -1;
  return use;
}
