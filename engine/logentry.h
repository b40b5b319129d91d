#pragma once

#include "engine/side.h"

// What a line of a game's time log tells: a completed move, or something that happened to the
// clocks between moves.
enum class dmLogKind
{
    Move,       // a completed move
    Pause,      // the side to move's clock was paused (also by a sleep of the computer)
    Resume,     // ... and went on
    Correction, // the game's clocks were set by hand in the settings dialog
    Period,     // the next time control began
    Flag,       // the side to move ran out of time
};

// One line of a game's time log, as plain values: the side (of a move, the mover; of an event, the
// side to move), its move number, the time the move took (of a pause or flag, the move's time up
// to then), both clocks after it, the period (of a move, the one it was played in) and the time
// of day in milliseconds since the epoch, which the keeper of the log fills in. A move's clocks
// are those it ended with: time that a new period adds comes in the period entry after it.
struct dmLogEntry
{
    dmLogKind kind = dmLogKind::Move;
    dmSide side = dmSide::White;
    int moveNumber = 1;
    int tookMs = 0;
    dmPerSide<int> leftMs;
    int period = 1;
    long long timeOfDayMs = 0;

    bool operator==(const dmLogEntry& other) const = default;
};
