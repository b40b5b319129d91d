#include "engine/nextchange.h"

#include <climits>

#include "engine/timecontrol.h"

namespace
{
// What the players see at a moment, as far as a tick can change it.
struct Picture
{
    int moverTenths;
    int waiterTenths;
    int delaySeconds;
    bool moverLow;
    bool waiterLow;
    bool flag;
    dmOvertimeShown overtime; // a period spent or a block begun, though the tenths may read the same

    bool operator==(const Picture&) const = default;
};

Picture PictureAt(const dmTimeControl& period, int elapsed, int lowTimeMs)
{
    const dmMoveShown shown = period.ShownAt(-elapsed);
    // A face shows the time truncated to the tenth (and never below zero before the flag).
    return {shown.moverMs / 100,
            shown.waiterMs / 100,
            static_cast<int>((static_cast<long long>(shown.delayLeftMs) + 999) / 1000),
            lowTimeMs > 0 && shown.moverMs < lowTimeMs,
            lowTimeMs > 0 && shown.waiterMs < lowTimeMs,
            shown.expired,
            shown.overtime};
}
} // namespace

dmNextChange dmNextChangeOf(const dmTimeControl& period, int elapsedMs, int lowTimeMs)
{
    const Picture now = PictureAt(period, elapsedMs, lowTimeMs);
    // Every part of the picture moves one way only while a move runs (the mover's time and delay
    // down, the hourglass waiter's up, a threshold and the flag crossed once; an overtime's time
    // starts again only with a period or block of its own, which the picture tells apart), so once the picture
    // differs from now's it stays different: the first moment it does is found by halving.
    long long same = elapsedMs;
    long long differs = INT_MAX;
    if (elapsedMs >= INT_MAX || PictureAt(period, INT_MAX, lowTimeMs) == now)
        return {INT_MAX - static_cast<long long>(elapsedMs), 0};
    while (differs - same > 1)
    {
        const long long middle = same + (differs - same) / 2;
        if (PictureAt(period, static_cast<int>(middle), lowTimeMs) == now)
            same = middle;
        else
            differs = middle;
    }
    const Picture then = PictureAt(period, static_cast<int>(differs), lowTimeMs);
    unsigned kinds = 0;
    if (then.moverTenths != now.moverTenths || then.waiterTenths != now.waiterTenths)
        kinds |= dmTenthShown;
    if (then.delaySeconds != now.delaySeconds)
        kinds |= then.delaySeconds == 0 ? dmDelayEnds : dmDelaySecondShown;
    if (then.moverLow != now.moverLow || then.waiterLow != now.waiterLow)
        kinds |= dmLowTimeCrossed;
    if (then.flag != now.flag)
        kinds |= dmFlagFalls;
    return {differs - elapsedMs, kinds};
}
