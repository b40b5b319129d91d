#include "broadcast/boardstate.h"

#include "engine/game.h"
#include "engine/pgntimecontrol.h"

dmBoardState dmBoardStateOf(const dmGame& game, long long sequence, long long timeStampMs)
{
    dmBoardState state;
    state.sequence = sequence;
    state.timeStampMs = timeStampMs;
    for (dmSide side : dmBothSides)
    {
        const dmPlayerClock& clock = game.GetClock(side);
        // What the face shows: the running move's time up to the last tick, the committed time
        // otherwise.
        state.sides[side].remainingMs = clock.GetDisplayed().GetMilliseconds();
        state.sides[side].moveNumber = clock.GetMoveNumber();
        // The byo-yomi periods left (the running one counted) from the start; a Canadian block's
        // moves still to make once its blocks have begun.
        const dmOvertimeShown& overtime = clock.GetOvertimeShown();
        if (overtime.kind == dmOvertimeKind::Periods)
            state.sides[side].periodsLeft = overtime.count;
        else if (overtime.kind == dmOvertimeKind::Moves && overtime.active)
            state.sides[side].blockMovesLeft = overtime.count;
    }
    const dmTimeControl& current = game.GetCurrent();
    state.toMove = current.GetTurn();
    state.run = game.GetState();
    state.mode = dmWireModeName(current.GetMode());
    state.period = game.GetPeriodNumber();
    state.periodCount = static_cast<int>(game.GetPeriods().size());
    state.timeControl = dmPgnTimeControl(game.GetPeriods());
    // The flags that fell, and which was first: kept with the game until a new one (or, after a
    // flag's message that resets the game, until that reset).
    const dmFlagState& flags = game.GetFlags();
    for (dmSide side : dmBothSides)
        if (flags.fallen[side])
            state.fallen.push_back(side);
    state.fellFirst = flags.first;
    return state;
}
