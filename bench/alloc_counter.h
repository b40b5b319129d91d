#pragma once

// Counts the heap allocations made by one thread while a benchmark runs. Replaces the global
// operator new and, where the build allows it (not under the sanitizers), malloc itself, so that
// the toolkit's and the C libraries' allocations are seen as well as ours.
struct dmAllocCount
{
    long long news = 0;   // operator new calls
    long long mallocs = 0; // malloc, calloc and realloc calls, those made by operator new included
};

// Starts counting the allocations of the calling thread; other threads are never counted.
void dmCountAllocationsOfThisThread();
dmAllocCount dmAllocationsSoFar();
// Whether malloc is counted too (false under the sanitizers).
bool dmMallocIsCounted();
