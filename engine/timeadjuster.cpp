#include "engine/timeadjuster.h"

#include <algorithm>

#include "engine/playerclock.h"
#include "engine/saturate.h"

namespace
{
// Sums and negations are taken in 64 bits (-INT_MIN does not exist in 32) and clamped back.
dmTime Ms(long long ms)
{
    return dmTime(dmSaturate(ms));
}
} // namespace

void dmTimeAdjuster::OnTick(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    mover.Preview(Ms(d));
}

void dmTimeAdjuster::OnHalt(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    mover.Add(Ms(d));
}

void dmStandardAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    mover.Add(Ms(d));
}

void dmIncrementAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    mover.Add(Ms(static_cast<long long>(d) + amount));
}

// The first mover has no earlier move to earn the amount from, so it is added here; after that,
// each finished move gives it to the waiter, who moves next.
void dmIncrementBeforeAdjuster::OnPeriodStart(dmPlayerClock& mover, dmPlayerClock&)
{
    mover.Add(Ms(amount));
}

void dmIncrementBeforeAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d)
{
    mover.Add(Ms(d));
    waiter.Add(Ms(amount));
}

// With an amount of 10000, a move of -12000 costs 2000 and one of -4000 costs nothing.
void dmBronsteinAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    // A move within the delay costs nothing; the Add of zero still re-sends the committed time,
    // taking the face back from the counted-down preview.
    if (-static_cast<long long>(d) >= amount)
        mover.Add(Ms(static_cast<long long>(d) + amount));
    else
        mover.Add(dmTime(0));
}

int dmHourglassAdjuster::Given(int d) const
{
    return dmSaturate(-static_cast<long long>(d));
}

void dmHourglassAdjuster::OnTick(dmPlayerClock& mover, dmPlayerClock& waiter, int d)
{
    mover.Preview(Ms(d));
    waiter.Preview(dmTime(Given(d)));
}

void dmHourglassAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d)
{
    mover.Add(Ms(d));
    waiter.Add(dmTime(Given(d)));
}

// The base version would commit only the mover's loss and drop what the waiter gained.
void dmHourglassAdjuster::OnHalt(dmPlayerClock& mover, dmPlayerClock& waiter, int d)
{
    OnMoveDone(mover, waiter, d);
}

void dmGongAdjuster::OnPeriodStart(dmPlayerClock& mover, dmPlayerClock& waiter)
{
    mover.ResetTo(dmTime(amount));
    waiter.ResetTo(dmTime(amount));
}

// The time used is ignored, since the mover's clock goes back to the full amount.
void dmGongAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock&, int)
{
    mover.ResetTo(dmTime(amount));
}

int dmDelayAdjuster::Charged(const dmPlayerClock&, int d) const
{
    // d is at most 0 and amount at least 0, so the sum cannot overflow in 64 bits.
    return dmSaturate(std::min<long long>(0, static_cast<long long>(d) + amount));
}

int dmDelayAdjuster::DelayLeft(int d) const
{
    return static_cast<int>(std::max<long long>(0, static_cast<long long>(d) + amount));
}

void dmDelayAdjuster::OnTick(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    mover.Preview(dmTime(Charged(mover, d)));
    mover.ShowDelay(DelayLeft(d));
}

void dmDelayAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    mover.Add(dmTime(Charged(mover, d)));
    mover.ShowDelay(0);
}

// The base version would charge the free delay too.
void dmDelayAdjuster::OnHalt(dmPlayerClock& mover, dmPlayerClock& waiter, int d)
{
    OnMoveDone(mover, waiter, d);
}

void dmOvertimeAdjuster::Commit(dmPlayerClock& mover, const Moment& moment, long long ms)
{
    mover.SetOvertime(moment.overtime);
    mover.ResetTo(dmTime(dmSaturate(ms)));
    mover.Add(dmTime(0));
}

int dmOvertimeAdjuster::Charged(const dmPlayerClock& mover, int d) const
{
    return dmSaturate(At(mover, d).shownMs - mover.GetRemaining().GetMilliseconds());
}

void dmOvertimeAdjuster::OnTick(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    mover.Preview(dmTime(Charged(mover, d)));
    mover.ShowOvertime(OvertimeAt(mover, d));
}

void dmOvertimeAdjuster::OnHalt(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    // A halt ends the move where it stands: the countdown is kept as it is, not renewed.
    const Moment moment = At(mover, d);
    Commit(mover, moment, moment.shownMs);
    mover.ShowOvertime(OvertimeAt(mover, 0));
}

int dmByoyomiAdjuster::Spare(const dmOvertime& overtime) const
{
    // A side in its periods has spent at least the one that runs.
    return std::max(0, count - std::max(overtime.active ? 1 : 0, overtime.used));
}

dmOvertimeAdjuster::Moment dmByoyomiAdjuster::At(const dmPlayerClock& mover, int d) const
{
    const long long left = mover.GetRemaining().GetMilliseconds();
    const long long t = -static_cast<long long>(d);
    const dmOvertime& start = mover.GetOvertime();
    if (t < left)
        return {left - t, start};
    const long long spare = Spare(start);
    const long long period = amount;
    const long long past = t - left; // into the overtime beyond the countdown the move began with
    const long long spent = period > 0 ? past / period + 1 : spare + 1;
    if (spent > spare)
        return {left + spare * period - t, {true, count}};
    return {period - past % period, {true, static_cast<int>(start.used + spent)}};
}

void dmByoyomiAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    const Moment moment = At(mover, d);
    // A move made within a period gives the whole period back for the next move.
    Commit(mover, moment, moment.overtime.active ? amount : moment.shownMs);
    mover.ShowOvertime(OvertimeAt(mover, 0));
}

dmOvertimeShown dmByoyomiAdjuster::OvertimeAt(const dmPlayerClock& mover, int d) const
{
    const Moment moment = At(mover, d);
    const int spare = Spare(moment.overtime);
    // The running period counts as left while it runs; none is left once the flag fell.
    const bool flag = moment.shownMs <= 0 && moment.overtime.active;
    return {dmOvertimeKind::Periods, moment.overtime.active, flag ? 0 : spare + (moment.overtime.active ? 1 : 0),
            amount};
}

dmOvertimeAdjuster::Moment dmCanadianAdjuster::At(const dmPlayerClock& mover, int d) const
{
    const long long left = mover.GetRemaining().GetMilliseconds();
    const long long t = -static_cast<long long>(d);
    const dmOvertime& start = mover.GetOvertime();
    if (start.active || t < left)
        return {left - t, start};
    // The main time ran out during this move: the first block began then.
    return {left + amount - t, {true, 0}};
}

void dmCanadianAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    Moment moment = At(mover, d);
    long long ms = moment.shownMs;
    if (moment.overtime.active && ++moment.overtime.used >= count)
    {
        // The block's moves are made: a fresh block, and what was left of this one is gone.
        moment.overtime.used = 0;
        ms = amount;
    }
    Commit(mover, moment, ms);
    mover.ShowOvertime(OvertimeAt(mover, 0));
}

dmOvertimeShown dmCanadianAdjuster::OvertimeAt(const dmPlayerClock& mover, int d) const
{
    const Moment moment = At(mover, d);
    return {dmOvertimeKind::Moves, moment.overtime.active, std::max(0, count - std::max(0, moment.overtime.used)), 0};
}

std::unique_ptr<dmTimeAdjuster> dmCreateAdjuster(dmMode mode, int amount, int count)
{
    const dmModeInfo& info = dmInfo(mode);
    const int periods = info.overtime == dmOvertimeKind::None ? 0 : std::max(1, count);
    return info.createAdjuster(mode, info.hasAmount ? amount : 0, periods);
}
