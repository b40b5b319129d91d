#include "settings/settings.h"

namespace
{
// The clocks, move numbers, side to move and period of two games are the same.
bool SameClocks(const dmSavedGame& a, const dmSavedGame& b)
{
    return a.time == b.time && a.moveNumber == b.moveNumber && a.toMove == b.toMove && a.period == b.period;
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
