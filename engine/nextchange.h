#pragma once

class dmTimeControl;

// The kinds of moment at which something changes while a move runs: on the faces (a new tenth on
// either clock, a whole second of the delay, the delay's end, a clock crossing the low-time
// threshold) or in the game (the flag). Several may fall on the same millisecond.
enum dmMomentKind : unsigned
{
    dmTenthShown = 1u << 0,
    dmDelaySecondShown = 1u << 1,
    dmDelayEnds = 1u << 2,
    dmLowTimeCrossed = 1u << 3,
    dmFlagFalls = 1u << 4,
};

// The next such moment of a running move: how far ahead of now, and what happens then. kinds is 0
// when nothing at all changes in the move's range of time.
struct dmNextChange
{
    long long inMs = 0;
    unsigned kinds = 0;
};

// The first millisecond after `elapsedMs` into the running move of `period` at which a tick would
// show or decide something it would not at `elapsedMs`. lowTimeMs is the warning's threshold in
// force (0: none). Found from what the period itself says a tick shows, so it is exact for every
// mode without knowing any of them.
dmNextChange dmNextChangeOf(const dmTimeControl& period, int elapsedMs, int lowTimeMs);
