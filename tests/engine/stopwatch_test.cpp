#include <gtest/gtest.h>

#include "engine/stopwatch.h"
#include "engine/timesource.h"

namespace
{
TEST(Stopwatch, FreezesDoNotNest)
{
    dmManualTimeSource now;
    now.Set(1000000);
    dmStopwatch watch(now); // starts at 0
    now.Advance(700);
    EXPECT_EQ(watch.Read(), 700);

    watch.Freeze();
    now.Advance(300);
    EXPECT_TRUE(watch.IsFrozen());
    EXPECT_EQ(watch.Read(), 700); // frozen, while the live reading runs on

    watch.Freeze(); // a second freeze takes the live reading again
    EXPECT_EQ(watch.Read(), 1000);
    now.Advance(5000);
    watch.Continue(); // one continue ends it, from the value frozen last
    EXPECT_FALSE(watch.IsFrozen());
    EXPECT_EQ(watch.Read(), 1000);
    now.Advance(250);
    EXPECT_EQ(watch.Read(), 1250);

    watch.Continue(); // not frozen: starts again at 0
    EXPECT_EQ(watch.Read(), 0);
    now.Advance(40);
    EXPECT_EQ(watch.Read(), 40);

    watch.Start(90000);
    now.Advance(10);
    EXPECT_EQ(watch.Read(), 90010);
    watch.Freeze();
    watch.Start(5); // a start ends a freeze too
    EXPECT_FALSE(watch.IsFrozen());
    EXPECT_EQ(watch.Read(), 5);
}
} // namespace
