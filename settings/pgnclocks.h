#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/setting.h"
#include "settings/gamelog.h"
#include "settings/pgnreader.h"

// A game of a PGN file with the clock's times: after each main-line move a comment with the
// mover's clock after it ("{ [%clk 0:04:58] }", in press order from the game's log; after the move
// that completes a control, with the next control's time added, as the face shows it), and the
// tags TimeControl, WhiteClock and BlackClock for the preset the game was played under.
struct dmPgnClockOptions
{
    bool tenths = false;    // "[%clk 0:02:58.6]" rather than whole seconds
    bool moveTimes = false; // each move's own time too, "[%emt 0:00:07]"
};

// h:mm:ss, or h:mm:ss.t, cut to the second (or tenth) as the faces show it; never negative.
std::string dmPgnClockTime(int ms, bool tenths);

// The PGN text with `game` (one of dmReadPgn(text)'s) written anew with the clocks of the log's
// moves, and everything around it as it was. The game's moves must be as many as the log's
// (dmGameLog::MoveCount) and all of them readable; the clocks and times in its comments before
// are replaced, the other comments are kept, a move's comments joined into one.
std::string dmPgnWithClocks(std::string_view text, const dmPgnGame& game, const dmGameLog& log,
                            const std::vector<dmSetting>& periods, const dmPgnClockOptions& options);
