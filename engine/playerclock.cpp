#include "engine/playerclock.h"

#include "engine/clockview.h"
#include "engine/saturate.h"

namespace
{
// A clock near the 32-bit limit plus an increment must stick at the limit, not wrap round to a
// huge negative time and expire at once.
dmTime Sum(const dmTime& a, const dmTime& b)
{
    return dmTime(dmSaturatingAdd(a.GetMilliseconds(), b.GetMilliseconds()));
}
} // namespace

void dmPlayerClock::AttachFace(dmClockView* view)
{
    face = view;
    if (face)
        face->SetSideIndex(sideIndex);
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
    return static_cast<long long>(remaining.GetMilliseconds()) + deltaMs <= 0;
}

void dmPlayerClock::Preview(const dmTime& delta)
{
    displayed = Sum(remaining, delta);
    if (face)
        face->ShowTime(displayed, 1);
}

void dmPlayerClock::Add(const dmTime& delta)
{
    remaining.SetMilliseconds(dmSaturatingAdd(remaining.GetMilliseconds(), delta.GetMilliseconds()));
    displayed = remaining;
    if (face)
        face->ShowTime(remaining, 1);
}

void dmPlayerClock::ResetTo(const dmTime& value)
{
    remaining = value;
    displayed = value;
    if (face && shown)
        face->ShowTime(value, 1);
}

void dmPlayerClock::NextMove()
{
    moveNumber = dmSaturatingAdd(moveNumber, 1);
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
