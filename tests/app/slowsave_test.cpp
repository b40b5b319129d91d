#include "tests/app/fixture.h"

namespace
{
// A configuration file on a slow disk: every write lets the game's clock run on.
class SlowConfigFile : public dmConfigFile
{
public:
    SlowConfigFile(const wxString& path, dmManualTimeSource& clock, long long cost)
        : dmConfigFile(path), clock(clock), cost(cost)
    {
    }

    bool Flush(bool currentOnly = false) override
    {
        clock.Advance(cost);
        ++writes;
        return dmConfigFile::Flush(currentOnly);
    }

    int writes = 0;

private:
    dmManualTimeSource& clock;
    long long cost;
};

// The game is saved after every move and pause; however long that takes, the side whose key was
// pressed is charged the time up to the press only. After a move the write runs on the clock of
// the side now to move (its time began at the press), during a pause on nobody's.
TEST_F(ProgramTest, ASlowSaveChargesNeitherTheMoveNorThePause)
{
    auto* slow = new SlowConfigFile(configPath, clock, 700);
    delete wxConfigBase::Set(slow);
    Start();

    Ctrl();
    Pass(1000);
    const int writesBefore = slow->writes;
    Ctrl(); // White's move: exactly the second up to the press
    ASSERT_GT(slow->writes, writesBefore);
    EXPECT_EQ(white(), 60000 - 1000 + 10000);
    Pass(300);
    EXPECT_EQ(black(), 60000 - 700 - 300);

    Key('P'); // the pause's write falls in the pause
    EXPECT_EQ(black(), 59000);
    Enter();
    Pass(500);
    Enter(); // Black's move: 1000 before the pause and 500 after it
    EXPECT_EQ(black(), 60000 - 1500 + 10000);
    EXPECT_EQ(white(), 60000 - 1000 + 10000);
}
} // namespace
