#pragma once

// The overtime after a period's main time: periods of a fixed length, each renewed by a move made
// within it (byo-yomi), or blocks of a number of moves in a fixed time (Canadian).
enum class dmOvertimeKind
{
    None,
    Periods,
    Moves,
};

// Where one side stands in its overtime, as of the start of its move. `used` counts the periods
// spent from the reserve (byo-yomi) or the moves made in the running block (Canadian); the
// clock's remaining time is then the running period's or block's countdown.
struct dmOvertime
{
    bool active = false; // the main time is spent
    int used = 0;

    bool operator==(const dmOvertime&) const = default;
};

// What a face shows of a side's overtime under its move number.
struct dmOvertimeShown
{
    dmOvertimeKind kind = dmOvertimeKind::None;
    bool active = false;
    int count = 0;    // periods left (the running one included), or moves still to make in the block
    int periodMs = 0; // a byo-yomi period's length

    bool operator==(const dmOvertimeShown&) const = default;
};
