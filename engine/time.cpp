/*
 * Converts between a millisecond total and its clock digits.
 */
#include "engine/time.h"

#include "engine/saturate.h"

dmTime::dmTime(int h, int m, int s, int t)
    : hours(h), minutes(m), seconds(s), tenths(t),
      milliseconds(dmSaturate(h * 3600000LL + m * 60000LL + s * 1000LL + t * 100LL))
{
}

dmTime::dmTime(int ms)
{
    SetMilliseconds(ms);
}

void dmTime::SetMilliseconds(int ms)
{
    // Division truncates toward zero, so -1500 gives -1 seconds and -5 tenths.
    milliseconds = ms;
    hours = ms / 3600000;
    minutes = (ms % 3600000) / 60000;
    const int r = (ms % 3600000) % 60000;
    seconds = r / 1000;
    tenths = (r % 1000) / 100;
}
