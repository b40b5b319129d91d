#pragma once

#include <algorithm>

#include "engine/playerclock.h"
#include "engine/time.h"
#include "engine/timecontrol.h"

// A closed range of whole numbers.
struct dmRange
{
    int min;
    int max;

    constexpr bool Contains(long long value) const { return value >= min && value <= max; }
    constexpr int Clamp(long long value) const { return static_cast<int>(std::clamp<long long>(value, min, max)); }
};

// What a player can set in the settings dialog. Its fields refuse anything outside these ranges as
// it is typed or pasted, and the loader brings what it reads from the configuration file into the
// same ranges, so that a hand-edited file cannot set what the dialog could not (nor a restart
// change a game the dialog set). The one value the loader leaves below its range is a clock's
// remaining time: a negative one is a flag that fell, and stays one.
namespace dmBounds
{
// The dialog's fields. Each part of a time has two digits, as on the faces; 90 minutes is an hour
// and a half, and no time passes what the faces show (clockMs).
inline constexpr dmRange hours{0, 99};
inline constexpr dmRange minutes{0, 99};
inline constexpr dmRange seconds{0, 99};
// An increment, a delay or the time per move, in whole seconds: no mode needs more than an hour.
inline constexpr dmRange amountSeconds{0, 3600};
// A move number: as far as a clock counts (no game of chess reaches move 10000).
inline constexpr dmRange moveNumber{1, dmLastMoveNumber};
// The moves that complete a control: at least one; dmNoMoveLimit (the built-in presets' value)
// and anything above dmMovesWithoutLimit mean none.
inline constexpr dmRange movesRequired{1, dmNoMoveLimit};
// The periods of a byo-yomi, or the moves of a Canadian block.
inline constexpr dmRange overtimeCount{1, 99};

// The same in the file's milliseconds.
inline constexpr dmRange clockMs{0, dmMaxClockMs}; // a start time, or a remaining time set by hand
inline constexpr dmRange amountMs{0, amountSeconds.max * 1000};
} // namespace dmBounds
