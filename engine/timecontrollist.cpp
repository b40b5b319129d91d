#include "engine/timecontrollist.h"

#include "engine/playerclock.h"
#include "engine/saturate.h"

void dmTimeControlList::Append(dmTimeControl* period)
{
    periods.emplace_back(period);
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
        currentNumber = 1;
        return periods.front().get();
    }
    dmTimeControl& finished = *periods[current];
    if (static_cast<size_t>(current) + 1 >= periods.size())
        return &finished; // no period after the last: play on in it

    // Taken from the finished period by colour, not by its mover and waiter: the two coincide
    // after Black's completing move, and colour stays right whoever was to move.
    dmPlayerClock* white = finished.GetClock(0);
    dmPlayerClock* black = finished.GetClock(1);
    const dmTime whiteLeft = white->GetRemaining();
    const dmTime blackLeft = black->GetRemaining();

    dmTimeControl& next = *periods[++current];
    white->ResetTo(next.GetStartTime(0));
    black->ResetTo(next.GetStartTime(1));
    white->Add(whiteLeft);
    black->Add(blackLeft);
    if (next.GetModeCode() == 2)
    {
        // Taken back here because the new period's fresh start gives it to the side to move again.
        const dmTime increment(dmSaturate(-static_cast<long long>(next.GetAmount())));
        white->Add(increment);
        black->Add(increment);
    }
    next.SetClock(0, white);
    next.SetClock(1, black);
    ++currentNumber;
    return &next;
}
