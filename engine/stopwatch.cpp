/*
 * Measures by subtracting an origin from the time source, so freezing only stores a reading.
 */
#include "engine/stopwatch.h"

#include "engine/timesource.h"

dmStopwatch::dmStopwatch(const dmTimeSource& timeSource) : source(&timeSource)
{
    Start(0);
}

long long dmStopwatch::Live() const
{
    return source->NowMs() - origin;
}

void dmStopwatch::Start(long long startAt)
{
    origin = source->NowMs() - startAt;
    frozen = false;
}

void dmStopwatch::Freeze()
{
    frozenValue = Live();
    frozen = true;
}

void dmStopwatch::FreezeAt(long long reading)
{
    frozenValue = reading;
    frozen = true;
}

void dmStopwatch::Continue()
{
    // Moving the origin leaves out the time spent frozen: frozen at 2000, it reads on from 2000.
    Start(frozen ? frozenValue : 0);
}

long long dmStopwatch::Read() const
{
    return frozen ? frozenValue : Live();
}
