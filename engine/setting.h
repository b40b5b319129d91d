#pragma once

#include "engine/mode.h"
#include "engine/side.h"
#include "engine/time.h"
#include "engine/timecontrol.h"

// The definition of one period: its mode and amount, the start times, and the number of moves
// that completes it. A preset is one of these, or (a tournament) a chain of two or three.
struct dmSetting
{
    dmMode mode = dmMode::Standard;
    int duration = 0; // the mode's amount in milliseconds
    dmPerSide<dmTime> startTime;
    int movesRequired = dmNoMoveLimit;
    int overtimeCount = 0; // the periods or the moves of a block, for a mode with an overtime

    bool operator==(const dmSetting& other) const = default;
};
