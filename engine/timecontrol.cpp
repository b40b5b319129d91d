#include "engine/timecontrol.h"

#include "engine/playerclock.h"
#include "engine/timeadjuster.h"

dmTimeControl::dmTimeControl(std::unique_ptr<dmTimeAdjuster> periodAdjuster) : adjuster(std::move(periodAdjuster))
{
}

dmTimeControl::~dmTimeControl() = default;

void dmTimeControl::SetTurn(dmSide newTurn)
{
    turn = newTurn;
    GetMover()->SetToMove(true);
    GetWaiter()->SetToMove(false);
}

dmMode dmTimeControl::GetMode() const
{
    return adjuster->GetMode();
}

int dmTimeControl::GetAmount() const
{
    return adjuster->GetAmount();
}

void dmTimeControl::Begin(bool resuming)
{
    if (!resuming)
        adjuster->OnPeriodStart(*GetMover(), *GetWaiter());
    state = dmControlState::Running;
}

bool dmTimeControl::Expired(int delta) const
{
    return GetMover()->WouldExpire(adjuster->Charged(*GetMover(), delta));
}

bool dmTimeControl::Tick(int delta)
{
    adjuster->OnTick(*GetMover(), *GetWaiter(), delta);
    return Expired(delta);
}

dmMoveShown dmTimeControl::ShownAt(int delta) const
{
    return {GetMover()->Previewed(dmTime(adjuster->Charged(*GetMover(), delta))),
            GetWaiter()->Previewed(dmTime(adjuster->Given(delta))), adjuster->DelayLeft(delta), Expired(delta),
            adjuster->OvertimeAt(*GetMover(), delta)};
}

void dmTimeControl::Pause(int delta)
{
    adjuster->OnTick(*GetMover(), *GetWaiter(), delta);
    state = dmControlState::Paused;
}

void dmTimeControl::Halt(int delta)
{
    adjuster->OnHalt(*GetMover(), *GetWaiter(), delta);
    state = dmControlState::Stopped;
}

bool dmTimeControl::MoveDone(int delta)
{
    dmPlayerClock& mover = *GetMover();
    dmPlayerClock& waiter = *GetWaiter();
    mover.NextMove();
    // Only Black's move can end a period.
    const bool complete = mover.GetMoveNumber() > lastMove && turn == dmSide::Black;
    adjuster->OnMoveDone(mover, waiter, delta);
    mover.ShowIdle();
    waiter.ShowActive();
    turn = dmOther(turn);
    return complete;
}

void dmTimeControl::ShowOvertime() const
{
    for (dmSide side : dmBothSides)
        if (dmPlayerClock* clock = clocks[side])
            clock->ShowOvertime(adjuster->OvertimeAt(*clock, 0));
}
