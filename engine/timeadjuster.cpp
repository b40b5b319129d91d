#include "engine/timeadjuster.h"

#include "engine/playerclock.h"
#include "engine/saturate.h"
#include "engine/timecontrol.h"

wxIMPLEMENT_ABSTRACT_CLASS(dmTimeAdjuster, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(dmStandardAdjuster, dmTimeAdjuster);
wxIMPLEMENT_DYNAMIC_CLASS(dmIncrementAdjuster, dmTimeAdjuster);
wxIMPLEMENT_DYNAMIC_CLASS(dmIncrementBeforeAdjuster, dmTimeAdjuster);
wxIMPLEMENT_DYNAMIC_CLASS(dmBronsteinAdjuster, dmTimeAdjuster);
wxIMPLEMENT_DYNAMIC_CLASS(dmHourglassAdjuster, dmTimeAdjuster);
wxIMPLEMENT_DYNAMIC_CLASS(dmGongAdjuster, dmTimeAdjuster);

namespace
{
// Sums and negations are taken in 64 bits (-INT_MIN does not exist in 32) and clamped back.
dmTime Ms(long long ms)
{
    return dmTime(dmSaturate(ms));
}
} // namespace

void dmStandardAdjuster::OnTick(int d)
{
    control->GetMover()->Preview(Ms(d));
}

void dmStandardAdjuster::OnMoveDone(int d)
{
    control->GetMover()->Add(Ms(d));
}

void dmStandardAdjuster::OnHalt(int d)
{
    control->GetMover()->Add(Ms(d));
}

void dmIncrementAdjuster::OnTick(int d)
{
    control->GetMover()->Preview(Ms(d));
}

void dmIncrementAdjuster::OnMoveDone(int d)
{
    control->GetMover()->Add(Ms(static_cast<long long>(d) + amount));
}

void dmIncrementAdjuster::OnHalt(int d)
{
    control->GetMover()->Add(Ms(d));
}

void dmIncrementBeforeAdjuster::OnPeriodStart()
{
    control->GetMover()->Add(Ms(amount));
}

void dmIncrementBeforeAdjuster::OnTick(int d)
{
    control->GetMover()->Preview(Ms(d));
}

void dmIncrementBeforeAdjuster::OnMoveDone(int d)
{
    control->GetMover()->Add(Ms(d));
    control->GetWaiter()->Add(Ms(amount));
}

void dmIncrementBeforeAdjuster::OnHalt(int d)
{
    control->GetMover()->Add(Ms(d));
}

void dmBronsteinAdjuster::OnTick(int d)
{
    control->GetMover()->Preview(Ms(d));
}

void dmBronsteinAdjuster::OnMoveDone(int d)
{
    // A move within the delay costs nothing; the Add of zero still re-sends the committed time,
    // taking the face back from the counted-down preview.
    if (-static_cast<long long>(d) >= amount)
        control->GetMover()->Add(Ms(static_cast<long long>(d) + amount));
    else
        control->GetMover()->Add(dmTime(0));
}

void dmBronsteinAdjuster::OnHalt(int d)
{
    control->GetMover()->Add(Ms(d));
}

void dmHourglassAdjuster::OnTick(int d)
{
    control->GetMover()->Preview(Ms(d));
    control->GetWaiter()->Preview(Ms(-static_cast<long long>(d)));
}

void dmHourglassAdjuster::OnMoveDone(int d)
{
    control->GetMover()->Add(Ms(d));
    control->GetWaiter()->Add(Ms(-static_cast<long long>(d)));
}

void dmHourglassAdjuster::OnHalt(int d)
{
    OnMoveDone(d);
}

void dmGongAdjuster::OnPeriodStart()
{
    control->GetMover()->ResetTo(dmTime(amount));
    control->GetWaiter()->ResetTo(dmTime(amount));
}

void dmGongAdjuster::OnTick(int d)
{
    control->GetMover()->Preview(Ms(d));
}

void dmGongAdjuster::OnMoveDone(int)
{
    control->GetMover()->ResetTo(dmTime(amount));
}

void dmGongAdjuster::OnHalt(int d)
{
    control->GetMover()->Add(Ms(d));
}

dmTimeAdjuster* dmCreateAdjuster(int controlType, int amount)
{
    dmTimeAdjuster* adjuster;
    switch (controlType)
    {
    case 1:
        adjuster = new dmIncrementAdjuster;
        break;
    case 2:
        adjuster = new dmIncrementBeforeAdjuster;
        break;
    case 3:
        adjuster = new dmBronsteinAdjuster;
        break;
    case 4:
        adjuster = new dmHourglassAdjuster;
        break;
    case 5:
        adjuster = new dmGongAdjuster;
        break;
    default:
        adjuster = new dmStandardAdjuster;
        break;
    }
    adjuster->SetAmount(amount); // ignored by the modes without an amount
    return adjuster;
}
