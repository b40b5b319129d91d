/*
 * Tells when the side to move first drops below the low-time threshold, at most once per side and
 * period unless Forget is called.
 */
#include "engine/lowtimewatch.h"

#include <algorithm>

int dmLowTimeWatch::ThresholdInForce() const
{
    // A move time of 9000 caps a threshold of 5000 at 3000.
    return moveTime > 0 ? std::min(threshold, moveTime / 3) : threshold;
}

bool dmLowTimeWatch::Observe(dmSide toMove, bool running, int currentPeriod, const dmPerSide<int>& shownMs)
{
    if (currentPeriod != period)
    {
        period = currentPeriod;
        announced = {false, false};
    }
    bool announce = false;
    const int inForce = ThresholdInForce();
    for (dmSide side : dmBothSides)
    {
        // Rising back clears low but keeps announced.
        if (inForce <= 0 || shownMs[side] >= inForce)
            low[side] = false;
        else if (running && side == toMove && !low[side])
        {
            low[side] = true;
            announce = announce || !announced[side];
            announced[side] = true;
        }
    }
    return announce;
}

void dmLowTimeWatch::Forget()
{
    low = {false, false};
    announced = {false, false};
}
