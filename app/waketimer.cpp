#include "app/waketimer.h"

#include <glib.h>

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
    g_source_set_ready_time(source, -1);
    timer.aimed = false;
    timer.onWake();
    return G_SOURCE_CONTINUE;
}

dmWakeTimer::dmWakeTimer(std::function<void()> wake) : onWake(std::move(wake))
{
    // No prepare or check: the source is ready at its ready time alone, to the microsecond, where
    // g_timeout_add counts whole milliseconds from whenever it is called.
    static GSourceFuncs funcs = {nullptr, nullptr, &dmWakeTimer::Dispatch, nullptr, nullptr, nullptr};
    source = g_source_new(&funcs, sizeof(WakeSource));
    reinterpret_cast<WakeSource*>(source)->timer = this;
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_set_name(source, "duomark wake");
    g_source_set_ready_time(source, -1);
    g_source_attach(source, nullptr);
}

dmWakeTimer::~dmWakeTimer()
{
    g_source_destroy(source);
    g_source_unref(source);
}

void dmWakeTimer::AimIn(long long inMs)
{
    // GLib's monotonic clock is the one the stopwatch's steady clock reads on Linux; should they
    // ever differ, a wake-up comes at most a millisecond early and is simply aimed again.
    const gint64 wholeMs = g_get_monotonic_time() / 1000;
    aimedAtUs = (wholeMs + inMs) * 1000;
    g_source_set_ready_time(source, aimedAtUs);
    aimed = true;
    aimedIn = inMs;
}

void dmWakeTimer::Stop()
{
    g_source_set_ready_time(source, -1);
    aimed = false;
}
