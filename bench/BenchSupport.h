#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// Runs AOurs, then AFloor, once per iteration and times each. The benchmark's time is the
// elapsed time of AOurs (register it with UseManualTime); the counters give the floor's mean
// elapsed time, the ratio of the two means, the processor time of this thread in each (which a
// busy machine disturbs less) and the target, all in milliseconds.
void MeasureAgainstFloor(benchmark::State& AState, double ATargetMs,
                         const std::function<void()>& AOurs, const std::function<void()>& AFloor);

// Resident memory that AWork added to the process: the high-water mark while it ran and what it
// still held when it returned, in MB above the resident size before it. PeakMB is negative when
// the kernel does not let the high-water mark be reset.
struct TMemoryUse {
  double PeakMB = 0;
  double HeldMB = 0;
};
TMemoryUse MeasureMemory(const std::function<void()>& AWork);
