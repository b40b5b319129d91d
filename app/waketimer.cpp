#include "app/waketimer.h"

#include <cerrno>
#include <cstdint>
#include <glib.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace
{
struct WakeSource
{
    GSource base;
    dmWakeTimer* timer;
};
} // namespace

int dmWakeTimer::Dispatch(GSource* source, int (*)(void*), void*)
{
    dmWakeTimer& timer = *reinterpret_cast<WakeSource*>(source)->timer;
    if (timer.IsExact())
    {
        // Empties the descriptor, or the loop would find it readable again at once. A wake-up
        // that comes after a Stop or a new aim in the same loop pass (nothing to read) is one the
        // aim no longer wants.
        std::uint64_t expirations = 0;
        const bool expired = read(timer.timerFd, &expirations, sizeof expirations) == sizeof expirations;
        if (!expired || !timer.aimed)
            return G_SOURCE_CONTINUE;
    }
    else
        g_source_set_ready_time(source, -1);
    timer.aimed = false;
    timer.onWake();
    return G_SOURCE_CONTINUE;
}

dmWakeTimer::dmWakeTimer(std::function<void()> wake) : onWake(std::move(wake))
{
    // No prepare or check: the source is ready when its descriptor is readable, or at its ready
    // time alone, to the microsecond, where g_timeout_add counts whole milliseconds from whenever
    // it is called.
    static GSourceFuncs funcs = {nullptr, nullptr, &dmWakeTimer::Dispatch, nullptr, nullptr, nullptr};
    source = g_source_new(&funcs, sizeof(WakeSource));
    reinterpret_cast<WakeSource*>(source)->timer = this;
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_set_name(source, "duomark wake");
    g_source_set_ready_time(source, -1);
    timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd >= 0)
        fdTag = g_source_add_unix_fd(source, timerFd, G_IO_IN);
    g_source_attach(source, nullptr);
}

dmWakeTimer::~dmWakeTimer()
{
    g_source_destroy(source);
    g_source_unref(source);
    if (timerFd >= 0)
        close(timerFd);
}

void dmWakeTimer::SetKernelTimer(long long atUs)
{
    // An it_value of zero disarms it; an aim in the past fires at once.
    itimerspec due{};
    if (atUs > 0)
    {
        due.it_value.tv_sec = static_cast<time_t>(atUs / 1000000);
        due.it_value.tv_nsec = static_cast<long>(atUs % 1000000) * 1000;
    }
    timerfd_settime(timerFd, TFD_TIMER_ABSTIME, &due, nullptr);
}

void dmWakeTimer::AimIn(long long inMs)
{
    // GLib's monotonic clock is the one the stopwatch's steady clock reads on Linux; should they
    // ever differ, a wake-up comes at most a millisecond early and is simply aimed again.
    const gint64 wholeMs = g_get_monotonic_time() / 1000;
    aimedAtUs = (wholeMs + inMs) * 1000;
    if (IsExact())
        SetKernelTimer(aimedAtUs);
    else
        g_source_set_ready_time(source, aimedAtUs);
    aimed = true;
    aimedIn = inMs;
}

void dmWakeTimer::Stop()
{
    if (IsExact())
        SetKernelTimer(0);
    else
        g_source_set_ready_time(source, -1);
    aimed = false;
}
