#include <string>
#include <vector>

#include <wx/string.h>

#include <gtest/gtest.h>

#include "engine/game.h"
#include "engine/timesource.h"

namespace
{
enum class Do
{
    Key,   // the side to move's key
    Pause,
    Resume,
    Tick,
};

struct Step
{
    int afterMs; // how long after the step before
    Do what;
};

struct LogCase
{
    const char* name;
    std::vector<dmSetting> periods;
    std::vector<Step> steps;
    // One row per entry: kind side move took white black period.
    std::vector<std::string> rows;
};

dmSetting Period(dmMode mode, int amount, int white, int black, int moves = dmNoMoveLimit)
{
    return {mode, amount, {dmTime(white), dmTime(black)}, moves};
}

std::string Row(const dmLogEntry& e)
{
    static const char* const kinds[] = {"move", "pause", "resume", "correction", "period", "flag"};
    return wxString::Format("%s %c%d took %d left %d/%d p%d", kinds[static_cast<int>(e.kind)],
                            e.side == dmSide::White ? 'W' : 'B', e.moveNumber, e.tookMs, e.leftMs[dmSide::White],
                            e.leftMs[dmSide::Black], e.period)
        .ToStdString();
}

// Each game starts with White's key at time 0, which starts the clock and logs nothing.
const LogCase cases[] = {
    {"standard", {Period(dmMode::Standard, 0, 60000, 60000)},
     {{3000, Do::Key}, {2000, Do::Key}},
     {"move W1 took 3000 left 57000/60000 p1", "move B1 took 2000 left 57000/58000 p1"}},
    {"add after", {Period(dmMode::AddAfter, 10000, 300000, 300000)},
     {{25000, Do::Key}},
     {"move W1 took 25000 left 285000/300000 p1"}},
    // The increment before Black's move is on Black's clock when White's move is logged.
    {"add before", {Period(dmMode::AddBefore, 10000, 300000, 300000)},
     {{25000, Do::Key}},
     {"move W1 took 25000 left 285000/310000 p1"}},
    {"bronstein", {Period(dmMode::Bronstein, 10000, 300000, 300000)},
     {{7000, Do::Key}, {25000, Do::Key}},
     {"move W1 took 7000 left 300000/300000 p1", "move B1 took 25000 left 300000/285000 p1"}},
    {"hourglass", {Period(dmMode::Hourglass, 0, 60000, 60000)},
     {{20000, Do::Key}},
     {"move W1 took 20000 left 40000/80000 p1"}},
    // A move that reaches the time per move loses: the flag is logged once, however many ticks see it.
    {"gong and a flag", {Period(dmMode::Gong, 10000, 10000, 10000)},
     {{4000, Do::Key}, {10000, Do::Tick}, {50, Do::Tick}},
     {"move W1 took 4000 left 10000/10000 p1", "flag B1 took 10000 left 10000/0 p1"}},
    // A pause inside the delay: the main time has not moved, and the move's time goes on after it.
    {"delay with a pause", {Period(dmMode::Delay, 5000, 300000, 300000)},
     {{3000, Do::Key}, {7000, Do::Key}, {2000, Do::Pause}, {60000, Do::Resume}, {4000, Do::Key}},
     {"move W1 took 3000 left 300000/300000 p1", "move B1 took 7000 left 300000/298000 p1",
      "pause W2 took 2000 left 300000/298000 p1", "resume W2 took 2000 left 300000/298000 p1",
      "move W2 took 6000 left 299000/298000 p1"}},
    // Black's first move completes a one-move control: the move belongs to period 1 with the clocks
    // it ended with (so that period 1's moves add up to what its clocks lost), and the period entry
    // after it has period 2's time added.
    {"period change", {Period(dmMode::Standard, 0, 60000, 60000, 1), Period(dmMode::AddAfter, 5000, 30000, 30000)},
     {{1000, Do::Key}, {2000, Do::Key}, {4000, Do::Key}},
     {"move W1 took 1000 left 59000/60000 p1", "move B1 took 2000 left 59000/58000 p1",
      "period W2 took 0 left 89000/88000 p2", "move W2 took 4000 left 90000/88000 p2"}},
    // The same with an increment before each move in period 1: the completing move's clocks hold
    // the increment it gave, not yet period 2's time.
    {"period change after increments before", {Period(dmMode::AddBefore, 10000, 300000, 300000, 1), Period(dmMode::Standard, 0, 60000, 60000)},
     {{25000, Do::Key}, {5000, Do::Key}},
     {"move W1 took 25000 left 285000/310000 p1", "move B1 took 5000 left 295000/305000 p1",
      "period W2 took 0 left 355000/365000 p2"}},
};

TEST(GameLog, EachGameLogsItsMovesAndEvents)
{
    for (const LogCase& c : cases)
    {
        dmManualTimeSource now;
        dmGame game(now);
        dmSavedGame start;
        start.time = c.periods.front().startTime;
        game.Setup(c.periods, start);
        game.PlayerKey(game.PositionToMove());
        for (const Step& step : c.steps)
        {
            now.Advance(step.afterMs);
            switch (step.what)
            {
            case Do::Key:
                game.PlayerKey(game.PositionToMove());
                break;
            case Do::Pause:
                game.Pause();
                break;
            case Do::Resume:
                game.Run();
                break;
            case Do::Tick:
                game.Tick();
                break;
            }
        }
        std::vector<std::string> rows;
        for (const dmLogEntry& entry : game.GetLog())
            rows.push_back(Row(entry));
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// A game restored paused in the middle of a move logs that move whole, with the part played before
// the restart; a reset logs nothing.
TEST(GameLog, AMoveGoingOnAfterARestartIsLoggedWhole)
{
    dmManualTimeSource now;
    dmGame game(now);
    dmSavedGame saved;
    saved.time = {dmTime(50000), dmTime(60000)};
    saved.committed = {dmTime(55000), dmTime(60000)};
    saved.moveElapsed = 5000;
    saved.state = dmControlState::Paused;
    game.Setup({Period(dmMode::Standard, 0, 60000, 60000)}, saved);
    game.PlayerKey(game.PositionToMove());
    now.Advance(1500);
    game.PlayerKey(game.PositionToMove());
    game.Reset();
    std::vector<std::string> rows;
    for (const dmLogEntry& entry : game.GetLog())
        rows.push_back(Row(entry));
    EXPECT_EQ(rows, (std::vector<std::string>{"resume W1 took 5000 left 50000/60000 p1",
                                              "move W1 took 6500 left 48500/60000 p1"}));
}
} // namespace
