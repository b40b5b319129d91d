#pragma once

#include "engine/side.h"
#include "engine/time.h"
#include "engine/timecontrol.h"

// The game in progress as a value: what is written to the configuration file and read back.
// Times are the ones the faces show. A game comes back halted: stopped, or paused in the middle
// of the side to move's move.
struct dmSavedGame
{
    dmPerSide<dmTime> time{dmTime(60000), dmTime(60000)};
    dmPerSide<int> moveNumber{1, 1};
    dmSide toMove = dmSide::White;
    dmControlState state = dmControlState::Stopped;
    dmPosition whitePosition = dmPosition::Left;
    int period = 1; // 1-based, within the chain of the current preset
};
