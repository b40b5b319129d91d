#include <filesystem>
#include <fstream>
#include <sstream>

#include "configfixture.h"
#include "settings/settingsstore.h"
#include "storecheck.h"

namespace
{
using ProgramFiles = ConfigTest;

std::string FixtureBytes(const char* name)
{
    std::ifstream in(std::filesystem::path(DM_FIXTURE_DIR) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Files the program wrote in the middle of a game. Loading one gives that game back, and saving it
// gives the same keys with the same values: saved over the file it came from (byte for byte), or
// into no file at all, so that every key is one the program writes itself.
TEST_F(ProgramFiles, LoadAndSaveBackToTheSameKeysAndValues)
{
    struct Fixture
    {
        const char* name;
        dmPresetChoice choice;
        int period;
        dmControlState state;
        dmSide toMove;
        int whiteMove, blackMove;
        dmPosition whitePosition;
    };
    const Fixture fixtures[] = {
        // Paused in the middle of Black's fourth move.
        {"increment-paused.cfg", {false, dmMode::AddAfter}, 1, dmControlState::Paused, dmSide::Black, 5, 4,
         dmPosition::Left},
        // Paused in White's 44th move, in the second period of three, whose record was edited.
        {"tournament-period2.cfg", {true, dmMode::Standard}, 2, dmControlState::Paused, dmSide::White, 44, 44,
         dmPosition::Left},
        // Written at exit, with White on the right and a tournament of two edited periods.
        {"hourglass-white-right.cfg", {false, dmMode::Hourglass}, 1, dmControlState::Stopped, dmSide::Black, 4, 3,
         dmPosition::Right},
    };
    for (const Fixture& f : fixtures)
    {
        SCOPED_TRACE(f.name);
        const std::string bytes = FixtureBytes(f.name);
        const ConfigEntries written = ParseEntries(bytes);
        ASSERT_EQ(written.size(), 10u); // nine preset groups and the state

        Close();
        WriteFile(bytes);
        Open();
        const dmSettings settings = Store().Load();
        EXPECT_EQ(StoreProblem(settings), "");
        EXPECT_EQ(settings.choice, f.choice);
        EXPECT_EQ(settings.game.period, f.period);
        EXPECT_EQ(settings.game.state, f.state);
        EXPECT_EQ(settings.game.toMove, f.toMove);
        EXPECT_EQ(settings.game.moveNumber[dmSide::White], f.whiteMove);
        EXPECT_EQ(settings.game.moveNumber[dmSide::Black], f.blackMove);
        EXPECT_EQ(settings.game.whitePosition, f.whitePosition);
        EXPECT_TRUE(Store().Save(settings));
        Close();
        // These files are older than the delay and overtime presets and the preferences: the save
        // adds their groups, with their built-in values, after everything that was there.
        const std::string added = "[UserDelay]\nControlType=6\nControlNum=1\nNumControls=1\nDuration=5000\n"
                                  "WhiteStartTime=300000\nBlackStartTime=300000\nMovesRequired=32768\n"
                                  "[UserByoyomi]\nControlType=7\nControlNum=1\nNumControls=1\nDuration=30000\n"
                                  "WhiteStartTime=600000\nBlackStartTime=600000\nMovesRequired=32768\nOvertimeCount=5\n"
                                  "[UserCanadian]\nControlType=8\nControlNum=1\nNumControls=1\nDuration=300000\n"
                                  "WhiteStartTime=600000\nBlackStartTime=600000\nMovesRequired=32768\n"
                                  "OvertimeCount=20\n"
                                  "[Preferences]\nLowTimeWarning=10000\nSound=1\n";
        const ConfigEntries gained = ParseEntries(bytes + added);
        EXPECT_EQ(ParseEntries(ReadFile()), gained) << "saved over the file";
        EXPECT_EQ(ReadFile(), bytes + added) << "saved over the file";

        std::filesystem::remove(file);
        Open();
        EXPECT_TRUE(Store().Save(settings));
        Close();
        EXPECT_EQ(ParseEntries(ReadFile()), gained) << "saved into no file";
    }
}
} // namespace
