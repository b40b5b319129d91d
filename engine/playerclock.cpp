/*
 * Keeps one side's committed time, move number, delay and overtime line, and passes changes on to
 * a face that may be absent. Preview shows a time without committing it, while Add and ResetTo
 * replace the committed time and the displayed one together. Sums go through one capped helper, so
 * previewed and committed times obey the same limits.
 */
#include "engine/playerclock.h"

#include <algorithm>

#include "engine/clockview.h"
#include "engine/saturate.h"

namespace
{
// No clock holds more than the faces can show; a full clock plus an increment sticks there. Below,
// a clock saturates at the 32-bit limit rather than wrapping round.
dmTime Capped(long long ms)
{
    return dmTime(dmSaturate(std::min<long long>(ms, dmMaxClockMs)));
}

dmTime Sum(const dmTime& a, const dmTime& b)
{
    return Capped(static_cast<long long>(a.GetMilliseconds()) + b.GetMilliseconds());
}
} // namespace

// Null detaches. A new face gets the side index and any overtime line, but not the time, move
// number or delay.
void dmPlayerClock::AttachFace(dmClockView* view)
{
    face = view;
    if (face)
    {
        face->SetSideIndex(sideIndex);
        // A new face starts without a line; it is told of one the clock already shows.
        if (overtimeShown.kind != dmOvertimeKind::None)
            face->ShowOvertime(overtimeShown);
    }
}

void dmPlayerClock::SetSideIndex(int i)
{
    sideIndex = i;
    if (face)
        face->SetSideIndex(i);
}

void dmPlayerClock::Show()
{
    shown = 1;
    if (face)
        face->SetShown(1);
}

bool dmPlayerClock::WouldExpire(int deltaMs) const
{
    // Reaching exactly zero counts: 5000 left with a delta of -5000 expires.
    return static_cast<long long>(remaining.GetMilliseconds()) + deltaMs <= 0;
}

int dmPlayerClock::Previewed(const dmTime& delta) const
{
    return Sum(remaining, delta).GetMilliseconds();
}

void dmPlayerClock::Preview(const dmTime& delta)
{
    // Previews don't accumulate: from 60000, deltas of -100 and then -200 show 59900 and 59800.
    displayed = Sum(remaining, delta);
    if (face)
        face->ShowTime(displayed);
}

void dmPlayerClock::Add(const dmTime& delta)
{
    remaining = Sum(remaining, delta);
    displayed = remaining;
    if (face)
        face->ShowTime(remaining);
}

// Before Show has run, the new time is stored but not sent to the face.
void dmPlayerClock::ResetTo(const dmTime& value)
{
    remaining = value.GetMilliseconds() > dmMaxClockMs ? Capped(value.GetMilliseconds()) : value;
    displayed = remaining;
    if (face && shown)
        face->ShowTime(remaining);
}

void dmPlayerClock::NextMove()
{
    // The inner max keeps a number already past the limit: 9999 stays 9999, and 12000 stays 12000.
    moveNumber = std::min(dmSaturatingAdd(moveNumber, 1), std::max(moveNumber, dmLastMoveNumber));
    if (face)
        face->ShowMoveNumber(moveNumber);
}

void dmPlayerClock::SetMoveNumber(int n)
{
    moveNumber = n;
    if (face)
        face->ShowMoveNumber(n);
}

void dmPlayerClock::SetToMove(bool flag)
{
    toMove = flag;
    if (face)
        face->SetToMove(flag);
}

void dmPlayerClock::ShowActive()
{
    if (face && shown)
        face->ShowActive();
}

void dmPlayerClock::ShowIdle()
{
    if (face && shown)
        face->ShowIdle();
}

void dmPlayerClock::ShowDelay(int ms)
{
    // Rounds up, so 4001 ms shows 5 and 0 appears only once the delay is over.
    const int seconds = ms <= 0 ? 0 : static_cast<int>((static_cast<long long>(ms) + 999) / 1000);
    if (seconds == delaySeconds)
        return;
    delaySeconds = seconds;
    if (face)
        face->ShowDelay(seconds);
}

void dmPlayerClock::ShowOvertime(const dmOvertimeShown& line)
{
    if (line == overtimeShown)
        return;
    overtimeShown = line;
    if (face)
        face->ShowOvertime(line);
}
