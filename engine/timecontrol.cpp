#include "engine/timecontrol.h"

#include <utility>

#include "engine/playerclock.h"
#include "engine/timeadjuster.h"

namespace
{
// The period's mode comes from the adjuster's run-time class, in the order of the control codes.
int ModeCodeOf(const dmTimeAdjuster& adjuster)
{
    const wxClassInfo* const modes[] = {
        wxCLASSINFO(dmStandardAdjuster),  wxCLASSINFO(dmIncrementAdjuster),
        wxCLASSINFO(dmIncrementBeforeAdjuster), wxCLASSINFO(dmBronsteinAdjuster),
        wxCLASSINFO(dmHourglassAdjuster), wxCLASSINFO(dmGongAdjuster),
    };
    for (int code = 0; code < 6; ++code)
        if (adjuster.IsKindOf(modes[code]))
            return code;
    return 0;
}
} // namespace

dmTimeControl::dmTimeControl(dmTimeAdjuster* periodAdjuster) : adjuster(periodAdjuster)
{
    adjuster->SetControl(this);
    modeCode = ModeCodeOf(*adjuster);
}

dmTimeControl::~dmTimeControl()
{
    delete adjuster;
}

void dmTimeControl::SetClock(int side, dmPlayerClock* clock)
{
    (side == 0 ? whiteClock : blackClock) = clock;
}

dmPlayerClock* dmTimeControl::GetClock(int side) const
{
    return side == 0 ? whiteClock : blackClock;
}

void dmTimeControl::SetTurn(int newTurn)
{
    // Only 0 and 1 are sides; anything else would make the swap in MoveDone run off the pair.
    turn = newTurn != 0 ? 1 : 0;
    mover = turn == 0 ? whiteClock : blackClock;
    waiter = turn == 0 ? blackClock : whiteClock;
    mover->SetToMove(true);
    waiter->SetToMove(false);
}

void dmTimeControl::SetStartTime(int side, const dmTime& time)
{
    (side == 0 ? whiteStart : blackStart) = time;
}

const dmTime& dmTimeControl::GetStartTime(int side) const
{
    return side == 0 ? whiteStart : blackStart;
}

int dmTimeControl::GetAmount() const
{
    return adjuster->GetAmount();
}

void dmTimeControl::Begin(bool resuming)
{
    if (!resuming)
        adjuster->OnPeriodStart();
    state = Running;
}

bool dmTimeControl::Tick(int delta)
{
    adjuster->OnTick(delta);
    return mover->WouldExpire(delta);
}

void dmTimeControl::Pause(int delta)
{
    adjuster->OnTick(delta);
    state = Paused;
}

void dmTimeControl::Halt(int delta)
{
    adjuster->OnHalt(delta);
    state = Stopped;
}

bool dmTimeControl::MoveDone(int delta)
{
    mover->NextMove();
    // Only Black's move can end a period: the test uses the turn before the swap below.
    const bool complete = mover->GetMoveNumber() > lastMove && turn == 1;
    adjuster->OnMoveDone(delta);
    mover->ShowIdle();
    waiter->ShowActive();
    std::swap(mover, waiter);
    turn = 1 - turn;
    return complete;
}
