#pragma once

#include "engine/overtime.h"
#include <optional>

#include "engine/setting.h"
#include "engine/side.h"
#include "engine/time.h"
#include "engine/timecontrol.h"

// The flags that fell in a game: which side's fell first (an arbiter settles a claim by it), whose
// have fallen, and whether one fell in the last period, after which no increment or delay is given
// to either side.
struct dmFlagState
{
    std::optional<dmSide> first;
    dmPerSide<bool> fallen;
    bool inLastPeriod = false;

    bool Any() const { return first.has_value(); }
    bool operator==(const dmFlagState& other) const = default;
};

// The game in progress as a value: what is written to the configuration file and read back.
// A game comes back halted: stopped, or paused in the middle of the side to move's move. Of a
// move in progress the part already used is kept with the times before it, so that the move goes
// on as if there had been no restart (a delay, an increment and the time per move apply to the
// whole move).
struct dmSavedGame
{
    dmPerSide<dmTime> time{dmTime(60000), dmTime(60000)}; // as the faces show them
    dmPerSide<dmTime> committed;                          // before the move in progress
    int moveElapsed = 0; // of the move in progress; 0: none, and committed is not used
    dmPerSide<int> moveNumber{1, 1};
    dmSide toMove = dmSide::White;
    dmControlState state = dmControlState::Stopped;
    dmPosition whitePosition = dmPosition::Left;
    int period = 1; // 1-based, within the chain of the current preset
    dmPerSide<dmOvertime> overtime; // before the move in progress, as committed is
    dmFlagState flags;
    // Halted by a flag with the clocks kept as they fell: no key plays on until a new game, or a
    // correction by hand.
    bool frozen = false;
};

// A game at the start of a preset whose first period is `first`: its start times, move 1 for both,
// White to move, stopped. Where each move starts with the mode's amount (the gong), both clocks
// start with it: it is the time the first move has, whatever start time the record holds.
inline dmSavedGame dmStartOfGame(const dmSetting& first, dmPosition whitePosition)
{
    dmSavedGame start;
    start.time = dmInfo(first.mode).amountIsMoveTime ? dmPerSide<dmTime>{dmTime(first.duration), dmTime(first.duration)}
                                                     : first.startTime;
    start.whitePosition = whitePosition;
    return start;
}
