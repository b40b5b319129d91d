#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/game.h"
#include "engine/mode.h"
#include "engine/timesource.h"

namespace
{
// A game in which only White thinks: Black answers at once, so White's clock alone tells the rules.
struct Match
{
    explicit Match(const std::vector<dmSetting>& periods)
    {
        game.Setup(periods, dmStartOfGame(periods.front(), dmPosition::Left));
        game.PlayerKey(dmPosition::Left);
    }
    // White thinks `ms` and presses; Black replies at once. What White's key did.
    dmGame::KeyResult WhiteMoves(int ms)
    {
        now.Advance(ms);
        game.Tick();
        const dmGame::KeyResult key = game.PlayerKey(dmPosition::Left);
        if (key.moved)
            game.PlayerKey(dmPosition::Right);
        return key;
    }
    int WhiteLeft() const { return game.GetClock(dmSide::White).GetRemaining().GetMilliseconds(); }
    const dmOvertimeShown& WhiteLine() const { return game.GetClock(dmSide::White).GetOvertimeShown(); }

    dmManualTimeSource now;
    dmGame game{now};
};

dmSetting Overtime(dmMode mode, int main, int amount, int count, int movesRequired = dmNoMoveLimit)
{
    return {mode, amount, {dmTime(main), dmTime(main)}, movesRequired, count};
}

struct Step
{
    int thinks;        // White's move, in ms
    int left;          // White's countdown after it, or -1: the flag fell instead
    int count;         // periods left, or moves still to make
    bool active;       // in the overtime
};

struct Case
{
    const char* what;
    std::vector<dmSetting> periods;
    std::vector<Step> steps;
};

void Play(const Case& c)
{
    SCOPED_TRACE(c.what);
    Match match(c.periods);
    int n = 0;
    for (const Step& step : c.steps)
    {
        SCOPED_TRACE("move " + std::to_string(++n) + " of " + std::to_string(step.thinks) + " ms");
        const dmGame::KeyResult key = match.WhiteMoves(step.thinks);
        EXPECT_EQ(key.flagFell, step.left < 0);
        EXPECT_EQ(key.moved, step.left >= 0);
        if (step.left >= 0)
            EXPECT_EQ(match.WhiteLeft(), step.left);
        else
            EXPECT_LE(match.game.GetClock(dmSide::White).GetDisplayed().GetMilliseconds(), 0);
        EXPECT_EQ(match.WhiteLine().count, step.count);
        EXPECT_EQ(match.WhiteLine().active, step.active);
    }
}

// Byo-yomi: 10 s, then two periods of 3 s.
TEST(Overtime, ByoyomiPeriodsRenewUseUpAndFlag)
{
    const dmSetting byoyomi = Overtime(dmMode::Byoyomi, 10000, 3000, 2);
    const Case cases[] = {
        {"the main time first, then a move within the first period gives it back whole",
         {byoyomi},
         {{9000, 1000, 2, false}, {2500, 3000, 2, true}, {2999, 3000, 2, true}, {1, 3000, 2, true}}},
        {"a period that runs out is spent and the next starts at once; unused seconds never carry over",
         {byoyomi},
         {{10000, 3000, 2, true}, {4000, 3000, 1, true}, {2000, 3000, 1, true}, {2999, 3000, 1, true}}},
        {"the last period running out is the flag", {byoyomi}, {{10000, 3000, 2, true}, {5999, 3000, 1, true}, {3000, -1, 0, true}}},
        {"the main time and every period gone in one move", {byoyomi}, {{15999, 3000, 1, true}}},
        {"... and a millisecond more", {byoyomi}, {{16000, -1, 0, true}}},
        // After one move of 10 s the second control gives 20 s more, and its periods follow.
        {"as the last control of a chain",
         {Overtime(dmMode::AddAfter, 10000, 0, 0, 1), Overtime(dmMode::Byoyomi, 20000, 3000, 2)},
         {{1000, 29000, 2, false}, {30000, 3000, 2, true}, {3500, 3000, 1, true}, {3000, -1, 0, true}}},
    };
    for (const Case& c : cases)
        Play(c);
}

// Canadian: 10 s, then blocks of 2 moves in 5 s.
TEST(Overtime, CanadianBlocksRenewAndFlag)
{
    const dmSetting canadian = Overtime(dmMode::Canadian, 10000, 5000, 2);
    const Case cases[] = {
        {"the first block starts when the main time runs out, within a move",
         {canadian},
         {{9000, 1000, 2, false}, {3000, 3000, 1, true}, {2000, 5000, 2, true}}},
        {"the block's last move starts a new one and drops what was left",
         {canadian},
         {{10000, 5000, 1, true}, {1000, 5000, 2, true}, {4000, 1000, 1, true}, {999, 5000, 2, true}}},
        {"a block's moves not made in its time are the flag", {canadian}, {{10000, 5000, 1, true}, {5000, -1, 1, true}}},
        {"a block of one move renews at every move",
         {Overtime(dmMode::Canadian, 0, 5000, 1)},
         {{4999, 5000, 1, true}, {4999, 5000, 1, true}, {5000, -1, 1, true}}},
        {"as the last control of a chain",
         {Overtime(dmMode::AddAfter, 10000, 0, 0, 1), Overtime(dmMode::Canadian, 20000, 5000, 2)},
         {{1000, 29000, 2, false}, {31000, 3000, 1, true}, {2999, 5000, 2, true}, {5000, -1, 2, true}}},
    };
    for (const Case& c : cases)
        Play(c);
}

// A restart in the middle of a move that has crossed into the overtime, and into a later period of
// it, gives the same game as no restart: the overtime's state is in the saved game.
TEST(Overtime, AMoveInTheOvertimeGoesOnAcrossARestart)
{
    const dmSetting settings[] = {Overtime(dmMode::Byoyomi, 10000, 3000, 3), Overtime(dmMode::Canadian, 10000, 5000, 3)};
    for (const dmSetting& setting : settings)
    {
        SCOPED_TRACE(dmInfo(setting.mode).presetGroup);
        Match plain({setting});
        Match restarted({setting});
        for (Match* match : {&plain, &restarted})
        {
            match->WhiteMoves(11000);
            match->WhiteMoves(2000);
        }
        plain.WhiteMoves(7000);

        restarted.now.Advance(4000);
        restarted.game.Pause();
        const dmSavedGame saved = restarted.game.Snapshot();
        EXPECT_EQ(saved.overtime[dmSide::White].active, true);
        Match resumed({setting});
        resumed.game.Setup({setting}, saved);
        EXPECT_EQ(resumed.game.GetClock(dmSide::White).GetDisplayed().GetMilliseconds(),
                  restarted.game.GetClock(dmSide::White).GetDisplayed().GetMilliseconds());
        EXPECT_EQ(resumed.WhiteLine(), restarted.WhiteLine());
        resumed.game.PlayerKey(dmPosition::Left); // resumes the move
        resumed.WhiteMoves(3000);

        EXPECT_EQ(resumed.WhiteLeft(), plain.WhiteLeft());
        EXPECT_EQ(resumed.game.GetClock(dmSide::White).GetOvertime(), plain.game.GetClock(dmSide::White).GetOvertime());
        EXPECT_EQ(resumed.WhiteLine(), plain.WhiteLine());
        EXPECT_EQ(resumed.game.Snapshot().overtime[dmSide::White], plain.game.Snapshot().overtime[dmSide::White]);
    }
}
} // namespace
