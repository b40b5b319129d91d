#include "engine/lowtimewatch.h"

bool dmLowTimeWatch::Observe(dmSide toMove, bool running, int currentPeriod, const dmPerSide<int>& shownMs)
{
    if (currentPeriod != period)
    {
        period = currentPeriod;
        announced = {false, false};
    }
    bool announce = false;
    for (dmSide side : dmBothSides)
    {
        if (threshold <= 0 || shownMs[side] >= threshold)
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
