#include <string>

#include <gtest/gtest.h>

#include "broadcast/hall.h"

namespace
{
constexpr long long wall = 1798000000000;

std::string State(long long sequence, long long timeStampMs, dmControlState run, long long whiteMs = 60000)
{
    dmBoardState state;
    state.sequence = sequence;
    state.timeStampMs = timeStampMs;
    state.run = run;
    state.sides[dmSide::White].remainingMs = whiteMs;
    state.sides[dmSide::Black].remainingMs = 50000;
    return dmWriteState(state);
}

std::string Topic(int board, dmTopicKind kind)
{
    return dmTopicOf("open", board, kind);
}
} // namespace

TEST(Hall, ARunningClockCountsOnFromItsTimeStampAndIsLostWhenSilent)
{
    dmHall hall("open");
    ASSERT_TRUE(hall.Take(Topic(3, dmTopicKind::Status), "online", wall, 0));
    // The state was 300 ms on its way.
    ASSERT_TRUE(hall.Take(Topic(3, dmTopicKind::State), State(1, wall - 300, dmControlState::Running, 20000), wall, 0));
    const dmHall::Board& board = hall.Boards().at(3);
    EXPECT_EQ(hall.RemainingNow(board, dmSide::White, 0), 19700);
    EXPECT_EQ(hall.RemainingNow(board, dmSide::White, 1000), 18700);
    EXPECT_EQ(hall.RemainingNow(board, dmSide::Black, 1000), 50000);
    EXPECT_EQ(hall.RemainingNow(board, dmSide::White, 25000), 0) << "held at the flag";
    EXPECT_FALSE(hall.IsLost(board, dmHall::defaultSilenceMs));
    EXPECT_TRUE(hall.IsLost(board, dmHall::defaultSilenceMs + 1));
    // A lost board's clock is not made up: it stands at what was last heard.
    EXPECT_EQ(hall.RemainingNow(board, dmSide::White, dmHall::defaultSilenceMs + 1), 20000);

    // A clock whose wall clock is far off is counted from when its state arrived.
    ASSERT_TRUE(hall.Take(Topic(3, dmTopicKind::State), State(2, wall - 3600000, dmControlState::Running), wall, 0));
    EXPECT_EQ(hall.RemainingNow(hall.Boards().at(3), dmSide::White, 0), 60000 - dmHall::maxLagMs);
    // A state the broker kept, handed over as the view subscribed, may be a heartbeat old: a view
    // started in mid-game counts that time off at once (and no more than a heartbeat and a lag).
    const struct
    {
        long long age;
        bool retained;
        long long shown;
    } kept[] = {
        {7000, true, 60000 - 7000},
        {7000, false, 60000 - dmHall::maxLagMs},
        {3600000, true, 60000 - dmHall::maxRetainedLagMs},
    };
    long long seq = 10;
    for (const auto& each : kept)
    {
        dmHall fresh("open");
        ASSERT_TRUE(fresh.Take(Topic(3, dmTopicKind::Status), "online", wall, 0, true));
        ASSERT_TRUE(fresh.Take(Topic(3, dmTopicKind::State), State(++seq, wall - each.age, dmControlState::Running), wall,
                               0, each.retained));
        EXPECT_EQ(fresh.RemainingNow(fresh.Boards().at(3), dmSide::White, 0), each.shown) << each.age << each.retained;
    }

    // A paused clock sends no heartbeat, and its silence is no loss; its last will is.
    ASSERT_TRUE(hall.Take(Topic(3, dmTopicKind::State), State(3, wall, dmControlState::Paused, 42000), wall, 0));
    EXPECT_FALSE(hall.IsLost(hall.Boards().at(3), 3600000));
    EXPECT_EQ(hall.RemainingNow(hall.Boards().at(3), dmSide::White, 3600000), 42000);
    ASSERT_TRUE(hall.Take(Topic(3, dmTopicKind::Status), "offline", wall, 1));
    EXPECT_TRUE(hall.IsLost(hall.Boards().at(3), 1));
}

TEST(Hall, DropsAndCountsWhatItCannotUse)
{
    dmHall hall("open", 2);
    const std::string good = State(5, wall, dmControlState::Stopped);
    ASSERT_TRUE(hall.Take(Topic(1, dmTopicKind::State), good, wall, 0));
    EXPECT_FALSE(hall.Take(Topic(1, dmTopicKind::State), "{]", wall, 0));
    EXPECT_FALSE(hall.Take(dmTopicOf("other", 1, dmTopicKind::State), good, wall, 0));
    EXPECT_FALSE(hall.Take("duomark/v1/open/1/../state", good, wall, 0));
    EXPECT_FALSE(hall.Take(Topic(1, dmTopicKind::Status), "maybe", wall, 0));
    EXPECT_FALSE(hall.Take(Topic(1, dmTopicKind::Event), good, wall, 0));
    // A late copy of an older state is not taken over the newer one.
    EXPECT_FALSE(hall.Take(Topic(1, dmTopicKind::State), State(4, wall - 1, dmControlState::Running), wall, 0));
    EXPECT_EQ(hall.Boards().at(1).state.run, dmControlState::Stopped);
    // A clock started afresh counts from 0 again, later.
    EXPECT_TRUE(hall.Take(Topic(1, dmTopicKind::State), State(0, wall + 1, dmControlState::Running), wall, 0));
    EXPECT_EQ(hall.Boards().at(1).state.run, dmControlState::Running);

    // A flood of boards stops at the most the view keeps; the boards it has go on.
    EXPECT_TRUE(hall.Take(Topic(2, dmTopicKind::Status), "online", wall, 0));
    for (int board = 3; board <= 1000; ++board)
        EXPECT_FALSE(hall.Take(Topic(board, dmTopicKind::State), good, wall, 0));
    EXPECT_EQ(hall.Boards().size(), 2u);
    EXPECT_TRUE(hall.Take(Topic(2, dmTopicKind::State), good, wall, 0));
    EXPECT_EQ(hall.Dropped(), 6u + 998u);
}
