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
        // No mode has overtime periods or blocks yet: periodsLeft and blockMovesLeft stay unset.
    }
    const dmTimeControl& current = game.GetCurrent();
    state.toMove = current.GetTurn();
    state.run = game.GetState();
    state.mode = dmWireModeName(current.GetMode());
    state.period = game.GetPeriodNumber();
    state.periodCount = static_cast<int>(game.GetPeriods().size());
    state.timeControl = dmPgnTimeControl(game.GetPeriods());
    // A flag halts the game with the mover's time used up; until the reset that follows its
    // message, that is the only trace of it, and so only the mover can have fallen.
    const bool halted = game.HasStarted() && game.GetState() == dmControlState::Stopped;
    if (halted && game.GetClock(state.toMove).GetRemaining().GetMilliseconds() <= 0)
    {
        state.fallen = {state.toMove};
        state.fellFirst = state.toMove;
    }
    return state;
}
