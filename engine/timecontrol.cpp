/*
 * Runs one period by passing each event of a move to the adjuster that Charging picks. Tick and
 * Pause preview the running move, ShownAt computes the same figures without drawing, and Halt and
 * MoveDone commit it. Both clocks must be set before a turn is set or a move is played.
 */
#include "engine/timecontrol.h"

#include "engine/playerclock.h"
#include "engine/timeadjuster.h"

dmTimeControl::dmTimeControl(std::unique_ptr<dmTimeAdjuster> periodAdjuster) : adjuster(std::move(periodAdjuster))
{
}

// Defined here, where dmTimeAdjuster is complete; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
dmTimeControl::~dmTimeControl() = default;

void dmTimeControl::SetTurn(dmSide newTurn)
{
    // Assigned first, because GetMover and GetWaiter look the clocks up by turn.
    turn = newTurn;
    GetMover()->SetToMove(true);
    GetWaiter()->SetToMove(false);
}

dmMode dmTimeControl::GetMode() const
{
    // Still the period's own mode after StopAddingTime, which only changes what Charging returns.
    return adjuster->GetMode();
}

int dmTimeControl::GetAmount() const
{
    return adjuster->GetAmount();
}

void dmTimeControl::StopAddingTime()
{
    // The overtimes keep theirs too: a period renewed, or a block begun, is the time the move has,
    // not time added to it.
    const dmModeInfo& info = dmInfo(GetMode());
    if (!plain && info.hasAmount && !info.amountIsMoveTime && info.overtime == dmOvertimeKind::None)
        plain = std::make_unique<dmStandardAdjuster>(dmMode::Standard, 0);
}

void dmTimeControl::Begin(bool resuming)
{
    // A resumed period skips this, or the gong would refill both clocks and an increment given
    // beforehand would be added twice.
    if (!resuming)
        Charging().OnPeriodStart(*GetMover(), *GetWaiter());
    state = dmControlState::Running;
}

bool dmTimeControl::Expired(int delta) const
{
    // With a 5000 ms delay, a delta of -7000 charges only -2000.
    return GetMover()->WouldExpire(Charging().Charged(*GetMover(), delta));
}

bool dmTimeControl::Tick(int delta)
{
    Charging().OnTick(*GetMover(), *GetWaiter(), delta);
    return Expired(delta);
}

dmMoveShown dmTimeControl::ShownAt(int delta) const
{
    return {GetMover()->Previewed(dmTime(Charging().Charged(*GetMover(), delta))),
            GetWaiter()->Previewed(dmTime(Charging().Given(delta))), Charging().DelayLeft(delta), Expired(delta),
            Charging().OvertimeAt(*GetMover(), delta)};
}

void dmTimeControl::Pause(int delta)
{
    Charging().OnTick(*GetMover(), *GetWaiter(), delta);
    state = dmControlState::Paused;
}

void dmTimeControl::Halt(int delta)
{
    Charging().OnHalt(*GetMover(), *GetWaiter(), delta);
    state = dmControlState::Stopped;
}

bool dmTimeControl::MoveDone(int delta)
{
    dmPlayerClock& mover = *GetMover();
    dmPlayerClock& waiter = *GetWaiter();
    // Counted before the test below: with lastMove 40, Black's number must read 41 to complete the
    // period.
    mover.NextMove();
    // Only Black's move can end a period.
    const bool complete = mover.GetMoveNumber() > lastMove && turn == dmSide::Black;
    Charging().OnMoveDone(mover, waiter, delta);
    mover.ShowIdle();
    waiter.ShowActive();
    turn = dmOther(turn);
    return complete;
}

void dmTimeControl::ShowOvertime() const
{
    for (dmSide side : dmBothSides)
        if (dmPlayerClock* clock = clocks[side])
            clock->ShowOvertime(Charging().OvertimeAt(*clock, 0));
}
