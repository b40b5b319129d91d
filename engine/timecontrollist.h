#pragma once

#include <memory>
#include <vector>

#include "engine/timecontrol.h"

// The ordered chain of the periods of one game. Owns its periods.
class dmTimeControlList
{
public:
    void Append(dmTimeControl* period);
    // Enters the next period, carrying both clocks' remaining time over. With no next period
    // the last one stays current.
    dmTimeControl* Advance();
    int GetCurrentNumber() const { return currentNumber; }
    size_t GetCount() const { return periods.size(); }

private:
    std::vector<std::unique_ptr<dmTimeControl>> periods;
    int current = -1; // index into periods; -1 until the first Advance
    int currentNumber = 1;
};
