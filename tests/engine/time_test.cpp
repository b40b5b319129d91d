/*
 * Checks how dmTime relates a total in milliseconds to hours, minutes, seconds and tenths. Built
 * from a total it splits it; built from parts it keeps them until SetMilliseconds splits the total
 * anew.
 */
#include <gtest/gtest.h>

#include "engine/time.h"

namespace
{
struct Split
{
    int total, h, m, s, t;
};

TEST(Time, SplitsTotalsTowardZero)
{
    // What is less than a tenth is dropped: 45678 ms gives 45 s and 6 tenths, and -20 gives zeros.
    const Split cases[] = {
        {60000, 0, 1, 0, 0},
        {3600000 + 23 * 60000 + 45678, 1, 23, 45, 6},
        {59, 0, 0, 0, 0},
        {-1500, 0, 0, -1, -5},
        {-20, 0, 0, 0, 0},
        {123 * 3600000 + 45 * 60000 + 6700, 123, 45, 6, 7}, // no wrap at 24 or 99 hours
    };
    for (const Split& c : cases)
    {
        const dmTime t(c.total);
        EXPECT_EQ(t.GetMilliseconds(), c.total);
        EXPECT_EQ(t.GetHours(), c.h) << c.total;
        EXPECT_EQ(t.GetMinutes(), c.m) << c.total;
        EXPECT_EQ(t.GetSeconds(), c.s) << c.total;
        EXPECT_EQ(t.GetTenths(), c.t) << c.total;
    }
}

TEST(Time, PartsAreKeptAsGivenUntilResplit)
{
    dmTime t(0, 90, 0, 0);
    EXPECT_EQ(t.GetMinutes(), 90);
    EXPECT_EQ(t.GetMilliseconds(), 90 * 60000);
    // Writing back the same total is no idle step: 5400000 ms turns 0 h 90 min into 1 h 30 min.
    t.SetMilliseconds(t.GetMilliseconds());
    EXPECT_EQ(t.GetHours(), 1);
    EXPECT_EQ(t.GetMinutes(), 30);
    EXPECT_EQ(dmTime(0, 0, 5, 0).GetMilliseconds(), 5000);
}

TEST(Time, TotalFromHugePartsSaturates)
{
    EXPECT_EQ(dmTime(99999999, 0, 0, 0).GetMilliseconds(), 2147483647);
    EXPECT_EQ(dmTime(-99999999, 0, 0, 0).GetMilliseconds(), -2147483647 - 1);
}
} // namespace
