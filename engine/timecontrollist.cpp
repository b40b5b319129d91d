#include "engine/timecontrollist.h"

#include <algorithm>

#include "engine/playerclock.h"
#include "engine/saturate.h"

void dmTimeControlList::Append(std::unique_ptr<dmTimeControl> period)
{
    periods.push_back(std::move(period));
}

dmTimeControl* dmTimeControlList::GetCurrent() const
{
    return current < 0 ? nullptr : periods[static_cast<size_t>(current)].get();
}

dmTimeControl* dmTimeControlList::Enter(int number)
{
    if (periods.empty())
        return nullptr;
    current = std::clamp(number, 1, static_cast<int>(periods.size())) - 1;
    return GetCurrent();
}

dmTimeControl* dmTimeControlList::Advance()
{
    if (periods.empty())
        return nullptr;
    if (current < 0)
    {
        // Entering the first period: it already holds White's and Black's clocks as given when
        // the chain was built, so they are left as they are.
        current = 0;
        return GetCurrent();
    }
    dmTimeControl& finished = *GetCurrent();
    if (static_cast<size_t>(current) + 1 >= periods.size())
        return &finished; // no period after the last: play on in it

    // Taken from the finished period by colour, not by its mover and waiter: the two coincide
    // after Black's completing move, and colour stays right whoever was to move.
    dmPlayerClock* white = finished.GetClock(dmSide::White);
    dmPlayerClock* black = finished.GetClock(dmSide::Black);
    const dmTime whiteLeft = white->GetRemaining();
    const dmTime blackLeft = black->GetRemaining();

    dmTimeControl& next = *periods[static_cast<size_t>(++current)];
    // An overtime belongs to the period it was played in; the next begins in its main time.
    white->SetOvertime({});
    black->SetOvertime({});
    white->ResetTo(next.GetStartTime(dmSide::White));
    black->ResetTo(next.GetStartTime(dmSide::Black));
    white->Add(whiteLeft);
    black->Add(blackLeft);
    if (next.GetMode() == dmMode::AddBefore)
    {
        // Taken back here because the new period's fresh start gives it to the side to move again.
        const dmTime increment(dmSaturate(-static_cast<long long>(next.GetAmount())));
        white->Add(increment);
        black->Add(increment);
    }
    next.SetClock(dmSide::White, white);
    next.SetClock(dmSide::Black, black);
    return &next;
}
