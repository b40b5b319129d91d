#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/clockview.h"
#include "engine/game.h"
#include "engine/mode.h"
#include "engine/timesource.h"

namespace
{
struct Control
{
    int increment, movesRequired, whiteStart, blackStart;
};

std::vector<dmSetting> AddAfterPeriods(const std::vector<Control>& controls)
{
    std::vector<dmSetting> periods;
    for (const Control& c : controls)
        periods.push_back({dmMode::AddAfter, c.increment, {dmTime(c.whiteStart), dmTime(c.blackStart)}, c.movesRequired});
    return periods;
}

// A game on a manual clock, started from the first period's start times.
struct Game
{
    explicit Game(const std::vector<Control>& controls)
    {
        dmSavedGame start;
        start.time = {dmTime(controls[0].whiteStart), dmTime(controls[0].blackStart)};
        game.Setup(AddAfterPeriods(controls), start);
    }
    // The key of the side to move.
    dmGame::KeyResult Key() { return game.PlayerKey(game.PositionToMove()); }
    int Shown(dmSide side) const { return game.GetClock(side).GetDisplayed().GetMilliseconds(); }
    int Left(dmSide side) const { return game.GetClock(side).GetRemaining().GetMilliseconds(); }

    dmManualTimeSource now;
    dmGame game{now};
};

// 200 moves each through 40 / 20 / rest with add-after increments, move times that are not
// multiples of the tick, late ticks, pauses and resumes in the middle of moves. An independent
// ledger of the time each side was to move must match its clock to the millisecond.
TEST(Game, ChargesEachSideExactlyTheTimeItWasToMove)
{
    const std::vector<Control> controls = {
        {30000, 40, 7200000, 6600000}, {15000, 20, 3600000, 3000000}, {5000, 32767, 1800000, 1200000}};
    Game g(controls);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> thinking(0, 45000), tickGap(1, 180), pauseFor(0, 600000), oneIn(0, 40);

    long long expected[2] = {controls[0].whiteStart, controls[0].blackStart};
    long long used[2] = {0, 0}, credited[2] = {0, 0}, started[2] = {expected[0], expected[1]};
    int periodIndex = 0;

    g.Key(); // White starts the game
    for (int ply = 0; ply < 400; ++ply)
    {
        const int side = ply % 2;
        const dmSide mover = side == 0 ? dmSide::White : dmSide::Black;
        ASSERT_EQ(g.game.GetCurrent().GetTurn(), mover) << ply;
        long long left = thinking(random);
        long long thisMove = 0;
        while (left > 0)
        {
            const long long step = std::min<long long>(left, tickGap(random));
            g.now.Advance(step);
            left -= step;
            thisMove += step;
            ASSERT_FALSE(g.game.Tick()) << ply;
            // The running face shows the committed time less the move so far.
            ASSERT_EQ(g.Shown(mover), expected[side] - thisMove) << ply;
            ASSERT_EQ(g.Left(mover), expected[side]) << ply;
            if (oneIn(random) == 0)
            {
                ASSERT_TRUE(g.game.Pause());
                g.now.Advance(pauseFor(random)); // charged to nobody
                ASSERT_FALSE(g.game.Tick());          // ticks while paused are ignored
                ASSERT_FALSE(g.Key().moved);        // the mover's key resumes, it does not end the move
                ASSERT_TRUE(g.game.IsRunning());
                ASSERT_EQ(g.game.GetCurrent().GetTurn(), mover);
            }
        }
        ASSERT_TRUE(g.Key().moved);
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
        ASSERT_EQ(g.game.GetPeriodNumber(), periodIndex + 1) << ply;
        ASSERT_EQ(g.Left(mover), expected[side]) << ply;
        ASSERT_EQ(g.Left(dmOther(mover)), expected[1 - side]) << ply;
    }
    EXPECT_EQ(g.game.GetPeriodNumber(), 3);
    EXPECT_EQ(g.game.GetClock(dmSide::White).GetMoveNumber(), 201);
    EXPECT_EQ(g.game.GetClock(dmSide::Black).GetMoveNumber(), 201);
    for (dmSide side : dmBothSides)
    {
        const int i = dmIndex(side);
        const long long charged = started[i] + credited[i] - g.Left(side);
        EXPECT_EQ(charged, used[i]) << i;
        EXPECT_EQ(g.Shown(side), g.Left(side));
    }
}
} // namespace

namespace
{
// A move interrupted by a restart (Snapshot, then Restore into a new game) costs exactly what
// the same move costs without one, in every mode; the restored game shows the move so far.
TEST(Game, AMoveGoesOnAcrossARestartAsIfThereHadBeenNone)
{
    struct Case
    {
        dmMode mode;
        int amount;
    };
    const Case cases[] = {{dmMode::Standard, 0},     {dmMode::AddAfter, 10000}, {dmMode::AddBefore, 10000},
                          {dmMode::Bronstein, 10000}, {dmMode::Hourglass, 0},    {dmMode::Gong, 10000},
                          {dmMode::Delay, 5000},      {dmMode::Delay, 10000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(dmInfo(c.mode).presetGroup);
        const std::vector<dmSetting> periods = {{c.mode, c.amount, {dmTime(300000), dmTime(300000)}, dmNoMoveLimit}};
        const dmSavedGame start = dmStartOfGame(periods[0], dmPosition::Left);

        // Without a restart: White thinks 4 s, then 3 s more, and moves.
        dmManualTimeSource nowA;
        dmGame plain(nowA);
        plain.Setup(periods, start);
        plain.PlayerKey(dmPosition::Left);
        nowA.Advance(7000);
        plain.Tick();
        plain.PlayerKey(dmPosition::Left);

        // With one after 4 s: a close pauses the move and saves it.
        dmManualTimeSource nowB;
        dmGame before(nowB);
        before.Setup(periods, start);
        before.PlayerKey(dmPosition::Left);
        nowB.Advance(4000);
        before.Tick();
        before.Pause();
        const dmSavedGame saved = before.Snapshot();
        EXPECT_EQ(saved.moveElapsed, 4000);

        dmManualTimeSource nowC;
        nowC.Set(123456); // another process: another origin
        dmGame after(nowC);
        after.Setup(periods, saved);
        for (dmSide side : dmBothSides)
            EXPECT_EQ(after.GetClock(side).GetDisplayed().GetMilliseconds(),
                      before.GetClock(side).GetDisplayed().GetMilliseconds());
        nowC.Advance(60000); // the program is not running, or halted: nobody is charged
        EXPECT_FALSE(after.PlayerKey(dmPosition::Left).moved); // the key resumes the move
        nowC.Advance(3000);
        after.Tick();
        EXPECT_TRUE(after.PlayerKey(dmPosition::Left).moved);

        for (dmSide side : dmBothSides)
            EXPECT_EQ(after.GetClock(side).GetRemaining().GetMilliseconds(),
                      plain.GetClock(side).GetRemaining().GetMilliseconds());
    }
}
} // namespace

namespace
{
// Only the side to move's key acts, wherever White sits: it starts or resumes that side's clock,
// or ends its running move and starts the other's.
TEST(Game, OnlyTheKeyOfTheSideToMoveActs)
{
    struct Step
    {
        dmPosition key;
        bool moved, started;
        dmSide toMove;
        dmControlState state;
    };
    for (dmPosition white : {dmPosition::Left, dmPosition::Right})
    {
        SCOPED_TRACE(white == dmPosition::Left ? "White on the left" : "White on the right");
        const dmPosition black = dmOther(white);
        const Step steps[] = {
            {black, false, false, dmSide::White, dmControlState::Stopped}, // not Black's turn
            {white, false, true, dmSide::White, dmControlState::Running},  // White's clock starts
            {black, false, false, dmSide::White, dmControlState::Running},
            {white, true, false, dmSide::Black, dmControlState::Running},  // White's move ends
            {white, false, false, dmSide::Black, dmControlState::Running},
            {black, true, false, dmSide::White, dmControlState::Running},
        };
        dmManualTimeSource now;
        dmGame game(now);
        dmSavedGame start;
        start.whitePosition = white;
        game.Setup({{dmMode::Standard, 0, {dmTime(60000), dmTime(60000)}, dmNoMoveLimit}}, start);
        for (const Step& step : steps)
        {
            now.Advance(1000);
            const dmGame::KeyResult result = game.PlayerKey(step.key);
            EXPECT_EQ(result.moved, step.moved);
            EXPECT_EQ(result.started, step.started);
            EXPECT_EQ(game.GetCurrent().GetTurn(), step.toMove);
            EXPECT_EQ(game.GetState(), step.state);
            EXPECT_EQ(game.HasStarted(), step.state != dmControlState::Stopped); // until a clock has run
        }
        // White thought 2 s (the first second passed before its clock started), Black 2 s.
        EXPECT_EQ(game.GetClock(dmSide::White).GetRemaining().GetMilliseconds(), 60000 - 2000);
        EXPECT_EQ(game.GetClock(dmSide::Black).GetRemaining().GetMilliseconds(), 60000 - 2000);

        // A pause keeps the move; the key of the side to move resumes it rather than ending it.
        now.Advance(500);
        EXPECT_TRUE(game.Pause());
        now.Advance(60000);
        EXPECT_FALSE(game.PlayerKey(white).moved);
        EXPECT_TRUE(game.IsRunning());
        now.Advance(500);
        EXPECT_TRUE(game.PlayerKey(white).moved);
        EXPECT_EQ(game.GetClock(dmSide::White).GetRemaining().GetMilliseconds(), 60000 - 3000);

        // Paused, it has started, and so it comes back; halted (a flag) it stays started, until
        // a reset begins a game that has not.
        EXPECT_TRUE(game.Pause());
        const dmSavedGame paused = game.Snapshot();
        game.Reset();
        EXPECT_FALSE(game.HasStarted());
        game.Restore(paused);
        EXPECT_TRUE(game.HasStarted());
        game.PlayerKey(game.PositionToMove());
        game.Halt();
        EXPECT_EQ(game.GetState(), dmControlState::Stopped);
        EXPECT_TRUE(game.HasStarted());

        game.Reset();
        EXPECT_FALSE(game.HasStarted());
        EXPECT_EQ(game.GetState(), dmControlState::Stopped);
        EXPECT_EQ(game.GetCurrent().GetTurn(), dmSide::White);
        EXPECT_EQ(game.GetWhitePosition(), white);
        EXPECT_EQ(game.GetClock(dmSide::White).GetRemaining().GetMilliseconds(), 60000);
        EXPECT_EQ(game.GetClock(dmSide::Black).GetMoveNumber(), 1);
    }
}

// The machine sleeps during White's first move, after a second of ticks: a sleep of more than
// 2 s pauses the move as it stood at the last tick; a shorter gap is a late tick and is charged.
TEST(Game, ASleepPausesTheMoveAsAtTheLastTick)
{
    struct Case
    {
        long long sleep;
        bool paused;
        int white; // White's clock once the machine is back (start 60 s)
    } const cases[] = {
        {725000, true, 59000},  // charged up to the last tick before the sleep
        {2001, true, 59000},
        {2000, false, 58950},   // not a sleep: the move runs on, charged up to now
        {0, false, 58950},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sleep);
        Game g({{10000, 32767, 60000, 60000}});
        g.Key();
        for (int t = 0; t < 20; ++t)
        {
            g.now.Advance(50);
            EXPECT_EQ(g.game.CheckSleep(), 0);
            g.game.Tick();
        }
        g.now.Advance(30); // unseen before the sleep
        g.now.Sleep(c.sleep);
        g.now.Advance(20); // after waking, before the next tick
        EXPECT_EQ(g.game.CheckSleep(), c.paused ? c.sleep : 0);
        g.game.Tick();
        EXPECT_EQ(g.game.GetState(), c.paused ? dmControlState::Paused : dmControlState::Running);
        EXPECT_EQ(g.Shown(dmSide::White), c.white);
        // Resumed (or going on), the move is charged from where it stood.
        if (c.paused)
            g.Key();
        g.now.Advance(500);
        g.game.Tick();
        EXPECT_EQ(g.Shown(dmSide::White), c.white - 500);
    }
}

TEST(Game, ASleepWhileNoClockRunsIsNoneOfTheGamesBusiness)
{
    Game g({{10000, 32767, 60000, 60000}});
    EXPECT_EQ(g.game.CheckSleep(), 0); // not started
    g.now.Sleep(600000);
    g.Key();
    g.now.Advance(1000);
    g.game.Pause();
    g.now.Sleep(600000);
    EXPECT_EQ(g.game.CheckSleep(), 0); // paused
    g.Key();
    g.now.Advance(50);
    EXPECT_EQ(g.game.CheckSleep(), 0); // the sleep was before the move resumed
    EXPECT_TRUE(g.game.IsRunning());
}

// A pause in the middle of a delay keeps what is left of it: the move costs what it would have
// cost without the pause, and the face shows the rest of the delay while paused.
TEST(Game, APauseInTheDelayKeepsTheRestOfIt)
{
    struct Case
    {
        int before, after; // ms thought before and after the pause
        int delayShownPaused; // seconds the paused face shows
        int charged;
    };
    const Case cases[] = {{2000, 2500, 3, 0}, {2000, 4000, 3, 1000}, {4500, 100, 1, 0}, {6000, 1000, 0, 2000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.after));
        struct Face : dmClockView
        {
            int delay = 0;
            void SetSideIndex(int) override {}
            void SetShown(int) override {}
            void ShowTime(const dmTime&) override {}
            void ShowMoveNumber(int) override {}
            void SetToMove(bool) override {}
            void ShowActive() override {}
            void ShowIdle() override {}
            void ShowDelay(int seconds) override { delay = seconds; }
            void ShowOvertime(const dmOvertimeShown&) override {}
        } left, right;
        const std::vector<dmSetting> periods = {{dmMode::Delay, 5000, {dmTime(300000), dmTime(300000)}, dmNoMoveLimit}};
        dmManualTimeSource now;
        dmGame game(now);
        game.AttachFaces(&left, &right);
        game.Setup(periods, dmStartOfGame(periods[0], dmPosition::Left));
        game.ShowClocks();
        game.PlayerKey(dmPosition::Left);
        now.Advance(c.before);
        game.Tick();
        game.Pause();
        EXPECT_EQ(left.delay, c.delayShownPaused);
        now.Advance(60000);
        game.Run();
        now.Advance(c.after);
        game.Tick();
        game.PlayerKey(dmPosition::Left);
        EXPECT_EQ(game.GetClock(dmSide::White).GetRemaining().GetMilliseconds(), 300000 - c.charged);
        EXPECT_EQ(left.delay, 0);
    }
}
} // namespace

// A key handled after the mover's time ran out is a fallen flag, whatever the timer did: no move is
// made, nothing is added, and the log says so as a tick would. A key a millisecond before zero is
// a move. Each mode's zero is where its own rules put it: with an increment before the move or a
// delay, the amount counts; a gong's move has its amount alone; an overtime (one period, or a
// block) comes after the start time.
TEST(Game, AKeyAfterZeroIsAFallenFlagInEveryMode)
{
    constexpr int start = 1000, amount = 2000;
    const struct
    {
        dmMode mode;
        int zero; // the elapsed time of White's first move at which its flag falls
    } modes[] = {
        {dmMode::Standard, start},          {dmMode::AddAfter, start},      {dmMode::AddBefore, start + amount},
        {dmMode::Bronstein, start},         {dmMode::Hourglass, start},     {dmMode::Gong, amount},
        {dmMode::Delay, start + amount},    {dmMode::Byoyomi, start + amount}, {dmMode::Canadian, start + amount},
    };
    ASSERT_EQ(std::size(modes), dmModes().size());
    for (const auto& m : modes)
        for (int offset : {-1, 0, 1})
        {
            SCOPED_TRACE(testing::Message() << dmInfo(m.mode).presetGroup << ", pressed at zero " << std::showpos << offset << " ms");
            dmManualTimeSource now;
            dmGame game(now);
            const dmSetting setting{m.mode, amount, {dmTime(start), dmTime(start)}, dmNoMoveLimit};
            game.Setup({setting}, dmStartOfGame(setting, dmPosition::Left));
            ASSERT_TRUE(game.PlayerKey(dmPosition::Left).started);
            game.ClearLog();
            // No tick between the start and the key: the machine was held up across zero.
            now.Advance(m.zero + offset);
            const dmGame::KeyResult key = game.PlayerKey(dmPosition::Left);
            const bool flag = offset >= 0;
            EXPECT_EQ(key.flagFell, flag);
            EXPECT_EQ(key.moved, !flag);
            ASSERT_EQ(game.GetLog().size(), 1u);
            EXPECT_EQ(game.GetLog()[0].kind, flag ? dmLogKind::Flag : dmLogKind::Move);
            EXPECT_EQ(game.GetLog()[0].tookMs, m.zero + offset);
            if (flag)
            {
                // White is still to move, its move uncharged and its clock still running, for the
                // caller to halt: exactly the state a tick that found the flag leaves.
                EXPECT_EQ(game.GetCurrent().GetTurn(), dmSide::White);
                EXPECT_EQ(game.GetClock(dmSide::White).GetMoveNumber(), 1);
                EXPECT_TRUE(game.IsRunning());
                EXPECT_LE(game.GetClock(dmSide::White).GetDisplayed().GetMilliseconds(), 0);
                EXPECT_TRUE(game.Tick());
            }
            else
                EXPECT_EQ(game.GetCurrent().GetTurn(), dmSide::Black);
        }
}

namespace
{
struct Clocks
{
    dmPerSide<int> remaining, displayed;
    dmPerSide<int> moves;
    dmPerSide<dmOvertime> overtime;
    dmSide turn;
    int period;
    bool operator==(const Clocks&) const = default;
};

Clocks ClocksOf(const dmGame& game)
{
    Clocks c{};
    for (dmSide side : dmBothSides)
    {
        c.remaining[side] = game.GetClock(side).GetRemaining().GetMilliseconds();
        c.displayed[side] = game.GetClock(side).GetDisplayed().GetMilliseconds();
        c.moves[side] = game.GetClock(side).GetMoveNumber();
        c.overtime[side] = game.GetClock(side).GetOvertime();
    }
    c.turn = game.GetCurrent().GetTurn();
    c.period = game.GetPeriodNumber();
    return c;
}

// A stray key of Black's, taken back (while the next clock runs, or once the game is paused),
// leaves the game exactly as if Black had gone on thinking: in every mode, and across the end of
// a period. The second Undo does nothing.
TEST(Game, UndoTakesBackAStrayKeyAsIfItHadNotBeenPressed)
{
    const struct
    {
        dmMode mode;
        int amount;
        int movesRequired; // a small number: a chain of two periods, Black's stray key ending the first
        int overtimeCount;
        int mainMs; // both sides' main time; 0 for White 5 min and Black 4 min
    } cases[] = {
        {dmMode::Standard, 0, dmNoMoveLimit, 0, 0},
        {dmMode::AddAfter, 10000, dmNoMoveLimit, 0, 0},
        {dmMode::AddBefore, 10000, dmNoMoveLimit, 0, 0},
        {dmMode::Bronstein, 10000, dmNoMoveLimit, 0, 0},
        {dmMode::Hourglass, 0, dmNoMoveLimit, 0, 0},
        {dmMode::Gong, 10000, dmNoMoveLimit, 0, 0},
        {dmMode::Delay, 5000, dmNoMoveLimit, 0, 0},
        // The overtimes with 2 s of main time: both sides are in their periods or blocks when
        // Black's stray key comes.
        {dmMode::Byoyomi, 10000, dmNoMoveLimit, 3, 2000},
        {dmMode::Canadian, 10000, dmNoMoveLimit, 2, 2000},
        {dmMode::AddBefore, 10000, 1, 0, 0},
    };
    ASSERT_EQ(std::size(cases) - 1, dmModes().size());
    for (const auto& c : cases)
        for (bool pausedFirst : {false, true})
        {
            SCOPED_TRACE(testing::Message() << dmInfo(c.mode).presetGroup << ", moves " << c.movesRequired
                                            << (pausedFirst ? ", paused" : ", running"));
            const dmPerSide<dmTime> main = c.mainMs ? dmPerSide<dmTime>{dmTime(c.mainMs), dmTime(c.mainMs)}
                                                    : dmPerSide<dmTime>{dmTime(300000), dmTime(240000)};
            std::vector<dmSetting> periods = {{c.mode, c.amount, main, c.movesRequired, c.overtimeCount}};
            if (c.movesRequired < dmNoMoveLimit)
                periods.push_back({c.mode, c.amount * 2, {dmTime(60000), dmTime(60000)}, dmNoMoveLimit, 0});
            const dmSavedGame start = dmStartOfGame(periods[0], dmPosition::Left);
            auto key = [](dmGame& game) { return game.PlayerKey(game.PositionToMove()); };

            // Black thinks 8 s and moves.
            dmManualTimeSource nowA;
            dmGame plain(nowA);
            plain.Setup(periods, start);
            key(plain);
            nowA.Advance(3000);
            key(plain);
            nowA.Advance(8000);
            plain.Tick();
            key(plain);
            nowA.Advance(2000);
            plain.Tick();
            key(plain);

            // Black presses after 4 s, the clocks run on 2.5 s (and a pause of a minute), the key
            // is taken back, and Black moves 1.5 s later.
            dmManualTimeSource now;
            dmGame game(now);
            game.Setup(periods, start);
            key(game);
            now.Advance(3000);
            key(game);
            const Clocks beforeStray = ClocksOf(game);
            now.Advance(4000);
            game.Tick();
            EXPECT_TRUE(key(game).moved);
            now.Advance(2500);
            game.Tick();
            if (pausedFirst)
            {
                game.Pause();
                now.Advance(60000);
            }
            game.ClearLog();
            ASSERT_TRUE(game.Undo());
            EXPECT_FALSE(game.Undo());
            ASSERT_EQ(game.GetLog().size(), 1u);
            EXPECT_EQ(game.GetLog()[0].kind, dmLogKind::Correction);
            EXPECT_EQ(game.GetLog()[0].tookMs, 6500);
            EXPECT_EQ(game.IsRunning(), !pausedFirst);
            Clocks back = ClocksOf(game);
            EXPECT_EQ(back.turn, dmSide::Black);
            EXPECT_EQ(back.period, 1);
            EXPECT_EQ(back.moves, beforeStray.moves);
            if (pausedFirst)
            {
                EXPECT_TRUE(key(game).started); // Black's key resumes the move
            }
            now.Advance(1500);
            game.Tick();
            EXPECT_TRUE(key(game).moved);
            now.Advance(2000);
            game.Tick();
            key(game);
            EXPECT_EQ(ClocksOf(game), ClocksOf(plain));
            if (c.mainMs)
            {
                EXPECT_TRUE(ClocksOf(plain).overtime[dmSide::Black].active) << "the case plays in the overtime";
            }
        }
}

// R in a game under way can be taken back: the game comes back as it stood, paused, and goes on
// from there. A game not started, or halted by a flag, has nothing to take back.
TEST(Game, UndoTakesBackAResetOfAGameUnderWay)
{
    const dmSetting setting{dmMode::Delay, 5000, {dmTime(300000), dmTime(300000)}, dmNoMoveLimit};
    dmManualTimeSource now;
    dmGame game(now);
    game.Setup({setting}, dmStartOfGame(setting, dmPosition::Left));
    game.Reset();
    EXPECT_FALSE(game.Undo());

    game.PlayerKey(dmPosition::Left);
    now.Advance(9000);
    game.PlayerKey(dmPosition::Left);
    now.Advance(7300);
    game.Tick();
    const Clocks asItStood = ClocksOf(game);
    game.Reset();
    now.Advance(30000);
    EXPECT_EQ(game.GetClock(dmSide::White).GetMoveNumber(), 1);
    ASSERT_TRUE(game.Undo());
    EXPECT_FALSE(game.Undo());
    EXPECT_EQ(game.GetState(), dmControlState::Paused);
    EXPECT_EQ(ClocksOf(game), asItStood);
    EXPECT_EQ(game.GetLog().back().kind, dmLogKind::Correction);
    // Black's move goes on with its delay used up: 2.3 s more is charged in full.
    game.PlayerKey(dmPosition::Right);
    now.Advance(2300);
    EXPECT_TRUE(game.PlayerKey(dmPosition::Right).moved);
    EXPECT_EQ(game.GetClock(dmSide::Black).GetRemaining().GetMilliseconds(), 300000 - 4600);

    // A flag: neither it nor the reset after it can be taken back.
    now.Advance(310000);
    ASSERT_TRUE(game.Tick());
    game.Freeze();
    EXPECT_FALSE(game.Undo());
    game.Reset();
    EXPECT_FALSE(game.Undo());
}

// A fallen flag holds the clocks where they fell: no key, no Run moves them, a restart shows them,
// and only a new game or a correction by hand lets play go on. The flag that fell first stays
// first when the other falls later.
TEST(Game, AFrozenFlagHoldsTheClocksAndRemembersWhichFellFirst)
{
    const dmSetting setting{dmMode::Standard, 0, {dmTime(5000), dmTime(8000)}, dmNoMoveLimit};
    dmManualTimeSource now;
    dmGame game(now);
    game.Setup({setting}, dmStartOfGame(setting, dmPosition::Left));
    game.PlayerKey(dmPosition::Left);
    now.Advance(5000);
    ASSERT_TRUE(game.Tick());
    game.Freeze();
    EXPECT_EQ(game.GetFlags().first, dmSide::White);
    EXPECT_TRUE(game.GetFlags().fallen[dmSide::White]);
    EXPECT_FALSE(game.GetFlags().fallen[dmSide::Black]);
    const Clocks frozen = ClocksOf(game);

    now.Advance(1000);
    for (dmPosition position : {dmPosition::Left, dmPosition::Right})
        EXPECT_EQ(game.PlayerKey(position).started || game.PlayerKey(position).moved, false);
    EXPECT_FALSE(game.Run());
    EXPECT_FALSE(game.IsRunning());
    EXPECT_EQ(ClocksOf(game), frozen);

    // A restart.
    const dmSavedGame saved = game.Snapshot();
    EXPECT_TRUE(saved.frozen);
    dmManualTimeSource later;
    dmGame again(later);
    again.Setup({setting}, saved);
    EXPECT_TRUE(again.IsFrozen());
    EXPECT_TRUE(again.HasStarted());
    EXPECT_EQ(again.GetFlags(), game.GetFlags());
    EXPECT_EQ(ClocksOf(again), frozen);
    EXPECT_FALSE(again.PlayerKey(dmPosition::Left).started);

    // The arbiter gives White a minute: play goes on until Black's flag falls too.
    dmSavedGame corrected = saved;
    corrected.frozen = false;
    corrected.time[dmSide::White] = dmTime(60000);
    again.Setup({setting}, corrected);
    EXPECT_TRUE(again.PlayerKey(dmPosition::Left).started);
    later.Advance(1000);
    again.PlayerKey(dmPosition::Left);
    later.Advance(8000);
    ASSERT_TRUE(again.Tick());
    EXPECT_EQ(again.GetLog().back().kind, dmLogKind::Flag);
    EXPECT_EQ(again.GetLog().back().side, dmSide::Black);
    EXPECT_EQ(again.GetFlags().first, dmSide::White);
    EXPECT_TRUE(again.GetFlags().fallen[dmSide::Black]);

    again.Reset();
    EXPECT_FALSE(again.GetFlags().Any());
    EXPECT_FALSE(again.IsFrozen());
    EXPECT_TRUE(again.PlayerKey(dmPosition::Left).started);
}

// Once a flag has fallen in the last period, no side is given an increment or a delay any more;
// a flag in an earlier period of a chain leaves the next periods' as they are. The hourglass and
// the gong give nothing, and keep their rule.
TEST(Game, NoTimeIsAddedAfterAFlagInTheLastPeriod)
{
    const struct
    {
        dmMode mode;
        int withTime; // White's clock after a move of 2 s from 60 s, where time is still added
    } cases[] = {
        {dmMode::AddAfter, 68000}, {dmMode::AddBefore, 68000}, {dmMode::Bronstein, 60000},
        {dmMode::Delay, 60000},    {dmMode::Hourglass, 0},     {dmMode::Gong, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(dmInfo(c.mode).presetGroup);
        dmPerSide<int> after; // by whether the flag fell in the last period (White: earlier, Black: last)
        for (bool lastPeriod : {false, true})
        {
            std::vector<dmSetting> periods = {{c.mode, 10000, {dmTime(3000), dmTime(3000)}, 1}};
            if (lastPeriod)
                periods[0].movesRequired = dmNoMoveLimit;
            else
                periods.push_back({c.mode, 10000, {dmTime(0), dmTime(0)}, dmNoMoveLimit});
            dmManualTimeSource now;
            dmGame game(now);
            game.Setup(periods, dmStartOfGame(periods[0], dmPosition::Left));
            game.PlayerKey(dmPosition::Left);
            now.Advance(30000);
            ASSERT_TRUE(game.Tick());
            game.Freeze();
            EXPECT_EQ(game.GetFlags().inLastPeriod, lastPeriod);

            // Corrected to a minute each in the last period, White to move, through a restart.
            dmSavedGame corrected = game.Snapshot();
            corrected.frozen = false;
            corrected.period = static_cast<int>(periods.size());
            corrected.time = {dmTime(60000), dmTime(60000)};
            dmGame again(now);
            again.Setup(periods, corrected);
            again.PlayerKey(dmPosition::Left);
            now.Advance(2000);
            again.Tick();
            again.PlayerKey(dmPosition::Left);
            after[lastPeriod ? dmSide::Black : dmSide::White] = again.GetClock(dmSide::White).GetRemaining().GetMilliseconds();
        }
        if (c.withTime == 0)
            EXPECT_EQ(after[dmSide::Black], after[dmSide::White]);
        else
        {
            EXPECT_EQ(after[dmSide::White], c.withTime);
            EXPECT_EQ(after[dmSide::Black], 58000);
        }
    }
}
} // namespace
