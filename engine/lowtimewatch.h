#pragma once

#include "engine/side.h"

// The low-time warning's memory. A side's clock turns low when it runs below the threshold while
// that side is to move, and stays low until its time is at or above the threshold again (an
// increment, the time per move, time gained in the hourglass) or the game starts afresh. Each side
// is announced (a sound) only the first time it turns low in a period; turning low again in the
// same period, after an increment lifted it, announces nothing.
class dmLowTimeWatch
{
public:
    // 0 switches the warning off: nothing is low and nothing is announced.
    void SetThreshold(int ms) { threshold = ms; }
    int GetThreshold() const { return threshold; }
    // The time each move starts with when the mode gives every move the same little time (the
    // gong); 0 when it does not. A warning as large as that time would be on the whole move and
    // warn of nothing, so it then begins at a third of that time at most.
    void SetMoveTime(int ms) { moveTime = ms; }
    // The threshold in force: the preference, lowered for a short time per move.
    int ThresholdInForce() const;

    // The game as it stands: the side to move, whether its clock runs, the period and the times the
    // faces show. Returns true when a side turned low for the first time in the period.
    bool Observe(dmSide toMove, bool running, int period, const dmPerSide<int>& shownMs);
    bool IsLow(dmSide side) const { return low[side]; }
    // A new game: nothing low, nothing announced.
    void Forget();

private:
    int threshold = 0;
    int moveTime = 0;
    int period = 0;
    dmPerSide<bool> low{false, false};
    dmPerSide<bool> announced{false, false};
};
