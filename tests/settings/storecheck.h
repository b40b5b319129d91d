#pragma once

#include <string>

#include "engine/game.h"
#include "engine/timesource.h"
#include "settings/settingsstore.h"

namespace storecheck
{
// The upper bound follows the size of the mode table: with N entries, 0 to N-1 pass. Comparing as
// int lets a negative value fail.
inline bool IsMode(dmMode mode)
{
    return static_cast<int>(mode) >= 0 && static_cast<int>(mode) < static_cast<int>(dmModes().size());
}

inline bool IsOneOf(int value, int first, int last)
{
    return value >= first && value <= last;
}

inline std::string Differs(const dmSetting& a, const dmSetting& b)
{
    if (a.mode != b.mode)
        return "mode";
    if (a.duration != b.duration)
        return "duration";
    if (a.startTime[dmSide::White].GetMilliseconds() != b.startTime[dmSide::White].GetMilliseconds())
        return "white start time";
    if (a.startTime[dmSide::Black].GetMilliseconds() != b.startTime[dmSide::Black].GetMilliseconds())
        return "black start time";
    if (a.movesRequired != b.movesRequired)
        return "movesRequired";
    if (a.overtimeCount != b.overtimeCount)
        return "overtime count";
    return {};
}
} // namespace storecheck

// Why a game could not start from the settings, or an empty string when it can: every mode one
// of the table's, two or three tournament periods, a saved period the preset in play has, sides
// and run state that name one of their values, and a chain that, built the way the program
// builds it, holds the preset's records in order and stands at the saved period, halted, ready
// for the side to move's key (or, held at a flag, for a new game).
inline std::string StoreProblem(const dmSettings& settings)
{
    using storecheck::IsMode;
    using storecheck::IsOneOf;
    const dmPresets& presets = settings.presets;
    for (const dmModeInfo& info : dmModes())
        if (!IsMode(presets.Single(info.mode).mode))
            return "a single-period record holds no mode";
    for (int number = 1; number <= dmPresets::maxPeriods; ++number)
        if (!IsMode(presets.Period(number).mode))
            return "a tournament record holds no mode";
    if (!IsOneOf(presets.GetPeriodCount(), 2, dmPresets::maxPeriods))
        return "the tournament is not 2 or 3 periods";
    if (!settings.choice.tournament && !IsMode(settings.choice.mode))
        return "the preset in play is no single-period preset";
    const dmSavedGame& game = settings.game;
    if (!IsOneOf(game.period, 1, presets.CountOf(settings.choice)))
        return "the saved period is not one the preset has";
    if (!IsOneOf(dmIndex(game.toMove), 0, 1) || !IsOneOf(dmIndex(game.whitePosition), 0, 1))
        return "side to move or White's side is not 0 or 1";
    if (!IsOneOf(static_cast<int>(game.state), 0, 2))
        return "the run state is not 0, 1 or 2";

    const std::vector<dmSetting> periods = presets.PeriodsOf(settings.choice);
    if (static_cast<int>(periods.size()) != presets.CountOf(settings.choice))
        return "the chain's length is not the preset's number of periods";
    for (size_t i = 0; i < periods.size(); ++i)
        if (!storecheck::Differs(periods[i], presets.Record(settings.choice, static_cast<int>(i) + 1)).empty())
            return "the chain holds the wrong record";

    dmManualTimeSource now;
    dmGame played(now);
    played.Setup(periods, game);
    if (played.IsTournament() != settings.choice.tournament || played.GetPeriodNumber() != game.period)
        return "the game does not stand at the saved period";
    if (!storecheck::Differs(played.GetCurrentSetting(), presets.Record(settings.choice, game.period)).empty())
        return "the game plays another record than the saved period's";
    if (played.IsRunning())
        return "the game came back running";
    // A game held at its flag waits for a new game: R starts one.
    if (played.IsFrozen())
    {
        if (played.PlayerKey(played.PositionToMove()).started)
            return "a key moves the clocks held at a flag";
        played.Reset();
    }
    if (!played.PlayerKey(played.PositionToMove()).started)
        return "the side to move's key does not start the game";
    return {};
}

// The first field in which two sets of settings differ, or an empty string.
inline std::string StoreDifference(const dmSettings& a, const dmSettings& b)
{
    for (const dmModeInfo& info : dmModes())
        if (const std::string field = storecheck::Differs(a.presets.Single(info.mode), b.presets.Single(info.mode));
            !field.empty())
            return std::string(info.presetGroup) + ": " + field;
    for (int number = 1; number <= dmPresets::maxPeriods; ++number)
        if (const std::string field = storecheck::Differs(a.presets.Period(number), b.presets.Period(number));
            !field.empty())
            return "tournament period " + std::to_string(number) + ": " + field;
    if (a.presets.GetPeriodCount() != b.presets.GetPeriodCount())
        return "period count";
    if (!(a.choice == b.choice))
        return "preset in play";
    const dmSavedGame& x = a.game;
    const dmSavedGame& y = b.game;
    if (x.time[dmSide::White].GetMilliseconds() != y.time[dmSide::White].GetMilliseconds())
        return "White's time";
    if (x.time[dmSide::Black].GetMilliseconds() != y.time[dmSide::Black].GetMilliseconds())
        return "Black's time";
    if (x.moveNumber[dmSide::White] != y.moveNumber[dmSide::White] ||
        x.moveNumber[dmSide::Black] != y.moveNumber[dmSide::Black])
        return "move numbers";
    if (x.toMove != y.toMove)
        return "side to move";
    if (x.state != y.state)
        return "run state";
    if (x.whitePosition != y.whitePosition)
        return "White's side";
    if (x.period != y.period)
        return "period";
    if (!(x.overtime == y.overtime))
        return "overtime";
    if (!(x.flags == y.flags) || x.frozen != y.frozen)
        return "flags";
    if (!(a.preferences == b.preferences))
        return "preferences";
    return {};
}
