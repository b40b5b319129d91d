#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "engine/game.h"
#include "engine/mode.h"
#include "engine/timesource.h"

namespace
{
constexpr unsigned tenth = dmTenthShown, second = dmDelaySecondShown, delayEnd = dmDelayEnds, low = dmLowTimeCrossed,
                   flag = dmFlagFalls;

// White's first move, some way into it: how long until the next thing on the faces or in the game
// changes, and what it is. White starts at 60 s, Black at 30 s (the gong gives both its 5 s, and
// adding before gives White 5 s more at the start); the amount is 5 s.
TEST(NextChange, IsTheNextTenthDelayEndThresholdOrFlagInEveryMode)
{
    const struct
    {
        dmMode mode;
        int elapsed;   // into White's move
        int lowTime;   // the warning's threshold in force, 0: none
        long long in;  // ms until the next change
        unsigned kinds;
        int black = 30000;
        int overtimeCount = 1; // byo-yomi's periods, or a Canadian block's moves
    } cases[] = {
        // 58766 shown: the tenth goes at 58699, a threshold of 58750 is crossed at 58749.
        {dmMode::Standard, 1234, 0, 67, tenth},
        {dmMode::Standard, 1300, 0, 1, tenth},
        {dmMode::Standard, 1234, 58750, 17, low},
        {dmMode::Standard, 1234, 58700, 67, tenth | low},
        {dmMode::Standard, 59950, 0, 50, flag}, // 0.0 is shown already: the next change is zero
        {dmMode::AddAfter, 1234, 0, 67, tenth},
        {dmMode::AddAfter, 1234, 58750, 17, low},
        {dmMode::AddAfter, 59950, 0, 50, flag},
        {dmMode::AddBefore, 1234, 0, 67, tenth},
        {dmMode::AddBefore, 1234, 63750, 17, low},
        {dmMode::AddBefore, 64950, 0, 50, flag},
        {dmMode::Bronstein, 1234, 0, 67, tenth},
        {dmMode::Bronstein, 1234, 58750, 17, low},
        {dmMode::Bronstein, 59950, 0, 50, flag},
        // Black's clock rises from 31234: its tenth comes first, and it climbs out of a threshold.
        {dmMode::Hourglass, 1234, 0, 66, tenth},
        {dmMode::Hourglass, 1234, 31250, 16, low},
        {dmMode::Hourglass, 1234, 58750, 17, low},
        {dmMode::Hourglass, 59950, 0, 50, flag, 29999},
        {dmMode::Gong, 1234, 0, 67, tenth},
        {dmMode::Gong, 1234, 3750, 17, low},
        {dmMode::Gong, 4950, 0, 50, flag},
        // The first 5 s are free: the delay's seconds count down, the main time stands.
        {dmMode::Delay, 1234, 0, 766, second},
        {dmMode::Delay, 4234, 0, 766, delayEnd},
        {dmMode::Delay, 5000, 60000, 1, tenth | low}, // 60000 is not low, 59999 a millisecond after the delay is
        {dmMode::Delay, 6234, 0, 67, tenth},
        {dmMode::Delay, 6234, 58750, 17, low},
        {dmMode::Delay, 64950, 0, 50, flag},
        // After the main time, periods of 5 s: each one's start shows its whole length again, and
        // only the last one's end is the flag.
        {dmMode::Byoyomi, 1234, 0, 67, tenth},
        {dmMode::Byoyomi, 59950, 0, 50, tenth},
        {dmMode::Byoyomi, 61234, 3750, 17, low},
        {dmMode::Byoyomi, 64950, 0, 50, tenth, 30000, 2},
        {dmMode::Byoyomi, 64950, 0, 50, flag},
        {dmMode::Byoyomi, 69950, 0, 50, flag, 30000, 2},
        // A period that ends as the threshold is crossed: the fresh one is above it again.
        {dmMode::Byoyomi, 64950, 4000, 50, tenth | low, 30000, 2},
        {dmMode::Canadian, 1234, 0, 67, tenth},
        {dmMode::Canadian, 59950, 0, 50, tenth},
        {dmMode::Canadian, 61234, 3750, 17, low},
        {dmMode::Canadian, 64950, 0, 50, flag, 30000, 20},
    };
    std::set<dmMode> covered;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << dmInfo(c.mode).presetGroup << " at " << c.elapsed << " ms, threshold "
                                        << c.lowTime);
        covered.insert(c.mode);
        dmManualTimeSource now;
        dmGame game(now);
        const dmSetting setting{c.mode, 5000, {dmTime(60000), dmTime(c.black)}, dmNoMoveLimit, c.overtimeCount};
        game.Setup({setting}, dmStartOfGame(setting, dmPosition::Left));
        game.PlayerKey(dmPosition::Left);
        now.Advance(c.elapsed);
        EXPECT_FALSE(game.Tick());
        const std::optional<dmNextChange> next = game.NextChange(c.lowTime);
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->inMs, c.in);
        EXPECT_EQ(next->kinds, c.kinds);
    }
    EXPECT_EQ(covered.size(), dmModes().size()) << "a mode without cases";
}

// Nothing is due while no clock runs. The next change is counted from what the last tick showed: a
// wake-up that comes late finds it due at once (a tick then shows it), one that comes early finds
// it still ahead; the stopwatch measures, the wake-ups only sample.
TEST(NextChange, FollowsTheStopwatchNotTheWakeUps)
{
    dmManualTimeSource now;
    dmGame game(now);
    const dmSetting setting{dmMode::Standard, 0, {dmTime(60000), dmTime(60000)}, dmNoMoveLimit};
    game.Setup({setting}, dmStartOfGame(setting, dmPosition::Left));
    EXPECT_FALSE(game.NextChange(0).has_value()); // not started
    game.PlayerKey(dmPosition::Left);
    EXPECT_EQ(game.NextChange(0)->inMs, 1); // 60000 shows 1:00.0, 59999 0:59.9
    now.Advance(1);
    game.Tick();
    EXPECT_EQ(game.NextChange(0)->inMs, 100);
    now.Advance(250); // late by 150 ms: 59.8 and 59.7 were due, and nothing ticked
    EXPECT_EQ(game.NextChange(0)->inMs, 0);
    game.Tick(); // 59.749 shown
    EXPECT_EQ(game.NextChange(0)->inMs, 50);
    now.Advance(10); // early: not yet there
    EXPECT_EQ(game.NextChange(0)->inMs, 40);
    game.Tick();
    EXPECT_EQ(game.NextChange(0)->inMs, 40);
    game.Pause();
    EXPECT_FALSE(game.NextChange(0).has_value());
    now.Advance(5000);
    game.Run();
    EXPECT_EQ(game.NextChange(0)->inMs, 40); // the pause took nothing
    now.Advance(1234);
    game.PlayerKey(dmPosition::Left); // White's move ends untouched by a tick: Black's begins
    EXPECT_EQ(game.NextChange(0)->inMs, 1);
    game.Halt();
    EXPECT_FALSE(game.NextChange(0).has_value());
}
} // namespace
