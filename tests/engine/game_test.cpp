#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/playerclock.h"
#include "engine/saturate.h"
#include "engine/stopwatch.h"
#include "engine/timeadjuster.h"
#include "engine/timecontrol.h"
#include "engine/timecontrollist.h"
#include "engine/timesource.h"

namespace
{
// Drives a chain the way the game controller does: one stopwatch, the move's time measured from
// the last commit, minus the elapsed time handed to the period.
class Game
{
public:
    struct Control
    {
        int increment, movesRequired, whiteStart, blackStart;
    };

    explicit Game(const std::vector<Control>& controls)
    {
        int sum = 0;
        for (const Control& c : controls)
        {
            auto* period = new dmTimeControl(dmCreateAdjuster(1, c.increment));
            period->SetClock(0, &white);
            period->SetClock(1, &black);
            period->SetTurn(0);
            sum = dmSaturatingAdd(sum, c.movesRequired);
            period->SetLastMove(sum);
            period->SetStartTime(0, dmTime(c.whiteStart));
            period->SetStartTime(1, dmTime(c.blackStart));
            chain.Append(period);
        }
        current = chain.Advance();
        white.ResetTo(dmTime(controls[0].whiteStart));
        black.ResetTo(dmTime(controls[0].blackStart));
        current->SetState(Stopped);
        watch.Freeze();
        ChargeMove();
    }

    dmManualTimeSource now;
    dmPlayerClock white, black;
    dmTimeControlList chain;
    dmTimeControl* current = nullptr;

    bool IsRunning() const { return current->IsRunning(); }

    // The key of the side to move.
    void Key()
    {
        if (current->IsRunning())
        {
            ChargeMove();
            if (current->MoveDone(Delta()))
            {
                current = chain.Advance();
                current->SetClock(0, &white);
                current->SetClock(1, &black);
                current->SetTurn(0);
                current->SetState(Stopped);
                watch.Freeze();
                ChargeMove();
            }
        }
        Run();
    }

    void Run()
    {
        const dmControlState state = current->GetState();
        if (state == Running)
            return;
        watch.Continue();
        current->Begin(state == Paused);
    }

    void Pause()
    {
        if (!current->IsRunning())
            return;
        SampleMove();
        current->Pause(Delta());
        watch.Freeze();
    }

    bool Tick()
    {
        if (!current->IsRunning())
            return false;
        SampleMove();
        return current->Tick(Delta());
    }

    long long MoveElapsed() const { return moveElapsed; }

private:
    void SampleMove() { moveElapsed = watch.Read() - moveStart; }
    void ChargeMove()
    {
        SampleMove();
        moveStart = watch.Read();
    }
    int Delta() const { return dmSaturate(-moveElapsed); }

    dmStopwatch watch{now};
    long long moveStart = 0;
    long long moveElapsed = 0;
};

// 200 moves each through 40 / 20 / rest with add-after increments, move times that are not
// multiples of the tick, late ticks, pauses and resumes in the middle of moves. An independent
// ledger of the time each side was to move must match its clock to the millisecond.
TEST(Game, ChargesEachSideExactlyTheTimeItWasToMove)
{
    const std::vector<Game::Control> controls = {
        {30000, 40, 7200000, 6600000}, {15000, 20, 3600000, 3000000}, {5000, 32767, 1800000, 1200000}};
    Game game(controls);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> thinking(0, 45000), tickGap(1, 180), pauseFor(0, 600000), oneIn(0, 40);

    long long expected[2] = {controls[0].whiteStart, controls[0].blackStart};
    long long used[2] = {0, 0}, credited[2] = {0, 0}, started[2] = {expected[0], expected[1]};
    int periodIndex = 0;
    dmPlayerClock* const clocks[2] = {&game.white, &game.black};

    game.Key(); // White starts the game
    for (int ply = 0; ply < 400; ++ply)
    {
        const int side = ply % 2;
        ASSERT_EQ(game.current->GetTurn(), side) << ply;
        ASSERT_EQ(game.current->GetMover(), clocks[side]) << ply;
        long long left = thinking(random);
        long long thisMove = 0;
        while (left > 0)
        {
            const long long step = std::min<long long>(left, tickGap(random));
            game.now.Advance(step);
            left -= step;
            thisMove += step;
            ASSERT_FALSE(game.Tick()) << ply;
            // The running face shows the committed time less the move so far.
            ASSERT_EQ(clocks[side]->GetDisplayed().GetMilliseconds(), expected[side] - thisMove) << ply;
            ASSERT_EQ(clocks[side]->GetRemaining().GetMilliseconds(), expected[side]) << ply;
            if (oneIn(random) == 0)
            {
                game.Pause();
                game.now.Advance(pauseFor(random)); // charged to nobody
                ASSERT_FALSE(game.Tick());          // ticks while paused are ignored
                game.Key();                         // the mover's key resumes, it does not end the move
                ASSERT_TRUE(game.IsRunning());
                ASSERT_EQ(game.current->GetTurn(), side);
            }
        }
        game.Key();
        used[side] += thisMove;
        credited[side] += controls[periodIndex].increment;
        expected[side] += controls[periodIndex].increment - thisMove;
        const int blackMoves = (ply + 1) / 2;
        if (side == 1 && (blackMoves == 40 || blackMoves == 60))
        {
            ++periodIndex;
            expected[0] += controls[periodIndex].whiteStart;
            expected[1] += controls[periodIndex].blackStart;
            started[0] += controls[periodIndex].whiteStart;
            started[1] += controls[periodIndex].blackStart;
        }
        ASSERT_EQ(game.chain.GetCurrentNumber(), periodIndex + 1) << ply;
        ASSERT_EQ(clocks[side]->GetRemaining().GetMilliseconds(), expected[side]) << ply;
        ASSERT_EQ(clocks[1 - side]->GetRemaining().GetMilliseconds(), expected[1 - side]) << ply;
    }
    EXPECT_EQ(game.chain.GetCurrentNumber(), 3);
    EXPECT_EQ(game.white.GetMoveNumber(), 201);
    EXPECT_EQ(game.black.GetMoveNumber(), 201);
    for (int side = 0; side < 2; ++side)
    {
        const long long charged = started[side] + credited[side] - clocks[side]->GetRemaining().GetMilliseconds();
        EXPECT_EQ(charged, used[side]) << side;
        EXPECT_EQ(clocks[side]->GetDisplayed().GetMilliseconds(), clocks[side]->GetRemaining().GetMilliseconds());
    }
}
} // namespace
