/*
 * Holds one trace file from construction to destruction and writes each event to it as a line of
 * four space-separated fields.
 */
#include "app/waketrace.h"

#include <chrono>
#include <cstdlib>

dmWakeTrace::dmWakeTrace()
{
    // An unset or empty variable, or a failed open, leaves file null and IsOn() false; "w" empties
    // an earlier trace.
    if (const char* path = std::getenv("DUOMARK_WAKE_TRACE"); path && *path)
        file = std::fopen(path, "w");
}

dmWakeTrace::~dmWakeTrace()
{
    if (file)
        std::fclose(file);
}

long long dmWakeTrace::NowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Call only while IsOn(): file is used here without a null check.
void dmWakeTrace::Write(const char* what, long long dueUs, long long cameUs, long long extra)
{
    // Line by line: the benchmark ends the program with a kill.
    std::fprintf(file, "%s %lld %lld %lld\n", what, dueUs, cameUs, extra);
    std::fflush(file);
}
