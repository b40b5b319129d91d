#include "settings/settings.h"

namespace
{
// The clocks, move numbers, side to move, period and overtimes of two games are the same.
bool SameClocks(const dmSavedGame& a, const dmSavedGame& b)
{
    return a.time == b.time && a.moveNumber == b.moveNumber && a.toMove == b.toMove && a.period == b.period &&
           a.overtime == b.overtime;
}
} // namespace

bool dmAtStartOfGame(const dmSettings& settings)
{
    const dmSavedGame start = dmStartOfGame(settings.presets.Record(settings.choice, 1), settings.game.whitePosition);
    return SameClocks(settings.game, start) && settings.game.state == dmControlState::Stopped;
}

dmSettingsEdit dmEditOf(const dmSettings& before, const dmSettings& after)
{
    if (!(after.choice == before.choice) || after.presets.CountOf(after.choice) != before.presets.CountOf(before.choice))
        return dmSettingsEdit::newGame;
    if (SameClocks(before.game, after.game))
        return dmSettingsEdit::none;
    return dmAtStartOfGame(after) ? dmSettingsEdit::restart : dmSettingsEdit::correction;
}

dmSavedGame dmGameAfterEdit(const dmSettings& before, const dmSettings& after)
{
    const dmSettingsEdit edit = dmEditOf(before, after);
    if (edit != dmSettingsEdit::newGame)
    {
        dmSavedGame game = after.game;
        if (edit == dmSettingsEdit::correction)
            game.frozen = false;
        else if (edit == dmSettingsEdit::restart)
        {
            game.flags = dmFlagState{};
            game.frozen = false;
        }
        return game;
    }
    return dmStartOfGame(after.presets.Record(after.choice, 1), after.game.whitePosition);
}

dmEditOutcome dmOutcomeOf(const dmSettings& before, const dmSettings& after)
{
    dmEditOutcome outcome;
    outcome.edit = dmEditOf(before, after);
    if (outcome.edit == dmSettingsEdit::newGame)
    {
        outcome.typedClocksLost =
            !SameClocks(after.game, before.game) && !SameClocks(after.game, dmGameAfterEdit(before, after));
        return outcome;
    }
    if (outcome.edit == dmSettingsEdit::restart)
        return outcome;
    // A control's start times are taken when it begins: those of a control still to come count in
    // this game. A gong's start time is its time for each move, which counts from the next move.
    for (int period = 1; period <= after.game.period; ++period)
    {
        const dmSetting& now = after.presets.Record(after.choice, period);
        const dmSetting& was = before.presets.Record(before.choice, period);
        if (!(now.startTime == was.startTime) && !dmInfo(now.mode).amountIsMoveTime)
            outcome.startTimesLater = true;
    }
    return outcome;
}
