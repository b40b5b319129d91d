/*
 * Turns the signed delta of a move into changes on the two clocks, one policy per mode. OnTick
 * only previews, counting from the committed time, so d must be the move's whole total, not the
 * step since the last tick. OnMoveDone and OnHalt commit, so a given total must reach just one of
 * them.
 */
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

// With an amount of 5000, d of -3000 charges 0 and leaves 2000 of delay; d of -7000 charges -2000
// and leaves 0.
int dmDelayAdjuster::Charged(int d) const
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
    mover.Preview(dmTime(Charged(d)));
    mover.ShowDelay(DelayLeft(d));
}

void dmDelayAdjuster::OnMoveDone(dmPlayerClock& mover, dmPlayerClock&, int d)
{
    mover.Add(dmTime(Charged(d)));
    mover.ShowDelay(0);
}

// The base version would charge the free delay too.
void dmDelayAdjuster::OnHalt(dmPlayerClock& mover, dmPlayerClock& waiter, int d)
{
    OnMoveDone(mover, waiter, d);
}

std::unique_ptr<dmTimeAdjuster> dmCreateAdjuster(dmMode mode, int amount)
{
    const dmModeInfo& info = dmInfo(mode);
    return info.createAdjuster(mode, info.hasAmount ? amount : 0);
}
