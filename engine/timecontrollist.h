#pragma once

#include <memory>
#include <vector>

#include "engine/timecontrol.h"

// The ordered chain of the periods of one game.
class dmTimeControlList
{
public:
    void Append(std::unique_ptr<dmTimeControl> period);
    // Enters the next period, carrying both clocks' remaining time over. With no next period
    // the last one stays current. The first call enters the first period.
    dmTimeControl* Advance();
    // Enters period `number` (1-based, clamped to the chain) as a saved game does: the clocks are
    // left as they are, for the caller to set.
    dmTimeControl* Enter(int number);
    dmTimeControl* GetCurrent() const;
    int GetCurrentNumber() const { return current + 1; }
    size_t GetCount() const { return periods.size(); }

private:
    std::vector<std::unique_ptr<dmTimeControl>> periods;
    int current = -1; // index into periods; -1 until the first Advance
};
