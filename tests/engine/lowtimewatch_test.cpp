/*
 * Drives a dmLowTimeWatch through scripted observations and checks after each one whether it
 * announces and which sides count as low. Play feeds a table of steps to one watch, so each row
 * builds on the state left by the rows before it, and their order matters. A side's fall below the
 * threshold is announced once a period; Forget clears that memory, while a new threshold does not.
 * The last test also covers the threshold in force, which a time per move can cut down.
 */
#include <gtest/gtest.h>

#include "engine/lowtimewatch.h"

namespace
{
constexpr dmSide W = dmSide::White;
constexpr dmSide B = dmSide::Black;

// One call of Observe and what must hold right after it. The flag announced is the call's return
// value, while lowW and lowB are states that last between calls.
struct Step
{
    const char* what;
    dmSide toMove;
    bool running;
    int period;
    int white, black; // shown ms
    bool lowW, lowB, announced;
};

void Play(dmLowTimeWatch& watch, const std::vector<Step>& steps)
{
    for (const Step& s : steps)
    {
        EXPECT_EQ(watch.Observe(s.toMove, s.running, s.period, {s.white, s.black}), s.announced) << s.what;
        EXPECT_EQ(watch.IsLow(W), s.lowW) << s.what;
        EXPECT_EQ(watch.IsLow(B), s.lowB) << s.what;
    }
}

// A game with a 10 s threshold, step by step.
TEST(LowTimeWatch, TurnsLowOnceAPeriodAndBackWhenTheTimeIsLifted)
{
    dmLowTimeWatch watch;
    watch.SetThreshold(10000);
    // The comparison is strict: at a threshold of 10000, 10000 is not low and 9950 is. Only a
    // running clock turns low: Black shows 8000 from the first row on, but turns low only when he
    // runs at 7950.
    Play(watch, {
        {"a stopped game below the threshold is not low", W, false, 1, 8000, 8000, false, false, false},
        {"White runs at 10 s: not below", W, true, 1, 10000, 8000, false, false, false},
        {"White below: low, announced", W, true, 1, 9950, 8000, true, false, true},
        {"still below: no second announcement", W, true, 1, 5000, 8000, true, false, false},
        {"White moves, stays low while Black thinks", B, true, 1, 5000, 7950, true, true, true},
        {"paused: Black stays low", B, false, 1, 5000, 7000, true, true, false},
        {"Black's increment lifts it to 10 s", W, true, 1, 5000, 10000, true, false, false},
        {"Black below again in the period: low, silent", B, true, 1, 4000, 9000, true, true, false},
        {"a new period: White's time lifted", W, true, 2, 64000, 9000, false, true, false},
        {"White below in the new period: announced again", W, true, 2, 9000, 9000, true, true, true},
    });
}

TEST(LowTimeWatch, AThresholdOfZeroIsOffAndForgetStartsAfresh)
{
    dmLowTimeWatch watch;
    watch.SetThreshold(30000);
    Play(watch, {{"below 30 s", W, true, 1, 29000, 60000, true, false, true}});
    // Zero ends White's low state at the next Observe, yet the announcement of period 1 stays used
    // up.
    watch.SetThreshold(0);
    Play(watch, {{"off: nothing low", W, true, 1, 1000, 60000, false, false, false}});
    watch.SetThreshold(5000);
    Play(watch, {{"5 s: the same period, already announced", W, true, 1, 1000, 60000, true, false, false}});
    // The period number stays 1 below, so it is Forget alone that lets the announcement come again
    // at 4000.
    watch.Forget();
    Play(watch, {{"after a reset: a new game", W, false, 1, 300000, 300000, false, false, false},
                 {"announced again", W, true, 1, 4000, 300000, true, false, true}});
}

// Each move starts with the same little time (the gong's 10 s): a warning as large as that time
// would be on from the move's first tenth, so it begins at a third of it at most.
TEST(LowTimeWatch, AShortTimePerMoveWarnsAtAThirdOfIt)
{
    // In force is the smaller of the threshold and a third of the move time: 10000 / 3 gives 3333,
    // while 60000 / 3 = 20000 leaves 5000 as it is. A move time of 0 sets no cap.
    const struct
    {
        int threshold, moveTime, inForce;
    } cases[] = {
        {10000, 10000, 3333}, {30000, 10000, 3333}, {5000, 60000, 5000},
        {10000, 0, 10000},    {0, 10000, 0},
    };
    for (const auto& c : cases)
    {
        dmLowTimeWatch watch;
        watch.SetThreshold(c.threshold);
        watch.SetMoveTime(c.moveTime);
        EXPECT_EQ(watch.ThresholdInForce(), c.inForce) << c.threshold << " with " << c.moveTime;
    }

    // Here 3333 is in force, so 3400 is not low and 3300 is.
    dmLowTimeWatch watch;
    watch.SetThreshold(10000);
    watch.SetMoveTime(10000);
    Play(watch, {
        {"the move starts at 10 s", W, true, 1, 10000, 10000, false, false, false},
        {"9.9 s: not low", W, true, 1, 9900, 10000, false, false, false},
        {"3.4 s: not yet", W, true, 1, 3400, 10000, false, false, false},
        {"3.3 s: low, announced", W, true, 1, 3300, 10000, true, false, true},
        {"the next move starts afresh", B, true, 1, 10000, 10000, false, false, false},
    });
}
} // namespace
