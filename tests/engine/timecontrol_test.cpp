/*
 * Checks single periods of a game and the chain that links them, on two real clocks whose faces
 * only record calls. MoveDone charges the mover, hands the move over and returns true once the
 * period is complete. Advance on the list then enters the next period and adds its start times to
 * what the clocks hold, after which the tests set the turn and call Begin. The periods of a chain
 * share the same two clocks, which is how time left is carried over.
 */
#include <climits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/playerclock.h"
#include "engine/timeadjuster.h"
#include "engine/timecontrol.h"
#include "engine/timecontrollist.h"
#include "recordingview.h"

namespace
{
using Calls = std::vector<std::string>;

// Owns the clocks and faces that the periods reach through plain pointers, so it has to outlive
// them; the tests declare it ahead of the period or chain for that reason.
struct Clocks
{
    // Declared before the clocks that point to them, so the faces are destroyed after the clocks.
    RecordingView whiteFace, blackFace;
    dmPlayerClock white, black;

    Clocks()
    {
        white.AttachFace(&whiteFace);
        black.AttachFace(&blackFace);
        black.SetSideIndex(1);
        white.Show();
        black.Show();
    }

    // A period as the controller builds one.
    std::unique_ptr<dmTimeControl> Period(int controlType, int amount, int lastMove, int whiteStart, int blackStart)
    {
        auto period = std::make_unique<dmTimeControl>(dmCreateAdjuster(dmModeFromCode(controlType), amount));
        period->SetClock(dmSide::White, &white);
        period->SetClock(dmSide::Black, &black);
        period->SetTurn(dmSide::White);
        period->SetLastMove(lastMove);
        // These are only stored here. A clock receives them when Advance enters the period as a
        // later one of the chain.
        period->SetStartTime(dmSide::White, dmTime(whiteStart));
        period->SetStartTime(dmSide::Black, dmTime(blackStart));
        return period;
    }
};

TEST(TimeControl, OnlyBlacksMovePastLastMoveCompletesThePeriod)
{
    struct Case
    {
        int turn, moveNumber, lastMove; // moveNumber: the number of the move being completed
        bool complete;
    };
    // The number is counted up first and then compared: after Black's move 40 it is 41, past 40,
    // while 39 only becomes 40. At INT_MAX it cannot rise past the last move, so that period goes
    // on.
    const Case cases[] = {
        {1, 39, 40, false},
        {1, 40, 40, true},
        {1, 41, 40, true},
        {0, 40, 40, false}, // a White move never completes a period
        {0, 500, 40, false},
        {1, 0, 0, true},
        {1, INT_MAX, INT_MAX, false}, // the counter sticks at the limit
        {1, 32767, 32768, false},
    };
    for (const Case& c : cases)
    {
        Clocks clocks;
        std::unique_ptr<dmTimeControl> period(clocks.Period(0, 0, c.lastMove, 0, 0));
        // The turn comes first because GetMover follows it; otherwise the move number would land
        // on White's clock.
        period->SetTurn(dmSideFromIndex(c.turn));
        period->GetMover()->SetMoveNumber(c.moveNumber);
        EXPECT_EQ(period->MoveDone(-100), c.complete)
            << "turn " << c.turn << " move " << c.moveNumber << " last " << c.lastMove;
    }
}

TEST(TimeControl, MoveDoneCommitsThenHandsTheMoveOver)
{
    Clocks clocks;
    std::unique_ptr<dmTimeControl> period(clocks.Period(1, 2000, 40, 0, 0));
    // Building the period has already set the turn, and that was the last thing either face heard.
    EXPECT_EQ(clocks.whiteFace.Take().back(), "SetToMove 1");
    EXPECT_EQ(clocks.blackFace.Take().back(), "SetToMove 0");
    clocks.white.ResetTo(dmTime(60000));
    clocks.whiteFace.Take();

    EXPECT_FALSE(period->MoveDone(-5000));
    // The move number goes up first, then the time is committed, 60000 - 5000 + 2000 = 57000 in
    // this add-after mode, and the frame goes last. Black's face hears of no time, since his clock
    // is not touched.
    EXPECT_EQ(clocks.whiteFace.Take(), (Calls{"ShowMoveNumber 2", "ShowTime 57000 0:0:57.0", "ShowIdle"}));
    EXPECT_EQ(clocks.blackFace.Take(), Calls{"ShowActive"});
    EXPECT_EQ(period->GetTurn(), dmSide::Black);
    EXPECT_EQ(period->GetMover(), &clocks.black);
    EXPECT_EQ(period->GetWaiter(), &clocks.white);
    // The frame moves; the to-move flags are only set by SetTurn.
    EXPECT_TRUE(clocks.white.IsToMove());
    EXPECT_FALSE(clocks.black.IsToMove());

    // Black is the mover already, so naming him again must not swap the clocks a second time.
    period->SetTurn(dmSide::Black);
    EXPECT_EQ(period->GetTurn(), dmSide::Black);
    EXPECT_EQ(period->GetMover(), &clocks.black);
    period->MoveDone(0);
    EXPECT_EQ(period->GetTurn(), dmSide::White);
}

TEST(TimeControl, RunStates)
{
    Clocks clocks;
    std::unique_ptr<dmTimeControl> period(clocks.Period(2, 1000, 40, 0, 0));
    EXPECT_EQ(period->GetState(), dmControlState::Stopped);
    period->Begin(false);
    EXPECT_TRUE(period->IsRunning());
    // The clock stood at 0, so the whole 1000 is the add-before amount credited by the fresh
    // start.
    EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), 1000); // fresh start: period start ran
    period->Pause(-300);
    EXPECT_EQ(period->GetState(), dmControlState::Paused);
    EXPECT_EQ(clocks.white.GetDisplayed().GetMilliseconds(), 700); // pause shows, commits nothing
    EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), 1000);
    period->Begin(true);
    EXPECT_EQ(period->GetState(), dmControlState::Running);
    // A second credit would make this 2000.
    EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), 1000); // resume: no period start
    // The delta counts from the committed time, not from the pause: 1000 - 400 = 600, with the 300
    // shown earlier not taken off as well.
    period->Halt(-400);
    EXPECT_EQ(period->GetState(), dmControlState::Stopped);
    EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), 600);
    period->SetState(dmControlState::Paused);
    EXPECT_EQ(period->GetState(), dmControlState::Paused);
}

TEST(TimeControlList, PeriodChangeCarriesTheTimeLeftOver)
{
    struct Case
    {
        int whiteLeft, blackLeft;
        int nextType, nextAmount, nextWhiteStart, nextBlackStart;
        int whiteAfter, blackAfter;     // right after Advance
        int whiteStarted, blackStarted; // after the new period's fresh start, White to move
    };
    // Advance adds the start time to what is left, debts included: 600000 + 3600000 = 4200000, and
    // -250 + 1000 = 750. For add-before (2) it also takes off one amount, giving 4190000, because
    // Begin credits that amount to White again. Black is still short of it in the last column, as
    // his comes only after White's move.
    const Case cases[] = {
        {600000, 300000, 0, 0, 3600000, 3600000, 4200000, 3900000, 4200000, 3900000},
        {600000, 300000, 1, 30000, 3600000, 1800000, 4200000, 2100000, 4200000, 2100000},
        {600000, 300000, 2, 10000, 3600000, 3600000, 4190000, 3890000, 4200000, 3890000},
        {-250, 0, 0, 0, 1000, 2000, 750, 2000, 750, 2000},
        {dmMaxClockMs - 5, 5, 0, 0, 10000, 10000, dmMaxClockMs, 10005, dmMaxClockMs, 10005}, // a full clock
        // -INT_MIN clamps to INT_MAX, and no clock holds more than 99:59:59.9
        {0, 0, 2, INT_MIN, 0, 0, dmMaxClockMs, dmMaxClockMs, dmMaxClockMs + INT_MIN, dmMaxClockMs},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("next mode " + std::to_string(c.nextType) + " amount " + std::to_string(c.nextAmount));
        Clocks clocks;
        dmTimeControlList chain;
        chain.Append(clocks.Period(0, 0, 1, 7200000, 7200000));
        chain.Append(clocks.Period(c.nextType, c.nextAmount, 2, c.nextWhiteStart, c.nextBlackStart));
        // Entering the first period leaves the clocks alone, so its start times of 7200000 play no
        // part and the times left are set by hand.
        dmTimeControl* first = chain.Advance();
        clocks.white.ResetTo(dmTime(c.whiteLeft));
        clocks.black.ResetTo(dmTime(c.blackLeft));

        // Black's completing move, then the controller's steps.
        first->SetTurn(dmSide::Black);
        // The clocks count from move 1 and the last move is 1, so this move takes Black's number
        // to 2 and completes the period.
        ASSERT_TRUE(first->MoveDone(0));
        dmTimeControl* next = chain.Advance();
        ASSERT_NE(next, first);
        EXPECT_EQ(chain.GetCurrentNumber(), 2);
        EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), c.whiteAfter);
        EXPECT_EQ(clocks.black.GetRemaining().GetMilliseconds(), c.blackAfter);
        // Advance also sends the new time to the face. The space ending the prefix keeps 750 from
        // matching a longer number such as 7500.
        EXPECT_EQ(clocks.whiteFace.calls.back().rfind("ShowTime " + std::to_string(c.whiteAfter) + " ", 0), 0u);

        // The turn has to be set before Begin, since a fresh start credits an add-before amount to
        // the side to move.
        next->SetTurn(dmSide::White);
        next->SetState(dmControlState::Stopped);
        next->Begin(false);
        EXPECT_EQ(next->GetMover(), &clocks.white);
        EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), c.whiteStarted);
        EXPECT_EQ(clocks.black.GetRemaining().GetMilliseconds(), c.blackStarted);
    }
}

TEST(TimeControlList, AddBeforeIncrementReturnsToBlackAfterWhitesMove)
{
    Clocks clocks;
    dmTimeControlList chain;
    chain.Append(clocks.Period(0, 0, 1, 0, 0));
    chain.Append(clocks.Period(2, 10000, 32767, 60000, 60000));
    dmTimeControl* period = chain.Advance();
    period->SetTurn(dmSide::Black);
    period->MoveDone(0);
    // Both clocks hold 0 here, so entering the period gives each 0 + 60000 - 10000 = 50000. Begin
    // lifts White to 60000 at once.
    period = chain.Advance();
    period->SetTurn(dmSide::White);
    period->Begin(false);
    EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), 60000);
    EXPECT_EQ(clocks.black.GetRemaining().GetMilliseconds(), 50000);
    // White pays 4000 and gets nothing for it; the 10000 goes to Black, who now begins his first
    // move with the full 60000 too.
    period->MoveDone(-4000);
    EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), 56000);
    EXPECT_EQ(clocks.black.GetRemaining().GetMilliseconds(), 60000);
}

TEST(TimeControlList, StaysOnTheLastPeriod)
{
    // An empty list has no period to enter, so the result is null and a caller has to allow for
    // that.
    EXPECT_EQ(dmTimeControlList().Advance(), nullptr);

    Clocks clocks;
    dmTimeControlList chain;
    chain.Append(clocks.Period(0, 0, 1, 5000, 5000));
    chain.Append(clocks.Period(1, 0, 2, 9000, 9000));
    dmTimeControl* first = chain.Advance(); // entering period 1 touches no clock
    EXPECT_EQ(chain.GetCurrentNumber(), 1);
    // White's clock was still at 0, so the 9000 checked below is the second period's start time
    // alone; the first one's 5000 was never applied.
    dmTimeControl* last = chain.Advance();
    ASSERT_NE(last, first);
    EXPECT_EQ(chain.GetCurrentNumber(), 2);
    EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), 9000);

    clocks.white.ResetTo(dmTime(1234));
    clocks.whiteFace.Take();
    // At the end of the chain Advance returns the same period again. Were it entered anew each
    // time, 9000 would be added to White's 1234 on every pass.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(chain.Advance(), last);
        EXPECT_EQ(chain.GetCurrentNumber(), 2);
    }
    EXPECT_EQ(clocks.white.GetRemaining().GetMilliseconds(), 1234); // nothing carried, nothing reset
    EXPECT_TRUE(clocks.whiteFace.calls.empty());
    EXPECT_EQ(last->GetClock(dmSide::White), &clocks.white);
    EXPECT_EQ(last->GetClock(dmSide::Black), &clocks.black);
}

TEST(TimeControlList, EnteringTheFirstPeriodKeepsColoursWhoeverIsToMove)
{
    Clocks clocks;
    dmTimeControlList chain;
    std::unique_ptr<dmTimeControl> owned = clocks.Period(0, 0, 40, 0, 0);
    // Taken before the move below hands ownership to the chain and leaves owned empty; the period
    // itself stays at the same address.
    dmTimeControl* period = owned.get();
    period->SetTurn(dmSide::Black);
    chain.Append(std::move(owned));
    EXPECT_EQ(chain.Advance(), period);
    EXPECT_EQ(period->GetClock(dmSide::White), &clocks.white);
    EXPECT_EQ(period->GetClock(dmSide::Black), &clocks.black);
    EXPECT_EQ(period->GetMover(), &clocks.black);
}
} // namespace
