#pragma once

#include <functional>

typedef struct _GSource GSource;

// A one-shot timer on the window thread's event loop (GLib's, beneath the toolkit), aimed at a
// whole millisecond of the monotonic clock that the game's stopwatch reads, so that it wakes at the
// start of the millisecond a change is due in rather than somewhere within it. It is dispatched
// ahead of the toolkit's events and repaints that are due at the same time. Nothing wakes while
// it is not aimed.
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

private:
    static int Dispatch(GSource* source, int (*callback)(void*), void* data);

    std::function<void()> onWake;
    GSource* source = nullptr;
    bool aimed = false;
    long long aimedIn = 0;
    long long aimedAtUs = 0;
};
