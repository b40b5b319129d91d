#include "engine/pgntimecontrol.h"

#include <algorithm>

namespace
{
// The tag counts in whole seconds; a clock's time rounds to the nearest, and nothing is negative.
std::string Seconds(int ms)
{
    return std::to_string((std::max(ms, 0) + 500LL) / 1000);
}

// One period, as near as the tag's few forms allow:
// - the increments before and after a move are both written "+inc": the tag has one form for
//   both, and the time left after each move is the same under either;
// - Bronstein and the simple delay are both a delay ("+inc" with a "d"): the time left after each
//   move is the same under either, only what the face shows during the move differs;
// - the hourglass is the tag's sand clock, which carries no move count;
// - the gong, a fixed time for each move that nothing carries over, has no form of its own: it is
//   written as one move in that time, which is how long each move may take.
// White's start time stands for both sides: the tag has one time for a period (the WhiteClock and
// BlackClock tags give each side's own start).
std::string Descriptor(const dmSetting& period, bool last)
{
    const std::string start = Seconds(period.startTime[dmSide::White].GetMilliseconds());
    const std::string amount = Seconds(period.duration);
    std::string moves;
    // After the last period the game plays on in it and no time is added, so it is written as the
    // rest of the game whatever its move count.
    if (!last && period.movesRequired > 0 && period.movesRequired <= dmMovesWithoutLimit)
        moves = std::to_string(period.movesRequired) + "/";
    switch (period.mode)
    {
    case dmMode::Standard:
        return moves + start;
    case dmMode::AddAfter:
    case dmMode::AddBefore:
        return moves + start + "+" + amount;
    case dmMode::Bronstein:
    case dmMode::Delay:
        return moves + start + "+" + amount + "d";
    case dmMode::Hourglass:
        return "*" + start;
    case dmMode::Gong:
        return "1/" + amount;
    }
    return moves + start;
}

bool EndsTheGame(const dmSetting& period)
{
    return period.movesRequired > dmMovesWithoutLimit;
}
} // namespace

std::string dmPgnTimeControl(const std::vector<dmSetting>& periods)
{
    std::string value;
    for (size_t i = 0; i < periods.size(); ++i)
    {
        // A period with no move count is never left, so the periods after it are never played.
        const bool last = i + 1 == periods.size() || EndsTheGame(periods[i]);
        if (!value.empty())
            value += ':';
        value += Descriptor(periods[i], last);
        if (last)
            break;
    }
    return value.empty() ? "?" : value;
}
