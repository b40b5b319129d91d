#pragma once

#include <cstdio>

// For the benchmarks: when DUOMARK_WAKE_TRACE names a file at start-up, the controller writes to it
// when each new tenth was sent to the window against the moment the stopwatch reached it, when
// each flag was announced against the moment of zero, and when each wake-up came against its aim,
// all in microseconds of the monotonic clock. Read once; without it nothing is measured or written.
class dmWakeTrace
{
public:
    dmWakeTrace();
    ~dmWakeTrace();
    dmWakeTrace(const dmWakeTrace&) = delete;
    dmWakeTrace& operator=(const dmWakeTrace&) = delete;

    bool IsOn() const { return file != nullptr; }
    // Microseconds of the monotonic clock, the one the stopwatch reads.
    static long long NowUs();
    // A line of the trace: what happened, when it was due, when it came; extra is a count or 0.
    void Write(const char* what, long long dueUs, long long cameUs, long long extra = 0);

private:
    std::FILE* file = nullptr;
};
