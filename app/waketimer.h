#pragma once

#include <functional>

typedef struct _GSource GSource;

// A one-shot timer on the window thread's event loop (GLib's, beneath the toolkit), aimed at a
// whole millisecond of the monotonic clock that the game's stopwatch reads, so that it wakes at the
// start of the millisecond a change is due in rather than somewhere within it. It is dispatched
// ahead of the toolkit's events and repaints that are due at the same time. Nothing wakes while
// it is not aimed.
//
// The loop's own timeouts wait in whole milliseconds, rounded up, so a wake-up by them alone comes
// up to a millisecond after its aim (and more on a busy machine). Where the kernel has timer file
// descriptors the loop instead waits on one, set to the aim to the nanosecond with no slack, which
// wakes its poll at that moment; without one it falls back on the loop's ready time.
class dmWakeTimer
{
public:
    explicit dmWakeTimer(std::function<void()> onWake);
    ~dmWakeTimer();
    dmWakeTimer(const dmWakeTimer&) = delete;
    dmWakeTimer& operator=(const dmWakeTimer&) = delete;

    // Wakes once, inMs whole milliseconds after the current one; replaces any earlier aim.
    void AimIn(long long inMs);
    void Stop();
    bool IsAimed() const { return aimed; }
    // The last aim, in milliseconds from when it was made.
    long long GetAimedIn() const { return aimedIn; }
    // When it was last aimed to wake, in microseconds of the monotonic clock.
    long long GetAimedAtUs() const { return aimedAtUs; }
    // Whether it waits on a timer file descriptor (the exact path) rather than the loop's timeout.
    bool IsExact() const { return timerFd >= 0; }

private:
    static int Dispatch(GSource* source, int (*callback)(void*), void* data);
    void SetKernelTimer(long long atUs);

    std::function<void()> onWake;
    GSource* source = nullptr;
    int timerFd = -1;
    void* fdTag = nullptr;
    bool aimed = false;
    long long aimedIn = 0;
    long long aimedAtUs = 0;
};
