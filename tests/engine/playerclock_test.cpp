#include <climits>

#include <gtest/gtest.h>

#include "engine/playerclock.h"
#include "recordingview.h"

namespace
{
using Calls = std::vector<std::string>;

TEST(PlayerClock, FaceHearsOfEveryChangeAtOnceAndInOrder)
{
    RecordingView face;
    dmPlayerClock clock;
    clock.AttachFace(&face);
    EXPECT_EQ(face.Take(), Calls{"SetSideIndex 0"});

    // Before the face is switched on, times change silently, and so do the frame markers.
    clock.ResetTo(dmTime(90000));
    clock.ShowActive();
    clock.ShowIdle();
    EXPECT_TRUE(face.Take().empty());
    EXPECT_EQ(clock.GetRemaining().GetMilliseconds(), 90000);
    EXPECT_EQ(clock.GetDisplayed().GetMilliseconds(), 90000);

    // Together these two calls send a single ShowTime, with the 90000 that was set while the face
    // was still off.
    clock.Show();
    clock.Add(dmTime(0));
    EXPECT_EQ(face.Take(), (Calls{"SetShown 1", "ShowTime 90000 0:1:30.0"}));

    // Both deltas count from the committed 90000, giving 88750 and 88700. The two times read alike
    // to the tenth, 1:28.7, but the face still gets both calls.
    clock.Preview(dmTime(-1250));
    clock.Add(dmTime(-1300));
    clock.ResetTo(dmTime(5000));
    clock.NextMove();
    clock.SetMoveNumber(7);
    clock.SetSideIndex(1);
    clock.SetToMove(true);
    clock.ShowActive();
    clock.ShowIdle();
    EXPECT_EQ(face.Take(), (Calls{"ShowTime 88750 0:1:28.7", "ShowTime 88700 0:1:28.7",
                                  "ShowTime 5000 0:0:5.0", "ShowMoveNumber 2", "ShowMoveNumber 7",
                                  "SetSideIndex 1", "SetToMove 1", "ShowActive", "ShowIdle"}));
    EXPECT_TRUE(clock.IsToMove());
    EXPECT_EQ(clock.GetMoveNumber(), 7);

    // A face attached later learns the side at once.
    RecordingView other;
    // Only the side is sent on attaching; the time, the move number and the shown flag do not
    // follow.
    clock.AttachFace(&other);
    EXPECT_EQ(other.Take(), Calls{"SetSideIndex 1"});
}

TEST(PlayerClock, PreviewNeverTouchesRemaining)
{
    RecordingView face;
    dmPlayerClock clock;
    clock.AttachFace(&face);
    clock.Show();
    clock.ResetTo(dmTime(60000));
    face.Take();

    // Previews do not add up: each starts from the committed 60000, so the second shows 59500 and
    // not 59200.
    clock.Preview(dmTime(-300));
    clock.Preview(dmTime(-500));
    EXPECT_EQ(clock.GetRemaining().GetMilliseconds(), 60000);
    EXPECT_EQ(clock.GetDisplayed().GetMilliseconds(), 59500);
    EXPECT_EQ(face.Take(), (Calls{"ShowTime 59700 0:0:59.7", "ShowTime 59500 0:0:59.5"}));

    // Add commits from the committed time, not from the preview, and sends what it committed.
    clock.Add(dmTime(-500));
    EXPECT_EQ(clock.GetRemaining().GetMilliseconds(), 59500);
    EXPECT_EQ(clock.GetDisplayed().GetMilliseconds(), 59500);
    EXPECT_EQ(face.Take(), Calls{"ShowTime 59500 0:0:59.5"});
}

TEST(PlayerClock, OverdrawnClockGoesNegativeAndKeepsWorking)
{
    dmPlayerClock clock; // no face at all: every operation must still work
    clock.Show();
    clock.ResetTo(dmTime(1000));
    // 1000 - 2500 = -1500, split toward zero with the sign on each part: -1 s and -5 tenths.
    clock.Add(dmTime(-2500));
    EXPECT_EQ(clock.GetRemaining().GetMilliseconds(), -1500);
    EXPECT_EQ(clock.GetRemaining().GetSeconds(), -1);
    EXPECT_EQ(clock.GetRemaining().GetTenths(), -5);
    // The debt is paid off first: -1500 + 4000 = 2500.
    clock.Add(dmTime(4000));
    EXPECT_EQ(clock.GetDisplayed().GetMilliseconds(), 2500);
    EXPECT_EQ(clock.GetDisplayed().GetSeconds(), 2);
}

TEST(PlayerClock, WouldExpireAtZeroOrBelow)
{
    struct Case
    {
        int remaining, delta;
        bool expires;
    };
    // The clock expires when remaining plus delta is zero or less, so time used is passed as a
    // negative delta. The limits show why the sum needs more than 32 bits: INT_MIN - 1 would wrap
    // to a large positive time and not expire, and INT_MAX + INT_MAX would wrap to -2 and expire.
    const Case cases[] = {
        {1000, -1000, true},
        {1000, -999, false},
        {1000, -1001, true},
        {0, 0, true},
        {-20, 0, true},
        {1, 0, false},
        {INT_MAX, INT_MIN, true}, // -1: sums beyond 32 bits must not wrap
        {INT_MIN, -1, true},
        {INT_MAX, INT_MAX, false},
        {INT_MIN, INT_MAX, true},
    };
    for (const Case& c : cases)
    {
        dmPlayerClock clock;
        clock.ResetTo(dmTime(c.remaining));
        EXPECT_EQ(clock.WouldExpire(c.delta), c.expires) << c.remaining << " " << c.delta;
    }
}

// A clock never holds more than the faces show (99:59:59.9), however time reaches it; below zero
// it saturates at the 32-bit limit.
TEST(PlayerClock, TimesStopAtTheLargestShownAndMoveNumbersAtTheLimit)
{
    dmPlayerClock clock;
    clock.ResetTo(dmTime(INT_MAX - 5));
    EXPECT_EQ(clock.GetRemaining().GetMilliseconds(), dmMaxClockMs);
    clock.ResetTo(dmTime(dmMaxClockMs - 5));
    clock.Preview(dmTime(10000));
    EXPECT_EQ(clock.GetDisplayed().GetMilliseconds(), dmMaxClockMs);
    clock.Add(dmTime(10000)); // a near-full clock plus an increment
    EXPECT_EQ(clock.GetRemaining().GetMilliseconds(), dmMaxClockMs);
    EXPECT_EQ(clock.GetRemaining().GetHours(), 99);
    EXPECT_EQ(clock.GetRemaining().GetMinutes(), 59);
    clock.ResetTo(dmTime(100, 0, 8, 0)); // 100:00:08 would show as " 0:00:08"
    EXPECT_EQ(clock.GetDisplayed().GetMilliseconds(), dmMaxClockMs);
    EXPECT_EQ(clock.GetDisplayed().GetHours(), 99);

    clock.ResetTo(dmTime(INT_MIN + 5));
    clock.Add(dmTime(-10000));
    EXPECT_EQ(clock.GetRemaining().GetMilliseconds(), INT_MIN);
    clock.Preview(dmTime(-1));
    EXPECT_EQ(clock.GetDisplayed().GetMilliseconds(), INT_MIN);

    clock.SetMoveNumber(INT_MAX);
    clock.NextMove();
    EXPECT_EQ(clock.GetMoveNumber(), INT_MAX);
    // Counting stops at the last move number the file keeps, so a restart brings back the same.
    clock.SetMoveNumber(dmLastMoveNumber - 1);
    clock.NextMove();
    clock.NextMove();
    EXPECT_EQ(clock.GetMoveNumber(), dmLastMoveNumber);
}
} // namespace
