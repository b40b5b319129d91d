#include "tests/app/fixture.h"
#include "tests/settings/heldwrites.h"

namespace
{
// The game is saved after every move and pause, on the configuration file's own thread. While
// that write hangs on the disk, the keys are handled at once and each is charged the time up to
// its press; the saves made meanwhile give way to the newest, which is what reaches the disk.
TEST_F(ProgramTest, AHangingWriteHoldsUpNoKeyAndNoCharge)
{
    HeldWrites held(configFile());
    Start();

    Ctrl();
    Pass(1000);
    Ctrl(); // White's move; its save hangs
    held.WaitUntilHeld();
    EXPECT_EQ(white(), 60000 - 1000 + 10000);
    Pass(300);
    Key('P'); // Black's move is paused at once, its 300 charged
    EXPECT_EQ(game().GetCurrent().GetState(), dmControlState::Paused);
    EXPECT_EQ(black(), 60000 - 300);
    Enter();
    Pass(500);
    Enter(); // Black's move: 300 before the pause and 500 after it
    EXPECT_EQ(black(), 60000 - 800 + 10000);
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::White);
    EXPECT_EQ(held.Begun(), 1);
    EXPECT_FALSE(held.Stuck()) << "a key waited for the disk";

    held.Release();
    ASSERT_TRUE(configFile().WaitForWrites());
    EXPECT_EQ(held.Begun(), 2) << "the pause's save gave way to the move's";
    dmConfigFile written(configPath);
    EXPECT_EQ(written.ReadLong("/TimerState/BlackCurrentTime", 0), 60000 - 800 + 10000);
    EXPECT_EQ(written.ReadLong("/TimerState/BlackMoveNum", 0), 2);
    EXPECT_EQ(written.ReadLong("/TimerState/WhosTurn", 1), 0);
}
} // namespace
