#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/logentry.h"

// A game's time log as values, and its forms as text: the log file's lines and the CSV of an
// export.
//
// The file is text, one line per entry, fields separated by one space:
//
//     duomark-game-log 2
//     start 2026-12-14T15:30:05+0100
//     move white 1 3000 57000 60000 1 2026-12-14T15:30:08.250+0100
//     pause black 1 1200 57000 58800 1 2026-12-14T15:30:09.475+0100
//     end reset
//
// After the version line and the start of the game, each entry gives its kind, the side, its move
// number, the time it took, White's and Black's clocks after it (all times in milliseconds), the
// period and the time of day (to the millisecond; the start line has whole seconds). A move's
// clocks are those it ended with; the time a new period adds is in the "period" entry after it.
// Version 1 files read the same way: their times of day are whole seconds, and the last move of a
// period has the next period's time in its clocks already. The last line is "end" and why, once a game is over. Lines are only
// ever appended, each with its newline in one write: a line without one was cut short by a crash
// and is not read. A line that cannot be read is passed over; a file without the version line is
// not a log.
struct dmGameLog
{
    long long started = 0; // seconds since the epoch; 0: not known
    std::vector<dmLogEntry> entries;
    bool ended = false;

    // The moves that stand: the entries that are moves, but for one taken back by an Undo, which
    // the log tells as a correction that gives the move back to the side that made it.
    std::vector<size_t> MovesKept() const;
    int MoveCount() const;
    // How long the pause at that entry lasted, by the times of day: until the resumption after
    // it; -1 when the game ended in it (or the entry is no pause).
    long long PauseLengthMs(size_t index) const;
};

// Why a game ended, as the file's "end" line gives it.
enum class dmLogEnd
{
    Reset,
    Flag,
    Preset,
};

namespace dmGameLogText
{
// The version line and the start line of a game that started then.
std::string Header(long long started);
// An entry's line, with its newline.
std::string Line(const dmLogEntry& entry);
std::string EndLine(dmLogEnd why);
// Reads a log file's text. False when the text is not a log (no version line).
bool Parse(std::string_view text, dmGameLog& log);

// The game as CSV: a header row, then one row per entry (moves and events), times in seconds
// with three decimals and the time of day in local time to the millisecond; a pause row's last
// column is how long the pause lasted (empty when no resumption followed). The column names are
// English: they are a file format, not a text for the players.
std::string ToCsv(const dmGameLog& log);

// The local date and time in the form "2026-12-14T15:30:05+0100", and back; false for another form.
std::string FormatTime(long long secondsSinceEpoch);
bool ParseTime(std::string_view text, long long& secondsSinceEpoch);
// The same to the millisecond, "2026-12-14T15:30:05.123+0100"; the form without the milliseconds
// reads as a whole second.
std::string FormatTimeMs(long long msSinceEpoch);
bool ParseTimeMs(std::string_view text, long long& msSinceEpoch);
} // namespace dmGameLogText
