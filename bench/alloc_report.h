/*
 * Subtracts the counts read before a benchmark's loop from those read after it; the library
 * divides by the iterations.
 */
#pragma once

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

// Allocations per iteration since `before`, as benchmark counters.
inline void dmReportAllocations(benchmark::State& state, const dmAllocCount& before)
{
    // Read first, since adding the counters below may itself allocate.
    const dmAllocCount after = dmAllocationsSoFar();
    state.counters["new"] = benchmark::Counter(static_cast<double>(after.news - before.news),
                                               benchmark::Counter::kAvgIterations);
    // Where malloc is not counted, the difference would be a misleading 0.
    if (dmMallocIsCounted())
        state.counters["malloc"] = benchmark::Counter(static_cast<double>(after.mallocs - before.mallocs),
                                                      benchmark::Counter::kAvgIterations);
}
