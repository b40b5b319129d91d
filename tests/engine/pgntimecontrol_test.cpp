#include <gtest/gtest.h>

#include "engine/pgntimecontrol.h"

namespace
{
dmSetting Period(dmMode mode, int startMs, int amountMs, int moves = dmNoMoveLimit)
{
    dmSetting s;
    s.mode = mode;
    s.duration = amountMs;
    s.startTime[dmSide::White] = dmTime(startMs);
    s.startTime[dmSide::Black] = dmTime(startMs);
    s.movesRequired = moves;
    return s;
}

constexpr int sec = 1000;
constexpr int min = 60 * sec;

TEST(PgnTimeControl, WritesEachModeAndChainAsTheTagDoes)
{
    struct Case
    {
        std::vector<dmSetting> chain;
        const char* expected;
    };
    const Case cases[] = {
        {{Period(dmMode::Standard, 5 * min, 0)}, "300"},
        {{Period(dmMode::AddAfter, 90 * min, 30 * sec)}, "5400+30"},
        {{Period(dmMode::AddBefore, 5 * min, 10 * sec)}, "300+10"},
        {{Period(dmMode::Delay, 5 * min, 5 * sec)}, "300+5d"},
        {{Period(dmMode::Bronstein, 5 * min, 10 * sec)}, "300+10d"},
        {{Period(dmMode::Hourglass, 3 * min, 0)}, "*180"},
        {{Period(dmMode::Gong, 10 * sec, 10 * sec)}, "1/10"},
        {{Period(dmMode::AddAfter, 90 * min, 30 * sec, 40), Period(dmMode::AddAfter, 30 * min, 30 * sec)},
         "40/5400+30:1800+30"},
        // The built-in tournament, and a chain whose periods differ in mode.
        {{Period(dmMode::AddAfter, 120 * min, 10 * sec, 40), Period(dmMode::AddAfter, 60 * min, 10 * sec, 20),
          Period(dmMode::AddAfter, 30 * min, 10 * sec)},
         "40/7200+10:20/3600+10:1800+10"},
        {{Period(dmMode::Standard, 120 * min, 0, 40), Period(dmMode::Delay, 60 * min, 5 * sec)}, "40/7200:3600+5d"},
        // The last period is played on with nothing added, whatever its move count says.
        {{Period(dmMode::Standard, 120 * min, 0, 40)}, "7200"},
        // A period with no move count is never left: the ones after it are not written.
        {{Period(dmMode::Standard, 60 * min, 0), Period(dmMode::Standard, 30 * min, 0)}, "3600"},
        // Whole seconds to the nearest; nothing negative from a hand-edited file.
        {{Period(dmMode::AddAfter, 2 * min + 499, 1500)}, "120+2"},
        {{Period(dmMode::AddAfter, -5 * sec, -1)}, "0+0"},
        {{}, "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dmPgnTimeControl(c.chain), c.expected);
}

TEST(PgnTimeControl, WhiteStartStandsForBothSides)
{
    dmSetting odds = Period(dmMode::AddAfter, 5 * min, 3 * sec);
    odds.startTime[dmSide::Black] = dmTime(3 * min);
    EXPECT_EQ(dmPgnTimeControl({odds}), "300+3");
}
} // namespace
