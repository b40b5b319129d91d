/*
 * Turns the system's steady, boot-time and wall clocks into whole milliseconds, the first two
 * through one shared stateless object.
 */
#include "engine/timesource.h"

#include <chrono>

#include <time.h>

namespace
{
class dmSteadyTimeSource : public dmTimeSource
{
public:
    long long NowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    long long BootMs() const override
    {
#ifdef CLOCK_BOOTTIME
        timespec now{};
        // 5 s and 2999999 ns give 5002; if the call fails, the steady count below stands in.
        if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
            return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
        return NowMs();
    }
};
} // namespace

long long dmWallClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

const dmTimeSource& dmTimeSource::Steady()
{
    // Built on the first call, and only once even when threads race.
    static const dmSteadyTimeSource steady;
    return steady;
}
