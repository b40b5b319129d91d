#include <climits>
#include <random>

#include <gtest/gtest.h>

#include "engine/playerclock.h"
#include "engine/timeadjuster.h"
#include "engine/timecontrol.h"
#include "recordingview.h"

namespace
{
using Calls = std::vector<std::string>;

// One period over two clocks with faces switched on, White to move.
struct Period
{
    RecordingView whiteFace, blackFace;
    dmPlayerClock white, black;
    dmTimeControl period;

    Period(int controlType, int amount, int whiteMs, int blackMs)
        : period(dmCreateAdjuster(dmModeFromCode(controlType), amount))
    {
        white.AttachFace(&whiteFace);
        black.AttachFace(&blackFace);
        black.SetSideIndex(1);
        white.Show();
        black.Show();
        white.ResetTo(dmTime(whiteMs));
        black.ResetTo(dmTime(blackMs));
        period.SetClock(dmSide::White, &white);
        period.SetClock(dmSide::Black, &black);
        period.SetTurn(dmSide::White);
        whiteFace.Take();
        blackFace.Take();
    }
    int W() const { return white.GetRemaining().GetMilliseconds(); }
    int B() const { return black.GetRemaining().GetMilliseconds(); }
    int ShownW() const { return white.GetDisplayed().GetMilliseconds(); }
    int ShownB() const { return black.GetDisplayed().GetMilliseconds(); }
};

// The file's mode codes: 0-8 name the modes in order, anything else is standard time. Only the
// modes with an amount keep one.
TEST(TimeAdjuster, EachCodeGivesItsMode)
{
    struct Case
    {
        int code;
        dmMode mode;
        int amountKept; // GetAmount after creation with 5000
    };
    const Case cases[] = {
        {0, dmMode::Standard, 0},  {1, dmMode::AddAfter, 5000},  {2, dmMode::AddBefore, 5000},
        {3, dmMode::Bronstein, 5000}, {4, dmMode::Hourglass, 0}, {5, dmMode::Gong, 5000},
        {6, dmMode::Delay, 5000},  {7, dmMode::Byoyomi, 5000},   {8, dmMode::Canadian, 5000},
        {-1, dmMode::Standard, 0}, {9, dmMode::Standard, 0},     {INT_MIN, dmMode::Standard, 0},
    };
    for (const Case& c : cases)
    {
        dmTimeControl period(dmCreateAdjuster(dmModeFromCode(c.code), 5000));
        EXPECT_EQ(period.GetMode(), c.mode) << c.code;
        EXPECT_EQ(period.GetAmount(), c.amountKept) << c.code;
        if (c.code >= 0 && c.code <= 8)
        {
            EXPECT_EQ(dmModeCode(c.mode), c.code);
        }
    }
}

// One pass through every hook of every mode: White starts the period, thinks 4 s (a tick),
// completes a 5 s move; Black thinks 3 s and is halted.
TEST(TimeAdjuster, ChargesEachModeAsItsPolicySays)
{
    struct Case
    {
        int code, amount;
        int startW, startB;         // after the fresh start
        int tickShownW, tickShownB; // displayed after a 4 s tick
        int moveW, moveB;           // after White's 5 s move
        int haltW, haltB;           // after Black is halted at 3 s
    };
    const int W0 = 60000, B0 = 50000;
    const Case cases[] = {
        {0, 7000, W0, B0, W0 - 4000, B0, W0 - 5000, B0, W0 - 5000, B0 - 3000},
        {1, 7000, W0, B0, W0 - 4000, B0, W0 + 2000, B0, W0 + 2000, B0 - 3000},
        {2, 7000, W0 + 7000, B0, W0 + 3000, B0, W0 + 2000, B0 + 7000, W0 + 2000, B0 + 4000},
        {3, 7000, W0, B0, W0 - 4000, B0, W0 - 0, B0, W0, B0 - 3000}, // 5 s is within the delay
        {3, 4500, W0, B0, W0 - 4000, B0, W0 - 500, B0, W0 - 500, B0 - 3000},
        {4, 7000, W0, B0, W0 - 4000, B0 + 4000, W0 - 5000, B0 + 5000, W0 - 2000, B0 + 2000},
        {5, 7000, 7000, 7000, 3000, 7000, 7000, 7000, 7000, 4000},
        {6, 7000, W0, B0, W0, B0, W0, B0, W0, B0}, // every part is within the delay
        {6, 4500, W0, B0, W0, B0, W0 - 500, B0, W0 - 500, B0},
        {6, 2000, W0, B0, W0 - 2000, B0, W0 - 3000, B0, W0 - 3000, B0 - 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.code) + " amount " + std::to_string(c.amount));
        Period p(c.code, c.amount, W0, B0);
        p.period.Begin(false);
        EXPECT_EQ(p.W(), c.startW);
        EXPECT_EQ(p.B(), c.startB);
        EXPECT_FALSE(p.period.Tick(-4000));
        EXPECT_EQ(p.ShownW(), c.tickShownW);
        EXPECT_EQ(p.ShownB(), c.tickShownB);
        EXPECT_EQ(p.W(), c.startW); // a tick commits nothing
        EXPECT_FALSE(p.period.MoveDone(-5000));
        EXPECT_EQ(p.W(), c.moveW);
        EXPECT_EQ(p.B(), c.moveB);
        EXPECT_EQ(p.ShownW(), c.moveW);
        EXPECT_EQ(p.period.GetMover(), &p.black);
        p.period.Halt(-3000);
        EXPECT_EQ(p.W(), c.haltW);
        EXPECT_EQ(p.B(), c.haltB);
        EXPECT_EQ(p.period.GetState(), dmControlState::Stopped);
    }
}

TEST(TimeAdjuster, BronsteinChargesOnlyTheExcessOverTheDelay)
{
    struct Case
    {
        int moveMs, charged;
    };
    const Case cases[] = {{9950, 0}, {10000, 0}, {12500, 2500}, {0, 0}, {INT_MAX, INT_MAX - 10000}};
    for (const Case& c : cases)
    {
        Period p(3, 10000, 600000, 600000);
        p.period.Begin(false);
        p.period.Tick(-c.moveMs);
        p.whiteFace.Take();
        p.period.MoveDone(-c.moveMs);
        EXPECT_EQ(p.W(), 600000 - c.charged) << c.moveMs;
        // The face goes back from the counted-down preview to the committed time.
        const Calls calls = p.whiteFace.Take();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[1].rfind("ShowTime " + std::to_string(600000 - c.charged) + " ", 0), 0u) << calls[1];
    }
    // The full elapsed time of a delta at the 32-bit limit neither wraps nor goes undefined.
    Period p(3, 10000, 0, 0);
    p.period.MoveDone(INT_MIN);
    EXPECT_EQ(p.W(), INT_MIN + 10000);
}

// Simple delay: the main time stands still while the delay runs and the face counts the delay
// down in whole seconds; what the move takes beyond the delay is charged, and unused delay is lost.
TEST(TimeAdjuster, DelayChargesOnlyWhatTheMoveTakesBeyondIt)
{
    struct Case
    {
        int delay, moveMs;
        int shownAtHalf; // main time shown halfway through the move
        int charged;
        Calls delayShown; // what the face heard of the delay, ticking every second, then the move
    };
    const int T = 600000;
    const Case cases[] = {
        {5000, 3000, T, 0, {"ShowDelay 5", "ShowDelay 4", "ShowDelay 3", "ShowDelay 0"}},
        {5000, 7000, T, 2000,
         {"ShowDelay 5", "ShowDelay 4", "ShowDelay 3", "ShowDelay 2", "ShowDelay 1", "ShowDelay 0"}},
        {5000, 5000, T, 0, {"ShowDelay 5", "ShowDelay 4", "ShowDelay 3", "ShowDelay 2", "ShowDelay 1", "ShowDelay 0"}},
        {2000, 9000, T - 2500, 7000, {"ShowDelay 2", "ShowDelay 1", "ShowDelay 0"}},
        {5000, 0, T, 0, {"ShowDelay 0"}},
        {0, 4000, T - 2000, 4000, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + " move " + std::to_string(c.moveMs));
        Period p(6, c.delay, T, T);
        p.period.Begin(false);
        p.period.Tick(-c.moveMs / 2);
        EXPECT_EQ(p.ShownW(), c.shownAtHalf);
        EXPECT_EQ(p.W(), T);
        p.whiteFace.Take();
        for (int at = 0; at < c.moveMs; at += 1000)
            p.period.Tick(-at);
        p.period.MoveDone(-c.moveMs);
        EXPECT_EQ(p.W(), T - c.charged);
        Calls heard;
        for (const std::string& call : p.whiteFace.Take())
            if (call.rfind("ShowDelay", 0) == 0)
                heard.push_back(call);
        EXPECT_EQ(heard, c.delayShown);
        EXPECT_EQ(p.B(), T);
        for (const std::string& call : p.blackFace.Take())
            EXPECT_NE(call.rfind("ShowDelay", 0), 0u) << "only the mover's face shows a delay";
    }
}

// Expiry is tested on the counting-down preview, whatever the mode would charge at the end.
TEST(TimeAdjuster, ExpiresWhenThePreviewReachesZero)
{
    struct Case
    {
        int code, amount, remaining, elapsed;
        bool expires;
    };
    const Case cases[] = {
        {3, 10000, 3000, 2950, false}, // Bronstein: 3 s left, 10 s delay
        {3, 10000, 3000, 3000, true},
        {1, 10000, 2000, 3000, true}, // add after: the increment never arrives
        {5, 10000, 999999, 9999, false}, // gong: the fresh start sets 10 s
        {5, 10000, 999999, 10000, true},
        {2, 10000, 0, 9999, false}, // add before: only the increment to spend
        {2, 10000, 0, 10000, true},
        {4, 0, 5000, 5000, true},
        {0, 0, 5000, 4999, false},
        {6, 5000, 3000, 7950, false}, // delay: the main time waits out the 5 s first
        {6, 5000, 3000, 8000, true},
        {6, 5000, 1, 5000, false},
        {6, 5000, 1, 5001, true},
    };
    for (const Case& c : cases)
    {
        Period p(c.code, c.amount, c.remaining, c.remaining);
        p.period.Begin(false);
        EXPECT_EQ(p.period.Tick(-c.elapsed), c.expires) << c.code << " after " << c.elapsed;
    }
}

TEST(TimeAdjuster, AddBeforeCreditsOnFreshStartsAndCompletedMovesOnly)
{
    Period p(2, 10000, 60000, 60000);
    p.period.Begin(false); // start of the game: White's time rises before any time runs
    EXPECT_EQ(p.W(), 70000);
    EXPECT_EQ(p.B(), 60000);

    p.period.Pause(-2000); // pausing and resuming give nothing
    p.period.Begin(true);
    EXPECT_EQ(p.W(), 70000);
    EXPECT_EQ(p.B(), 60000);

    p.period.MoveDone(-3000); // White's first move: Black's increment arrives now
    EXPECT_EQ(p.W(), 67000);
    EXPECT_EQ(p.B(), 70000);
    p.period.MoveDone(-1000);
    EXPECT_EQ(p.W(), 77000);
    EXPECT_EQ(p.B(), 69000);

    p.period.Halt(-500); // White halted: no increment, and a fresh start after it credits again
    EXPECT_EQ(p.W(), 76500);
    p.period.Begin(false);
    EXPECT_EQ(p.W(), 86500);
    EXPECT_EQ(p.B(), 69000);
}

TEST(TimeAdjuster, GongSetsTheMoverBackToItsAllowanceAfterEveryMove)
{
    Period p(5, 10000, 3600000, 1800000);
    p.period.Begin(false); // the preset's start times are overwritten
    EXPECT_EQ(p.W(), 10000);
    EXPECT_EQ(p.B(), 10000);
    const int moves[] = {1, 9999, 4500, 0, 7321, 100};
    for (int elapsed : moves)
    {
        dmPlayerClock* mover = p.period.GetMover();
        RecordingView& face = mover == &p.white ? p.whiteFace : p.blackFace;
        p.period.Tick(-elapsed);
        face.Take();
        p.period.MoveDone(-elapsed);
        EXPECT_EQ(mover->GetRemaining().GetMilliseconds(), 10000) << elapsed;
        EXPECT_EQ(mover->GetDisplayed().GetMilliseconds(), 10000) << elapsed;
        EXPECT_EQ(face.Take().at(1), "ShowTime 10000 0:0:10.0");
    }
    p.period.Halt(-2500); // a halt charges like Standard
    EXPECT_EQ(p.period.GetMover()->GetRemaining().GetMilliseconds(), 7500);

    // A game restored in the middle of a move is resumed without a period start; the move still
    // ends with the full allowance, not with what was left of it.
    Period restored(5, 10000, 4000, 6000);
    restored.period.SetState(dmControlState::Paused);
    restored.period.Begin(true);
    EXPECT_EQ(restored.W(), 4000);
    restored.period.MoveDone(-1000);
    EXPECT_EQ(restored.W(), 10000);
    EXPECT_EQ(restored.B(), 6000);
}

// Whatever happens, time only passes from one hourglass to the other.
TEST(TimeAdjuster, HourglassKeepsTheSumOfBothClocksConstant)
{
    Period p(4, 0, 300000, 240000);
    const long long total = 540000;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> action(0, 4), elapsed(0, 20000);
    p.period.Begin(false);
    for (int step = 0; step < 2000; ++step)
    {
        const int d = -elapsed(random);
        switch (action(random))
        {
        case 0:
            p.period.Tick(d);
            ASSERT_EQ(static_cast<long long>(p.ShownW()) + p.ShownB(), total) << step;
            break;
        case 1:
            p.period.MoveDone(d);
            break;
        case 2:
            p.period.Pause(d);
            ASSERT_EQ(static_cast<long long>(p.ShownW()) + p.ShownB(), total) << step;
            p.period.Begin(true);
            break;
        case 3:
            p.period.Halt(d);
            p.period.Begin(false);
            break;
        default:
            p.period.MoveDone(0);
            break;
        }
        ASSERT_EQ(static_cast<long long>(p.W()) + p.B(), total) << step;
    }

    Period q(4, 0, 1000, 1000);
    q.period.Halt(-4000); // a halt after 4 s: the mover loses 4 s, the opponent gains them
    EXPECT_EQ(q.W(), -3000);
    EXPECT_EQ(q.B(), 5000);
}

// Deltas and amounts at the 32-bit limits clamp instead of wrapping round; no clock rises above
// 99:59:59.9, which is all the faces can show.
TEST(TimeAdjuster, TransfersAndIncrementsSaturate)
{
    Period increment(1, 60000, dmMaxClockMs - 1000, 0);
    increment.period.MoveDone(-1000);
    EXPECT_EQ(increment.W(), dmMaxClockMs);

    Period hourglass(4, 0, 0, dmMaxClockMs - 10);
    hourglass.period.Tick(INT_MIN);
    EXPECT_EQ(hourglass.ShownW(), INT_MIN);
    EXPECT_EQ(hourglass.ShownB(), dmMaxClockMs);
    hourglass.period.MoveDone(INT_MIN); // -INT_MIN transferred to Black
    EXPECT_EQ(hourglass.W(), INT_MIN);
    EXPECT_EQ(hourglass.B(), dmMaxClockMs);

    Period before(2, INT_MAX, dmMaxClockMs - 5, dmMaxClockMs - 5);
    before.period.Begin(false);
    before.period.MoveDone(0);
    EXPECT_EQ(before.W(), dmMaxClockMs);
    EXPECT_EQ(before.B(), dmMaxClockMs);

    Period negative(1, INT_MIN, INT_MIN + 5, 0);
    negative.period.MoveDone(INT_MIN);
    EXPECT_EQ(negative.W(), INT_MIN);
}
} // namespace
