#include <wx/wfstream.h>

#include <climits>
#include <cstring>
#include <functional>

#include "configfixture.h"
#include "engine/game.h"
#include "engine/timesource.h"
#include "settings/settingsstore.h"
#include "storecheck.h"

namespace
{
using Persistence = ConfigTest;

struct Built
{
    const char* group;
    int controlType, controlNum, numControls, duration, startTime, movesRequired;
    int overtimeCount = 0; // written only where there is one
};

const Built builtIn[] = {
    {"UserStandard", 0, 1, 1, 0, 3600000, 32768},          {"UserIncrement", 1, 1, 1, 10000, 300000, 32768},
    {"UserIncrementBefore", 2, 1, 1, 10000, 300000, 32768}, {"UserBronstein", 3, 1, 1, 10000, 300000, 32768},
    {"UserHourglass", 4, 1, 1, 0, 60000, 32768},           {"UserGong", 5, 1, 1, 10000, 10000, 32768},
    {"UserDelay", 6, 1, 1, 5000, 300000, 32768},
    {"UserByoyomi", 7, 1, 1, 30000, 600000, 32768, 5},     {"UserCanadian", 8, 1, 1, 300000, 600000, 32768, 20},
    {"UserTournament1", 1, 1, 3, 10000, 7200000, 40},      {"UserTournament2", 1, 2, 3, 10000, 3600000, 20},
    {"UserTournament3", 1, 3, 3, 10000, 1800000, 32768},
};

TEST_F(Persistence, FirstStartWritesTheBuiltInPresetsAndStartsAtOneMinute)
{
    Open();
    const dmSettings settings = Store().Load();
    EXPECT_EQ(settings.choice, (dmPresetChoice{false, dmMode::AddAfter}));
    EXPECT_EQ(dmSettingsStore::PresetName(settings), "UserIncrement");
    EXPECT_EQ(settings.game.time[dmSide::White].GetMilliseconds(), 60000);
    EXPECT_EQ(settings.game.time[dmSide::Black].GetMilliseconds(), 60000);
    EXPECT_EQ(settings.presets.Single(dmMode::AddAfter).startTime[dmSide::White].GetMilliseconds(), 300000);
    EXPECT_EQ(StoreProblem(settings), "");
    Close();

    // Read back with the toolkit's own reader: the file is in its format.
    wxFileInputStream in(wxString(file.string()));
    wxFileConfig written(in);
    for (const Built& b : builtIn)
    {
        ASSERT_TRUE(written.HasGroup(wxString("/") + b.group)) << b.group;
        written.SetPath(wxString("/") + b.group);
        EXPECT_EQ(written.GetNumberOfEntries(), b.overtimeCount != 0 ? 8u : 7u) << b.group;
        EXPECT_EQ(written.ReadLong("OvertimeCount", 0), b.overtimeCount) << b.group;
        EXPECT_EQ(written.ReadLong("ControlType", -1), b.controlType) << b.group;
        EXPECT_EQ(written.ReadLong("ControlNum", -1), b.controlNum) << b.group;
        EXPECT_EQ(written.ReadLong("NumControls", -1), b.numControls) << b.group;
        EXPECT_EQ(written.ReadLong("Duration", -1), b.duration) << b.group;
        EXPECT_EQ(written.ReadLong("WhiteStartTime", -1), b.startTime) << b.group;
        EXPECT_EQ(written.ReadLong("BlackStartTime", -1), b.startTime) << b.group;
        EXPECT_EQ(written.ReadLong("MovesRequired", -1), b.movesRequired) << b.group;
    }
    written.SetPath("/");
    EXPECT_FALSE(written.HasGroup("TimerState"));
    // A new file keeps the clocks after a flag, and says so, so that it is not taken for an old one.
    EXPECT_TRUE(settings.preferences.keepClocksAfterFlag);
    EXPECT_EQ(written.ReadLong("/Preferences/KeepClocksAfterFlag", -1), 1);
    EXPECT_EQ(written.GetNumberOfGroups(true), std::size(builtIn) + 1);
}

TEST_F(Persistence, SavedPresetsAndGameComeBackAsTheyWere)
{
    struct Game
    {
        const char* what;
        std::function<void(dmSettings&)> play;
    };
    const Game games[] = {
        {"tournament, second period, White overstepped",
         [](dmSettings& s) {
             s.presets.SetPeriodCount(2);
             s.presets.Period(1).movesRequired = 30;
             s.presets.Period(2).mode = dmMode::Bronstein;
             s.presets.Period(2).duration = 0;
             s.choice = {true, dmMode::Standard};
             s.game.period = 2;
             s.game.time = {dmTime(-2345), dmTime(3599900)};
             s.game.moveNumber = {33, 32};
             s.game.toMove = dmSide::Black;
             s.game.state = dmControlState::Paused;
             s.game.whitePosition = dmPosition::Right;
         }},
        {"held at Black's flag, which fell after White's, in the last period",
         [](dmSettings& s) {
             s.game.time = {dmTime(12000), dmTime(-40)};
             s.game.toMove = dmSide::Black;
             s.game.flags.first = dmSide::White;
             s.game.flags.fallen = {true, true};
             s.game.flags.inLastPeriod = true;
             s.game.frozen = true;
             s.preferences.keepClocksAfterFlag = false;
         }},
        {"gong preset with unusual values",
         [](dmSettings& s) {
             dmSetting& gong = s.presets.Single(dmMode::Gong);
             gong.duration = 0;
             gong.startTime = {dmTime(dmMaxClockMs), dmTime(0)};
             gong.movesRequired = 32000;
             // A preset keeps its place whatever mode its record holds.
             s.presets.Single(dmMode::Standard).mode = dmMode::Hourglass;
             s.choice = {false, dmMode::Gong};
             s.game.time = {dmTime(-1), dmTime(0)};
             s.game.state = dmControlState::Running;
         }},
        {"single-period preset whose record holds another mode",
         [](dmSettings& s) {
             s.presets.Single(dmMode::Bronstein).mode = dmMode::Gong;
             s.presets.Single(dmMode::Bronstein).duration = 2500;
             s.choice = {false, dmMode::Bronstein};
             s.game.moveNumber = {4, 3};
             s.game.toMove = dmSide::Black;
             s.game.state = dmControlState::Paused;
         }},
        {"byo-yomi as a tournament's last control, both sides in their periods",
         [](dmSettings& s) {
             s.presets.SetPeriodCount(2);
             s.presets.Period(2).mode = dmMode::Byoyomi;
             s.presets.Period(2).duration = 20000;
             s.presets.Period(2).overtimeCount = 7;
             s.presets.Single(dmMode::Canadian).overtimeCount = 12;
             s.choice = {true, dmMode::Standard};
             s.game.period = 2;
             s.game.time = {dmTime(20000), dmTime(14000)};
             s.game.overtime = {{true, 4}, {true, 6}};
             s.game.moveNumber = {61, 60};
             s.game.state = dmControlState::Paused;
         }},
        {"Canadian, White in its block and Black still in its main time",
         [](dmSettings& s) {
             s.choice = {false, dmMode::Canadian};
             s.game.time = {dmTime(81000), dmTime(5000)};
             s.game.overtime = {{true, 13}, {}};
             s.game.toMove = dmSide::Black;
             s.game.state = dmControlState::Paused;
         }},
    };
    for (const Game& game : games)
    {
        std::filesystem::remove(file);
        Open();
        dmSettings saved = Store().Load();
        game.play(saved);
        EXPECT_TRUE(Store().Save(saved)) << game.what;
        Close();

        Open();
        const dmSettings loaded = Store().Load();
        EXPECT_EQ(StoreProblem(loaded), "") << game.what;
        EXPECT_EQ(StoreDifference(loaded, saved), "") << game.what;
        EXPECT_EQ(dmSettingsStore::PresetName(loaded), dmSettingsStore::PresetName(saved)) << game.what;
        Close();
    }
}

TEST_F(Persistence, SaveWritesTheStateGroupInItsOrder)
{
    Open();
    dmSettings settings = Store().Load();
    // A tournament of three periods in its third. The name Tournament3 expected below is not that
    // of a preset group, which would be UserTournament3; SettingType=0 marks the game as a
    // tournament and ControlNum=3 gives its period.
    settings.choice = {true, dmMode::Standard};
    settings.game.period = 3;
    Store().Save(settings);
    Close();

    const std::string text = ReadFile();
    const size_t state = text.find("[TimerState]\n");
    ASSERT_NE(state, std::string::npos) << text;
    // Cuts out the group from its header up to the next bracket; the search starts one further on
    // so that it does not find the header's own. If no group follows, find gives npos and substr
    // stops at the end of the text. Comparing the whole piece makes the order of the keys count,
    // and an extra key fails.
    EXPECT_EQ(text.substr(state, text.find('[', state + 1) - state),
              "[TimerState]\nCurrentSetting=Tournament3\nWhiteCurrentTime=60000\nBlackCurrentTime=60000\n"
              "WhiteMoveNum=1\nBlackMoveNum=1\nActivityLevel=0\nWhitesSide=0\nSettingType=0\nControlNum=3\n"
              "NumControls=3\nWhosTurn=0\n");
    EXPECT_NE(text.find("[UserGong]\nControlType=5\nControlNum=1\nNumControls=1\nDuration=10000\n"
                        "WhiteStartTime=10000\nBlackStartTime=10000\nMovesRequired=32768\n"),
              std::string::npos)
        << text;
}

TEST_F(Persistence, SaveGameWritesTheStateGroupAlone)
{
    WriteFile("[UserGong]\nDuration=1234\n");
    Open();
    // This first load fills in the preset groups the file lacks, so that they are already part of
    // the entries taken as the state before. Otherwise their appearance would look like the work
    // of SaveGame.
    dmSettings settings = Store().Load();
    Close();
    const ConfigEntries before = ParseEntries(ReadFile());

    dmConfigFile* config = Open();
    // A change that must stay in memory: the file has 1234 for this amount, and finding 99 there
    // would mean that SaveGame wrote the presets too.
    settings.presets.Single(dmMode::Gong).duration = 99;
    settings.choice = {false, dmMode::Gong};
    settings.game.moveNumber = {5, 4};
    settings.game.toMove = dmSide::Black;
    settings.game.state = dmControlState::Paused;
    EXPECT_TRUE(Store().SaveGame(settings));
    // On disk as soon as the writer's thread is done, before the configuration is closed.
    EXPECT_TRUE(config->WaitForWrites());
    ConfigEntries after = ParseEntries(ReadFile());
    Close();

    const std::map<std::string, std::string> state = {
        {"CurrentSetting", "UserGong"}, {"WhiteCurrentTime", "60000"}, {"BlackCurrentTime", "60000"},
        {"WhiteMoveNum", "5"},          {"BlackMoveNum", "4"},         {"ActivityLevel", "1"},
        {"WhitesSide", "0"},            {"SettingType", "1"},          {"ControlNum", "1"},
        {"NumControls", "1"},           {"WhosTurn", "1"},
    };
    // The subscript gives an empty map if the group is missing, so that case fails the comparison
    // instead of throwing. In the expected values ActivityLevel 1 is paused, WhosTurn 1 is Black
    // and SettingType 1 is a single-period preset. Once this group is taken out, the rest has to
    // equal the entries from before.
    EXPECT_EQ(after["TimerState"], state);
    after.erase("TimerState");
    EXPECT_EQ(after, before);
}

// A group that lacks a key takes that preset's built-in value: a gong group holding only its
// amount still plays as gong, and is saved as the gong preset.
TEST_F(Persistence, MissingKeysTakeThePresetsBuiltInValues)
{
    // Three degrees of missing: a gong group with one key, a tournament group with a header and no
    // keys, and other groups that are not there at all. The state group names the preset and
    // nothing else.
    WriteFile("[UserGong]\nDuration=7000\n[UserTournament2]\n[TimerState]\nCurrentSetting=UserGong\n");
    Open();
    const dmSettings s = Store().Load();
    const dmSetting& gong = s.presets.Single(dmMode::Gong);
    EXPECT_EQ(gong.mode, dmMode::Gong);
    EXPECT_EQ(gong.duration, 7000);
    EXPECT_EQ(gong.startTime[dmSide::White].GetMilliseconds(), 10000);
    EXPECT_EQ(gong.startTime[dmSide::Black].GetMilliseconds(), 10000);
    EXPECT_EQ(gong.movesRequired, dmNoMoveLimit);
    EXPECT_EQ(s.presets.Period(2).mode, dmMode::AddAfter);
    EXPECT_EQ(s.presets.Period(2).movesRequired, 20);
    EXPECT_EQ(s.presets.Period(2).startTime[dmSide::White].GetMilliseconds(), 3600000);
    EXPECT_EQ(dmSettingsStore::PresetName(s), "UserGong");
    // Groups that were missing altogether got the built-in values.
    EXPECT_EQ(s.presets.Single(dmMode::Bronstein).startTime[dmSide::White].GetMilliseconds(), 300000);
    EXPECT_EQ(s.presets.Period(1).movesRequired, 40);
    EXPECT_EQ(s.choice, (dmPresetChoice{false, dmMode::Gong}));
    EXPECT_EQ(s.game.moveNumber[dmSide::White], 1);
    // One minute again, although the gong preset starts at ten seconds: a missing remaining time
    // does not follow the preset that the state names.
    EXPECT_EQ(s.game.time[dmSide::White].GetMilliseconds(), 60000);
}

// A name that is a preset group's settles the choice alone, and the kind and period beside it are
// ignored: UserTournament3 with ControlNum=1 still plays period 3. For another name, SettingType=0
// makes it a tournament and ControlNum gives the period. What is left falls back to UserIncrement.
// Names count with their case, so usergong is unknown.
TEST_F(Persistence, TheStateGroupNamesThePresetInPlay)
{
    struct Named
    {
        const char* state;
        dmPresetChoice choice;
        int period;
    };
    const Named names[] = {
        {"CurrentSetting=UserGong\n", {false, dmMode::Gong}, 1},
        {"CurrentSetting=UserStandard\nSettingType=0\nControlNum=2\n", {false, dmMode::Standard}, 1},
        {"CurrentSetting=UserTournament2\n", {true, dmMode::Standard}, 2},
        {"CurrentSetting=UserTournament3\nSettingType=1\nControlNum=1\n", {true, dmMode::Standard}, 3},
        // A tournament game is saved under a name that is no group's: its kind and period count.
        {"CurrentSetting=Tournament2\nSettingType=0\nControlNum=2\n", {true, dmMode::Standard}, 2},
        {"CurrentSetting=Tournament2\n", {false, dmMode::AddAfter}, 1},
        {"CurrentSetting=usergong\n", {false, dmMode::AddAfter}, 1},
        {"CurrentSetting=Gong\n", {false, dmMode::AddAfter}, 1},
        // No name is the first start's: UserIncrement, a group's, so the kind is not asked.
        {"SettingType=0\nControlNum=3\n", {false, dmMode::AddAfter}, 1},
    };
    for (const Named& n : names)
    {
        Close();
        WriteFile(std::string("[TimerState]\n") + n.state);
        Open();
        const dmSettings s = Store().Load();
        EXPECT_EQ(s.choice, n.choice) << n.state;
        EXPECT_EQ(s.game.period, n.period) << n.state;
    }
}

TEST_F(Persistence, EveryOperationLeavesTheCurrentPathAsItWas)
{
    // The hourglass group is missing, so loading writes it.
    WriteFile("[UserGong]\nDuration=1234\n");
    dmConfigFile* config = Open();
    dmSettings settings;
    // The order matters: loading comes first because the two saves write the settings it fills in.
    const std::function<void()> operations[] = {
        [&] { settings = Store().Load(); },
        [&] { Store().SaveGame(settings); },
        [&] { Store().Save(settings); },
    };
    // The root, two groups that the store itself reads or writes, and a nested path that is none
    // of its own. A store that worked relative to the current path would look for its groups in
    // the wrong place from the last three.
    for (const char* path : {"/", "/TimerState", "/UserHourglass", "/Elsewhere/Deeper"})
    {
        for (size_t i = 0; i < std::size(operations); ++i)
        {
            config->SetPath(path);
            operations[i]();
            // The toolkit reports the root as an empty path, though it was set as a slash; the
            // other paths come back as they were set.
            EXPECT_EQ(config->GetPath(), wxString(path == std::string("/") ? "" : path)) << path << " #" << i;
        }
        // Groups are found from any path, so a saved preset is never mistaken for a missing one.
        EXPECT_EQ(settings.presets.Single(dmMode::Gong).duration, 1234) << path;
    }
}

// Valid settings with everything but the one damaged line, as a hand edit would leave them.
std::string Damaged(const std::string& groupLines, const std::string& stateLines,
                    const std::string& current = "Tournament2")
{
    // The lines of a case come after the valid ones, and the later value of a repeated key counts.
    // With ControlNum=-2147483648 added, the 2 written here is replaced and the period is brought
    // up to 1. Lines for the groups may also open groups of their own, as the state group starts
    // with a fresh header after them.
    return "[UserTournament1]\nNumControls=3\n" + groupLines + "[TimerState]\nCurrentSetting=" + current +
           "\nSettingType=0\nControlNum=2\n" + stateLines;
}

// A fixed seed gives the same bytes in each run, so a failure can be repeated. The arithmetic
// wraps as unsigned numbers do, and the byte is taken from bits 16 to 23 because the low bits of
// such a generator repeat quickly. From seed 7 the first step gives 3429651764, whose byte there
// is 0x6C.
std::string RandomBytes(size_t count, unsigned seed)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 16);
    }
    return bytes;
}

std::string DeepGroup()
{
    std::string header = "[";
    // Grows by two characters at a time, so it ends at most 15 short of... the limit less 15
    // characters. The seven characters added after the loop then keep the whole text at least 8
    // below the largest size that is read, and the nesting is tested rather than the size check.
    while (header.size() < dmConfigFile::maxFileSize - 16)
        header += "a/";
    return header + "b]\nk=1\n";
}

// As many keys as the largest file that is read holds.
std::string ManyKeys()
{
    std::string text = "[UserGong]\n";
    for (int i = 0;; ++i)
    {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "k" + to_string(i).
        const std::string number = std::to_string(i);
        // A line takes the number twice and three characters more: for 42 it is k42=42 and a line
        // end, 7 = 2 * 2 + 3. The check comes before the line is added, so the text never passes
        // the limit, and this return is the way out of the endless loop.
        if (text.size() + 2 * number.size() + 3 > dmConfigFile::maxFileSize)
            return text;
        text.append("k").append(number).append("=").append(number).append("\n");
    }
}

TEST_F(Persistence, HostileFilesLoadIntoSettingsAGameCanStartFrom)
{
    // What was loaded, and the entries of the file it was saved to.
    using Check = std::function<void(const dmSettings&, const ConfigEntries&)>;
    struct Hostile
    {
        const char* what;
        std::string contents;
        Check check;
    };
    auto expectDefaults = [](const dmSettings& s, const ConfigEntries&) {
        EXPECT_EQ(s.choice, (dmPresetChoice{false, dmMode::AddAfter}));
        EXPECT_EQ(s.presets.Period(1).movesRequired, 40);
        EXPECT_EQ(s.game.time[dmSide::White].GetMilliseconds(), 60000);
    };
    const dmPresetChoice tournament{true, dmMode::Standard};
    const Hostile cases[] = {
        {"empty", "", expectDefaults},
        {"random bytes", RandomBytes(3000, 7), expectDefaults},
        {"random bytes after a byte order mark", "\xFF\xFE" + RandomBytes(301, 9), expectDefaults},
        {"truncated in a value", "[UserGong]\nDuration=4000\n[TimerState]\nCurrentSetting=UserGo",
         [](const dmSettings& s, const ConfigEntries&) {
             EXPECT_EQ(s.presets.Single(dmMode::Gong).duration, 4000);
             EXPECT_EQ(s.choice, (dmPresetChoice{false, dmMode::AddAfter}));
         }},
        {"truncated in a group header", "[UserGong]\nDuration=4000\n[TimerSt", nullptr},
        {"tournament of seven periods", Damaged("[UserTournament1]\nNumControls=7\n", "ControlNum=6\n"),
         [&](const dmSettings& s, const ConfigEntries& saved) {
             EXPECT_EQ(s.presets.GetPeriodCount(), 3);
             EXPECT_EQ(s.choice, tournament);
             EXPECT_EQ(s.game.period, 3);
             EXPECT_EQ(saved.at("UserTournament1").at("NumControls"), "3");
         }},
        {"tournament of no periods", Damaged("[UserTournament1]\nNumControls=-4\n", "ControlNum=3\n"),
         [&](const dmSettings& s, const ConfigEntries& saved) {
             EXPECT_EQ(s.presets.GetPeriodCount(), 2);
             EXPECT_EQ(s.choice, tournament);
             EXPECT_EQ(s.game.period, 2);
             EXPECT_EQ(saved.at("TimerState").at("NumControls"), "2");
         }},
        {"tournament periods that disagree",
         Damaged("[UserTournament2]\nNumControls=2\nControlNum=9\n[UserTournament3]\nControlNum=1\n", ""),
         [](const dmSettings& s, const ConfigEntries& saved) {
             EXPECT_EQ(s.presets.GetPeriodCount(), 3);
             EXPECT_EQ(saved.at("UserTournament2").at("NumControls"), "3");
             EXPECT_EQ(saved.at("UserTournament2").at("ControlNum"), "2");
             EXPECT_EQ(saved.at("UserTournament3").at("ControlNum"), "3");
         }},
        {"single preset of many periods", "[UserGong]\nNumControls=3\nControlNum=2\n[TimerState]\n"
                                          "CurrentSetting=UserGong\nControlNum=2\nNumControls=3\n",
         [](const dmSettings& s, const ConfigEntries& saved) {
             EXPECT_EQ(s.choice, (dmPresetChoice{false, dmMode::Gong}));
             EXPECT_EQ(s.game.period, 1);
             EXPECT_EQ(s.presets.CountOf(s.choice), 1);
             for (const char* group : {"UserGong", "TimerState"})
             {
                 EXPECT_EQ(saved.at(group).at("NumControls"), "1") << group;
                 EXPECT_EQ(saved.at(group).at("ControlNum"), "1") << group;
             }
         }},
        {"period before the first", Damaged("", "ControlNum=-2147483648\n"),
         [&](const dmSettings& s, const ConfigEntries&) {
             EXPECT_EQ(s.choice, tournament);
             EXPECT_EQ(s.game.period, 1);
         }},
        {"numbers past 32 bits",
         "[UserGong]\nDuration=99999999999999999999999\nWhiteStartTime=-2147483649\nMovesRequired=2147483648\n"
         "[TimerState]\nWhiteCurrentTime=4294967296\nBlackCurrentTime=-99999999999\nWhiteMoveNum=+2147483647\n",
         [](const dmSettings& s, const ConfigEntries&) {
             const dmSetting& gong = s.presets.Single(dmMode::Gong);
             // No time beyond what the faces show (99:59:59.9), no negative start time, nothing
             // the settings dialog could not set.
             EXPECT_EQ(gong.duration, 3600000);
             EXPECT_EQ(gong.startTime[dmSide::White].GetMilliseconds(), 0);
             EXPECT_EQ(gong.movesRequired, dmNoMoveLimit);
             EXPECT_EQ(s.game.time[dmSide::White].GetMilliseconds(), dmMaxClockMs);
             EXPECT_EQ(s.game.time[dmSide::Black].GetMilliseconds(), INT_MIN);
             EXPECT_EQ(s.game.moveNumber[dmSide::White], 9999);
         }},
        {"text where numbers belong",
         "[UserGong]\nDuration=ten\nWhiteStartTime=12abc\nBlackStartTime=0x10\nMovesRequired=\nControlType=1e3\n"
         "ControlNum=-\n[TimerState]\nWhiteMoveNum= 7 \nWhiteCurrentTime=$HOME\nSettingType=one\n",
         [](const dmSettings& s, const ConfigEntries&) {
             // What cannot be read takes the gong preset's built-in value.
             const dmSetting& gong = s.presets.Single(dmMode::Gong);
             EXPECT_EQ(gong.duration, 10000);
             EXPECT_EQ(gong.startTime[dmSide::White].GetMilliseconds(), 10000);
             EXPECT_EQ(gong.startTime[dmSide::Black].GetMilliseconds(), 10000);
             EXPECT_EQ(gong.movesRequired, dmNoMoveLimit);
             EXPECT_EQ(gong.mode, dmMode::Gong);
             EXPECT_EQ(s.game.moveNumber[dmSide::White], 7);
             EXPECT_EQ(s.game.time[dmSide::White].GetMilliseconds(), 60000);
             EXPECT_EQ(s.choice, (dmPresetChoice{false, dmMode::AddAfter}));
         }},
        {"amounts, times and move counts out of their ranges",
         "[UserBronstein]\nDuration=-5000\nWhiteStartTime=-1\nBlackStartTime=360000000\n"
         "[UserTournament1]\nMovesRequired=0\nDuration=-1\n[UserTournament2]\nMovesRequired=-40\n"
         "[TimerState]\nWhiteCurrentTime=360000000\nBlackCurrentTime=-500\n",
         [](const dmSettings& s, const ConfigEntries& saved) {
             const dmSetting& bronstein = s.presets.Single(dmMode::Bronstein);
             EXPECT_EQ(bronstein.duration, 0);
             EXPECT_EQ(bronstein.startTime[dmSide::White].GetMilliseconds(), 0);
             EXPECT_EQ(bronstein.startTime[dmSide::Black].GetMilliseconds(), dmMaxClockMs);
             // At least one move to a control: not a period change at every move.
             EXPECT_EQ(s.presets.Period(1).movesRequired, 1);
             EXPECT_EQ(s.presets.Period(1).duration, 0);
             EXPECT_EQ(s.presets.Period(2).movesRequired, 1);
             EXPECT_EQ(s.game.time[dmSide::White].GetMilliseconds(), dmMaxClockMs);
             EXPECT_EQ(s.game.time[dmSide::Black].GetMilliseconds(), -500); // a fallen flag stays as it fell
             EXPECT_EQ(saved.at("UserBronstein").at("Duration"), "0");
         }},
        {"kind, turn, side and run state out of range",
         "[TimerState]\nCurrentSetting=Tournament2\nSettingType=5\nControlNum=2\nWhosTurn=7\nWhitesSide=-1\n"
         "ActivityLevel=9\n",
         [](const dmSettings& s, const ConfigEntries& saved) {
             EXPECT_EQ(s.choice, (dmPresetChoice{false, dmMode::AddAfter}));
             EXPECT_EQ(s.game.toMove, dmSide::Black);
             EXPECT_EQ(s.game.whitePosition, dmPosition::Right);
             EXPECT_EQ(s.game.state, dmControlState::Stopped);
             const std::map<std::string, std::string>& state = saved.at("TimerState");
             EXPECT_EQ(state.at("SettingType"), "1");
             EXPECT_EQ(state.at("WhosTurn"), "1");
             EXPECT_EQ(state.at("WhitesSide"), "1");
             EXPECT_EQ(state.at("ActivityLevel"), "0");
         }},
        {"single-period game under an unknown name",
         "[TimerState]\nCurrentSetting=UserChess960\nSettingType=1\nControlNum=3\n",
         [](const dmSettings& s, const ConfigEntries&) {
             EXPECT_EQ(s.choice, (dmPresetChoice{false, dmMode::AddAfter}));
             EXPECT_EQ(s.game.period, 1);
         }},
        {"a NUL does not hide the lines after it",
         [] {
             const char text[] = "[UserGong]\nDuration=5\0\0\nMovesRequired=7\n";
             return std::string(text, sizeof text - 1);
         }(),
         [](const dmSettings& s, const ConfigEntries&) {
             EXPECT_EQ(s.presets.Single(dmMode::Gong).duration, 10000);
             EXPECT_EQ(s.presets.Single(dmMode::Gong).movesRequired, 7);
         }},
        {"Latin-1 text", "[UserGong]\nDuration=3000\n[TimerState]\nCurrentSetting=Usér\xE9\xFF\n",
         [](const dmSettings& s, const ConfigEntries&) { EXPECT_EQ(s.presets.Single(dmMode::Gong).duration, 3000); }},
        {"overtime counts out of range, missing, or where the mode has none",
         "[UserByoyomi]\nOvertimeCount=0\n[UserCanadian]\nOvertimeCount=2147483647999\n"
         "[UserTournament3]\nControlType=7\n[UserGong]\nOvertimeCount=-5\n"
         "[TimerState]\nCurrentSetting=UserByoyomi\nWhiteInOvertime=1\nWhiteOvertimeUsed=-7\n"
         "BlackInOvertime=yes\nBlackOvertimeUsed=100000\nActivityLevel=1\nWhiteCurrentTime=3000\n",
         [](const dmSettings& s, const ConfigEntries& saved) {
             EXPECT_EQ(s.presets.Single(dmMode::Byoyomi).overtimeCount, 5);
             EXPECT_EQ(s.presets.Single(dmMode::Canadian).overtimeCount, 20);
             EXPECT_EQ(s.presets.Period(3).overtimeCount, 5);
             EXPECT_EQ(s.presets.Single(dmMode::Gong).overtimeCount, 0);
             EXPECT_EQ(s.game.overtime[dmSide::White], (dmOvertime{true, 0}));
             EXPECT_EQ(s.game.overtime[dmSide::Black], (dmOvertime{false, 99}));
             EXPECT_EQ(saved.at("UserGong").count("OvertimeCount"), 0u);
             // More periods used than there are leaves none: Black's next period is the flag's.
             dmManualTimeSource now;
             dmGame game(now);
             game.Setup(s.presets.PeriodsOf(s.choice), s.game);
             EXPECT_EQ(game.GetClock(dmSide::White).GetOvertimeShown().count, 5);
             EXPECT_EQ(game.GetClock(dmSide::Black).GetOvertimeShown().count, 0);
         }},
        {"groups nested as deep as the file allows", DeepGroup(), expectDefaults},
        {"a file full of keys", ManyKeys(), nullptr},
        {"keys marked immutable", "[TimerState]\n!ActivityLevel=1\n[UserGong]\n!Duration=1\n",
         [](const dmSettings& s, const ConfigEntries&) { EXPECT_EQ(s.presets.Single(dmMode::Gong).duration, 1); }},
        {"broken syntax", "[UserGong\nDuration\n=5\n[]\n[/]\n[UserGong]]\n\"Duration\"=\"1\"\n!!=\n[TimerState]x\n",
         nullptr},
    };
    for (const Hostile& c : cases)
    {
        Close();
        WriteFile(c.contents);
        // Not a word about the file: the program would show toolkit warnings as message boxes.
        ::testing::internal::CaptureStderr();
        Open();
        const dmSettings settings = Store().Load();
        Store().SaveAndWait(settings);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(StoreProblem(settings), "") << c.what;
        if (c.check)
        {
            SCOPED_TRACE(c.what);
            c.check(settings, ParseEntries(ReadFile()));
        }
    }
}

TEST_F(Persistence, UnusualButLegalValuesLoadUnchanged)
{
    // Values at the edge of what is allowed: no increment, both flags fallen, a running game, and
    // two periods where the built-in tournament has three. Apart from the unknown mode code,
    // nothing here may be corrected.
    WriteFile("[UserTournament1]\nControlType=99\nDuration=0\nMovesRequired=32000\nNumControls=2\n"
              "[TimerState]\nCurrentSetting=Tournament1\nSettingType=0\nControlNum=1\n"
              "WhiteCurrentTime=-60000\nBlackCurrentTime=-1\nActivityLevel=2\n");
    Open();
    const dmSettings s = Store().Load();
    // A mode code that names no mode reads as Standard.
    EXPECT_EQ(s.presets.Period(1).mode, dmMode::Standard);
    EXPECT_EQ(s.presets.Period(1).duration, 0);
    EXPECT_EQ(s.presets.Period(1).movesRequired, 32000);
    EXPECT_EQ(s.presets.GetPeriodCount(), 2);
    EXPECT_EQ(s.game.time[dmSide::White].GetMilliseconds(), -60000);
    EXPECT_EQ(s.game.time[dmSide::Black].GetMilliseconds(), -1);
    EXPECT_EQ(s.game.state, dmControlState::Running);
    EXPECT_EQ(s.choice, (dmPresetChoice{true, dmMode::Standard}));
    EXPECT_EQ(s.game.period, 1);
    EXPECT_EQ(StoreProblem(s), "");

    // ... and is played as Standard: the move costs the mover its time and nothing else (and as
    // White's time was out already, the key that ends it is too late).
    dmManualTimeSource now;
    // Time moves only when the test advances it, so the clocks below can be compared to the
    // millisecond.
    dmGame game(now);
    game.Setup(s.presets.PeriodsOf(s.choice), s.game);
    EXPECT_EQ(game.GetCurrent().GetMode(), dmMode::Standard);
    // The state was loaded as running, yet the first key press is what starts the clock; no time
    // has been used before it.
    EXPECT_TRUE(game.PlayerKey(dmPosition::Left).started);
    now.Advance(1500);
    EXPECT_TRUE(game.PlayerKey(dmPosition::Left).flagFell);
    // White had -60000 and used 1500, which makes -61500. An increment or a refund would show here
    // as a smaller loss.
    EXPECT_EQ(game.GetClock(dmSide::White).GetDisplayed().GetMilliseconds(), -61500);
    EXPECT_EQ(game.GetClock(dmSide::Black).GetDisplayed().GetMilliseconds(), -1);
}

// The loader takes every value the settings dialog can set as it is, and brings what lies beyond
// into the same ranges, so that a hand-edited file sets nothing the dialog could not. A remaining
// time is the exception below zero: a flag that fell stays fallen.
TEST_F(Persistence, ValuesAreBroughtIntoTheRangesTheDialogSets)
{
    using Value = int (*)(const dmSettings&);
    // Picks the one loaded value that a case is about. The lambdas capture nothing, so they
    // convert to the plain function pointers kept in the table.
    const Value gongAmount = [](const dmSettings& s) { return s.presets.Single(dmMode::Gong).duration; };
    const Value delayAmount = [](const dmSettings& s) { return s.presets.Single(dmMode::Delay).duration; };
    const Value gongStart = [](const dmSettings& s) {
        return s.presets.Single(dmMode::Gong).startTime[dmSide::White].GetMilliseconds();
    };
    const Value moves = [](const dmSettings& s) { return s.presets.Period(1).movesRequired; };
    const Value whiteMove = [](const dmSettings& s) { return s.game.moveNumber[dmSide::White]; };
    const Value blackMove = [](const dmSettings& s) { return s.game.moveNumber[dmSide::Black]; };
    const Value whiteNow = [](const dmSettings& s) { return s.game.time[dmSide::White].GetMilliseconds(); };
    struct Case
    {
        const char* group;
        const char* key;
        const char* written;
        Value loaded;
        int expected;
    };
    // Limits are tried at the last value accepted and just past it, as with 3600000 and 3600001.
    // The longest clock time, 99:59:59.9, is 356400 + 3540 + 59.9 seconds, or 359999900
    // milliseconds, so 359999901 is the first to be cut.
    const Case cases[] = {
        {"UserGong", "Duration", "-5000", gongAmount, 0},
        {"UserGong", "Duration", "3600000", gongAmount, 3600000}, // an hour per move, the most
        {"UserGong", "Duration", "3600001", gongAmount, 3600000},
        {"UserDelay", "Duration", "1500", delayAmount, 1500},
        {"UserDelay", "Duration", "86400000", delayAmount, 3600000},
        {"UserGong", "WhiteStartTime", "-1", gongStart, 0},
        {"UserGong", "WhiteStartTime", "0", gongStart, 0},
        {"UserGong", "WhiteStartTime", "359999900", gongStart, dmMaxClockMs},
        {"UserGong", "WhiteStartTime", "359999901", gongStart, dmMaxClockMs},
        {"UserTournament1", "MovesRequired", "-7", moves, 1},
        {"UserTournament1", "MovesRequired", "1", moves, 1},
        {"UserTournament1", "MovesRequired", "32768", moves, dmNoMoveLimit},
        {"UserTournament1", "MovesRequired", "2147483647", moves, dmNoMoveLimit},
        {"TimerState", "WhiteMoveNum", "-7", whiteMove, 1},
        {"TimerState", "WhiteMoveNum", "0", whiteMove, 1},
        {"TimerState", "BlackMoveNum", "9999", blackMove, 9999},
        {"TimerState", "BlackMoveNum", "2147483647", blackMove, 9999},
        {"TimerState", "WhiteCurrentTime", "-3600000", whiteNow, -3600000},
        {"TimerState", "WhiteCurrentTime", "359999901", whiteNow, dmMaxClockMs},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.group) + "/" + c.key + "=" + c.written);
        Close();
        // The file holds this one key and nothing else, so the remaining values are built-in ones
        // and cannot affect the result.
        WriteFile(std::string("[") + c.group + "]\n" + c.key + "=" + c.written + "\n");
        Open();
        const dmSettings loaded = Store().Load();
        EXPECT_EQ(c.loaded(loaded), c.expected);
        // What was brought into range is saved so, and loads back the same: a restart changes nothing.
        ASSERT_TRUE(Store().Save(loaded));
        Close();
        Open();
        EXPECT_EQ(c.loaded(Store().Load()), c.expected);
    }
}

TEST_F(Persistence, SpecialFilesAtTheConfigurationsPlaceAreNeitherReadNorReplaced)
{
    // A FIFO would block a plain read for ever; a folder cannot be read at all.
    struct Special
    {
        const char* what;
        // The assertion in the FIFO's lambda leaves only that lambda when it fails, not the test,
        // and it compiles because the lambda returns nothing.
        std::function<void()> make;
        std::function<bool()> stillThere;
    };
    const Special specials[] = {
        {"FIFO", [this] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         [this] { return std::filesystem::is_fifo(file); }},
        {"folder", [this] { std::filesystem::create_directory(file); },
         [this] { return std::filesystem::is_directory(file); }},
    };
    for (const Special& special : specials)
    {
        special.make();
        Open();
        // Loading must return, and with settings a game can use, although nothing could be read
        // from that place.
        const dmSettings settings = Store().Load();
        EXPECT_EQ(StoreProblem(settings), "") << special.what;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Store().Save(settings)) << special.what;
        // Closed while stderr is still captured, so a message that comes with closing is part of
        // the text searched below.
        Close();
        const std::string messages = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find(file.string() + ": a file is there that could not be read"), std::string::npos)
            << special.what << ": " << messages;
        EXPECT_TRUE(special.stillThere()) << special.what;
        // Clears the place for the next case, which makes something else under the same name. An
        // empty folder can be removed this way too.
        std::filesystem::remove(file);
    }
}
} // namespace

namespace
{
using DelayPreset = ConfigTest;

// A file written before the delay preset existed loads as it did: the delay preset takes its
// built-in values, and the next save adds its group.
TEST_F(DelayPreset, AFileWithoutTheDelayGroupLoadsAsBeforeAndGainsIt)
{
    WriteFile("[UserGong]\nDuration=7000\n[TimerState]\nCurrentSetting=UserGong\n");
    Open();
    dmSettings s = Store().Load();
    EXPECT_EQ(s.choice, (dmPresetChoice{false, dmMode::Gong}));
    EXPECT_EQ(s.presets.Single(dmMode::Gong).duration, 7000);
    // Compared with the program's own built-in preset rather than with numbers; the numbers are
    // checked in the saved text below.
    EXPECT_EQ(storecheck::Differs(s.presets.Single(dmMode::Delay), dmPresets::BuiltIn().Single(dmMode::Delay)), "");
    // Choosing the new preset before the save also tests its name in the state group, and the load
    // at the end shows that this name is recognised.
    s.choice = {false, dmMode::Delay};
    Store().Save(s);
    Close();
    const std::string text = ReadFile();
    EXPECT_NE(text.find("[UserDelay]\nControlType=6\nControlNum=1\nNumControls=1\nDuration=5000\n"
                        "WhiteStartTime=300000\nBlackStartTime=300000\nMovesRequired=32768\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("CurrentSetting=UserDelay\n"), std::string::npos) << text;

    Open();
    EXPECT_EQ(Store().Load().choice, (dmPresetChoice{false, dmMode::Delay}));
}
} // namespace

namespace
{
using Preferences = ConfigTest;

// A file from before the preferences existed loads with their defaults; the next save adds them.
TEST_F(Preferences, AFileWithoutThemTakesTheDefaultsAndGainsThemAtTheNextSave)
{
    WriteFile("[UserGong]\nDuration=7000\n[TimerState]\nCurrentSetting=UserGong\n");
    Open();
    const dmSettings s = Store().Load();
    EXPECT_EQ(s.preferences, dmPreferences{});
    EXPECT_EQ(s.preferences.lowTimeMs, 10000);
    EXPECT_TRUE(s.preferences.sound);
    Store().Save(s);
    Close();
    const std::string text = ReadFile();
    EXPECT_NE(text.find("[Preferences]\nLowTimeWarning=10000\nSound=1\n"), std::string::npos) << text;
}

// Unlike the amounts of the presets, a preference out of range is not moved to the nearest limit:
// -3 gives the default 10000, not 0, and a number too large gives the default as well. Zero itself
// is a valid value and stays.
TEST_F(Preferences, AreReadBackAndWhatCannotBeMeantTakesTheDefault)
{
    struct Case
    {
        const char* group;
        int lowTimeMs;
        bool sound;
    };
    const Case cases[] = {
        {"LowTimeWarning=5000\nSound=0\n", 5000, false},
        {"LowTimeWarning=0\n", 0, true},
        {"LowTimeWarning=60000\nSound=1\n", 60000, true},
        {"LowTimeWarning=-3\n", 10000, true},
        {"LowTimeWarning=ten\nSound=off\n", 10000, true},
        {"LowTimeWarning=99999999999\n", 10000, true},
        {"Sound=2\n", 10000, true},
    };
    for (const Case& c : cases)
    {
        Close();
        WriteFile(std::string("[Preferences]\n") + c.group);
        Open();
        const dmPreferences p = Store().Load().preferences;
        EXPECT_EQ(p.lowTimeMs, c.lowTimeMs) << c.group;
        EXPECT_EQ(p.sound, c.sound) << c.group;
    }
    // Saved alone, they come back.
    EXPECT_TRUE(Store().SavePreferences({30000, false}));
    Close();
    Open();
    EXPECT_EQ(Store().Load().preferences, (dmPreferences{30000, false}));
}

// How the last PGN copy was made is offered again: each choice on only where the file says 1.
TEST_F(Preferences, ThePgnCopysChoicesAreKeptAndOnOnlyWhereTheFileSaysSo)
{
    const struct
    {
        const char* group;
        dmPgnClockOptions options;
    } cases[] = {
        {"", {}},
        {"[PgnClocks]\nTenths=1\nMoveTimes=1\n", {.tenths = true, .moveTimes = true}},
        {"[PgnClocks]\nTenths=0\nMoveTimes=1\n", {.tenths = false, .moveTimes = true}},
        {"[PgnClocks]\nTenths=yes\nMoveTimes=2\n", {}},
    };
    for (const auto& c : cases)
    {
        Close();
        WriteFile(std::string("[TimerState]\nCurrentSetting=UserStandard\n") + c.group);
        Open();
        const dmPgnClockOptions read = Store().LoadPgnClockOptions();
        EXPECT_EQ(read.tenths, c.options.tenths) << c.group;
        EXPECT_EQ(read.moveTimes, c.options.moveTimes) << c.group;
    }
    EXPECT_TRUE(Store().SavePgnClockOptions({.tenths = true, .moveTimes = false}));
    Close();
    Open();
    EXPECT_TRUE(Store().LoadPgnClockOptions().tenths);
    EXPECT_FALSE(Store().LoadPgnClockOptions().moveTimes);
    EXPECT_EQ(Store().Load().choice.mode, dmMode::Standard) << "the rest of the file as it was";
}

// Hidden leading zero hours and the spoken announcements are on only where the file says 1;
// turning them on adds their one line, and a file that never had them is written as it always was.
TEST_F(Preferences, HiddenZeroHoursAreOnOnlyWhenTheFileSaysSo)
{
    const struct
    {
        const char* group;
        bool hidden;
        bool announced = false;
    } cases[] = {
        {"Sound=0\n", false},           {"HideLeadingZeroHours=1\n", true}, {"HideLeadingZeroHours=0\n", false},
        {"HideLeadingZeroHours=2\n", false}, {"HideLeadingZeroHours=yes\n", false},
        {"HideLeadingZeroHours=-1\n", false}, {"HideLeadingZeroHours=\n", false},
        {"Announcements=1\n", false, true}, {"Announcements=2\n", false, false},
        {"Announcements=on\n", false, false},
    };
    for (const auto& c : cases)
    {
        Close();
        WriteFile(std::string("[Preferences]\n") + c.group);
        Open();
        EXPECT_EQ(Store().Load().preferences.hideZeroHours, c.hidden) << c.group;
        EXPECT_EQ(Store().Load().preferences.announce, c.announced) << c.group;
    }

    // The file as the program leaves it (the load adds the preset groups it lacks).
    Close();
    WriteFile("[Preferences]\nLowTimeWarning=5000\nSound=0\n");
    Open();
    dmPreferences p = Store().Load().preferences;
    Close();
    const std::string before = ReadFile();
    const size_t preferencesEnd = before.find("Sound=0\n") + std::strlen("Sound=0\n");
    const auto with = [&](const char* line) {
        return before.substr(0, preferencesEnd) + line + before.substr(preferencesEnd);
    };

    Open();
    EXPECT_TRUE(Store().SavePreferences(p));
    Close();
    EXPECT_EQ(ReadFile(), before) << "off, as it always was";
    Open();
    p.hideZeroHours = true;
    EXPECT_TRUE(Store().SavePreferences(p));
    Close();
    EXPECT_EQ(ReadFile(), with("HideLeadingZeroHours=1\n"));
    Open();
    EXPECT_TRUE(Store().Load().preferences.hideZeroHours);
    p.hideZeroHours = false;
    EXPECT_TRUE(Store().SavePreferences(p));
    Close();
    EXPECT_EQ(ReadFile(), with("HideLeadingZeroHours=0\n"));
    Open();
    p.announce = true;
    EXPECT_TRUE(Store().SavePreferences(p));
    Close();
    EXPECT_EQ(ReadFile(), with("HideLeadingZeroHours=0\nAnnouncements=1\n"));
}
} // namespace

namespace
{
using FlagState = ConfigTest;

// A file from before the choice resets after a flag, as it did; only a plain 1 keeps the clocks.
// The flags of a game are in its state group only once one has fallen, and what a hand cannot
// mean there is read as sanely as it can be: no first flag, no flags.
TEST_F(FlagState, OldFilesResetAndTheFlagsReadBackSanely)
{
    const struct
    {
        const char* preferences;
        bool keep;
    } choices[] = {{"Sound=0\n", false}, {"KeepClocksAfterFlag=1\n", true}, {"KeepClocksAfterFlag=0\n", false},
                   {"KeepClocksAfterFlag=yes\n", false}, {"KeepClocksAfterFlag=2\n", false}};
    for (const auto& c : choices)
    {
        Close();
        WriteFile(std::string("[TimerState]\nCurrentSetting=UserGong\n[Preferences]\n") + c.preferences);
        Open();
        EXPECT_EQ(Store().Load().preferences.keepClocksAfterFlag, c.keep) << c.preferences;
    }

    const struct
    {
        const char* state;
        dmFlagState flags;
        bool frozen;
    } games[] = {
        {"", {}, false},
        {"FirstFlag=1\nHeldAtFlag=1\n", {dmSide::Black, {false, true}, false}, true},
        {"FirstFlag=0\nBlackFlagFell=1\nFlagInLastPeriod=1\n", {dmSide::White, {true, true}, true}, false},
        {"FirstFlag=2\nWhiteFlagFell=1\nHeldAtFlag=1\n", {}, false},
        {"FirstFlag=white\nHeldAtFlag=1\n", {}, false},
    };
    for (const auto& g : games)
    {
        Close();
        WriteFile(std::string("[TimerState]\nCurrentSetting=UserGong\n") + g.state);
        Open();
        const dmSettings loaded = Store().Load();
        EXPECT_EQ(loaded.game.flags, g.flags) << g.state;
        EXPECT_EQ(loaded.game.frozen, g.frozen) << g.state;
        EXPECT_EQ(StoreProblem(loaded), "") << g.state;
    }

    // A new game forgets them in the file too, also where a hand wrote a key twice.
    Close();
    WriteFile("[TimerState]\nCurrentSetting=UserGong\nFirstFlag=0\nHeldAtFlag=1\nFirstFlag=1\nHeldAtFlag=1\n");
    Open();
    dmSettings s = Store().Load();
    EXPECT_EQ(s.game.flags.first, dmSide::Black);
    s.game = dmSavedGame{};
    EXPECT_TRUE(Store().SaveGame(s));
    Close();
    Open();
    EXPECT_FALSE(Store().Load().game.flags.Any());
    EXPECT_FALSE(Store().Load().game.frozen);
}
} // namespace
