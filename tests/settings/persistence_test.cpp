#include <wx/wfstream.h>

#include <climits>
#include <functional>

#include "configfixture.h"
#include "settings/settingsstore.h"
#include "storecheck.h"

namespace
{
using Persistence = ConfigTest;

struct Built
{
    const char* group;
    int controlType, controlNum, numControls, duration, startTime, movesRequired;
};

const Built builtIn[] = {
    {"UserStandard", 0, 1, 1, 0, 3600000, 32768},          {"UserIncrement", 1, 1, 1, 10000, 300000, 32768},
    {"UserIncrementBefore", 2, 1, 1, 10000, 300000, 32768}, {"UserBronstein", 3, 1, 1, 10000, 300000, 32768},
    {"UserHourglass", 4, 1, 1, 0, 60000, 32768},           {"UserGong", 5, 1, 1, 10000, 10000, 32768},
    {"UserTournament1", 1, 1, 3, 10000, 7200000, 40},      {"UserTournament2", 1, 2, 3, 10000, 3600000, 20},
    {"UserTournament3", 1, 3, 3, 10000, 1800000, 32768},
};

TEST_F(Persistence, FirstStartWritesTheNineBuiltInPresetsAndStartsAtOneMinute)
{
    Open();
    dmSettingsStore store;
    store.LoadAll();
    EXPECT_EQ(store.current, store.userIncrement);
    EXPECT_EQ(store.GetPresetName(), "UserIncrement");
    EXPECT_EQ(store.whiteCurrentTime.GetMilliseconds(), 60000);
    EXPECT_EQ(store.blackCurrentTime.GetMilliseconds(), 60000);
    EXPECT_EQ(store.userIncrement->whiteStartTime.GetMilliseconds(), 300000);
    EXPECT_EQ(StoreProblem(store), "");
    Close();

    // Read back with the toolkit's own reader: the file is in its format.
    wxFileInputStream in(wxString(file.string()));
    wxFileConfig written(in);
    for (const Built& b : builtIn)
    {
        ASSERT_TRUE(written.HasGroup(wxString("/") + b.group)) << b.group;
        written.SetPath(wxString("/") + b.group);
        EXPECT_EQ(written.GetNumberOfEntries(), 7u) << b.group;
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
    EXPECT_EQ(written.GetNumberOfGroups(true), 9u);
}

TEST_F(Persistence, SavedPresetsAndGameComeBackAsTheyWere)
{
    struct Game
    {
        const char* what;
        std::function<void(dmSettingsStore&)> play;
    };
    const Game games[] = {
        {"tournament, second period, White overstepped",
         [](dmSettingsStore& s) {
             for (dmSetting* r : {s.userTournament1, s.userTournament2, s.userTournament3})
                 r->numControls = 2;
             s.userTournament1->movesRequired = 30;
             s.userTournament2->controlType = 3;
             s.userTournament2->duration = 0;
             s.Select(s.userTournament1);
             s.controlNum = 2; // what the controller records in period 2
             s.current = s.userTournament2;
             s.whiteCurrentTime.SetMilliseconds(-2345);
             s.blackCurrentTime.SetMilliseconds(3599900);
             s.whiteMoveNum = 33;
             s.blackMoveNum = 32;
             s.whosTurn = 1;
             s.activityLevel = 1;
             s.whitesSide = 1;
         }},
        {"gong preset with unusual values",
         [](dmSettingsStore& s) {
             s.userGong->duration = 0;
             s.userGong->whiteStartTime.SetMilliseconds(INT_MAX);
             s.userGong->blackStartTime.SetMilliseconds(INT_MIN);
             s.userGong->movesRequired = 32000;
             s.userStandard->controlType = 99;
             s.Select(s.userGong);
             s.whiteCurrentTime.SetMilliseconds(-1);
             s.blackCurrentTime.SetMilliseconds(0);
             s.activityLevel = 2;
         }},
    };
    for (const Game& game : games)
    {
        std::filesystem::remove(file);
        Open();
        dmSettingsStore saved;
        saved.LoadAll();
        game.play(saved);
        saved.SaveAll();
        Close();

        Open();
        dmSettingsStore loaded;
        loaded.LoadAll();
        EXPECT_EQ(StoreProblem(loaded), "") << game.what;
        EXPECT_EQ(StoreDifference(loaded, saved), "") << game.what;
        EXPECT_EQ(loaded.GetPresetName(), saved.GetPresetName()) << game.what;
        Close();
    }
}

TEST_F(Persistence, SaveAllWritesTheStateGroupInItsOrder)
{
    Open();
    dmSettingsStore store;
    store.LoadAll();
    store.Select(store.userTournament1);
    store.controlNum = 3;
    store.current = store.userTournament3;
    store.SaveAll();
    Close();

    const std::string text = ReadFile();
    const size_t state = text.find("[TimerState]\n");
    ASSERT_NE(state, std::string::npos) << text;
    EXPECT_EQ(text.substr(state, text.find('[', state + 1) - state),
              "[TimerState]\nCurrentSetting=Tournament3\nWhiteCurrentTime=60000\nBlackCurrentTime=60000\n"
              "WhiteMoveNum=1\nBlackMoveNum=1\nActivityLevel=0\nWhitesSide=0\nSettingType=0\nControlNum=3\n"
              "NumControls=3\nWhosTurn=0\n");
    EXPECT_NE(text.find("[UserGong]\nControlType=5\nControlNum=1\nNumControls=1\nDuration=10000\n"
                        "WhiteStartTime=10000\nBlackStartTime=10000\nMovesRequired=32768\n"),
              std::string::npos)
        << text;
}

TEST_F(Persistence, MissingKeysTakeTheirOwnDefaultsNotTheBuiltInValues)
{
    WriteFile("[UserGong]\nControlType=5\n[UserTournament2]\n[TimerState]\nCurrentSetting=UserGong\n");
    Open();
    dmSettingsStore store;
    store.LoadAll();
    EXPECT_EQ(store.userGong->controlType, 5);
    EXPECT_EQ(store.userGong->duration, 10000);
    EXPECT_EQ(store.userGong->whiteStartTime.GetMilliseconds(), 60000);
    EXPECT_EQ(store.userGong->blackStartTime.GetMilliseconds(), 60000);
    EXPECT_EQ(store.userGong->movesRequired, 32000);
    EXPECT_EQ(store.userTournament2->controlType, 1);
    EXPECT_EQ(store.userTournament2->movesRequired, 32000);
    EXPECT_EQ(store.userTournament2->whiteStartTime.GetMilliseconds(), 60000);
    // Groups that were missing altogether got the built-in values.
    EXPECT_EQ(store.userBronstein->whiteStartTime.GetMilliseconds(), 300000);
    EXPECT_EQ(store.userTournament1->movesRequired, 40);
    EXPECT_EQ(store.current, store.userGong);
    EXPECT_EQ(store.whiteMoveNum, 1);
    EXPECT_EQ(store.whiteCurrentTime.GetMilliseconds(), 60000);
}

TEST_F(Persistence, EveryOperationLeavesTheCurrentPathAsItWas)
{
    WriteFile("[UserGong]\nDuration=1234\n");
    dmConfigFile* config = Open();
    dmSettingsStore store;
    const std::function<void()> operations[] = {
        [&] { store.LoadAll(); },
        [&] { store.LoadPreset(store.userHourglass, "UserHourglass", store.defaultHourglass); },
        [&] { store.LoadPreset(store.userGong, "UserGong", store.defaultGong); },
        [&] { store.LoadState(); },
        [&] { store.SaveState(); },
        [&] { store.SavePreset(store.userGong, "UserGong"); },
        [&] { store.SaveAll(); },
    };
    for (const char* path : {"/", "/TimerState", "/UserHourglass", "/Elsewhere/Deeper"})
    {
        for (size_t i = 0; i < std::size(operations); ++i)
        {
            config->SetPath(path);
            operations[i]();
            EXPECT_EQ(config->GetPath(), wxString(path == std::string("/") ? "" : path)) << path << " #" << i;
        }
        // Groups are found from any path, so a saved preset is never mistaken for a missing one.
        EXPECT_EQ(store.userGong->duration, 1234) << path;
    }
}

// Valid settings with everything but the one damaged line, as a hand edit would leave them.
std::string Damaged(const std::string& groupLines, const std::string& stateLines,
                    const std::string& current = "Tournament2")
{
    return "[UserTournament1]\nNumControls=3\n" + groupLines + "[TimerState]\nCurrentSetting=" + current +
           "\nSettingType=0\nControlNum=2\n" + stateLines;
}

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
    while (header.size() < dmConfigFile::maxFileSize - 16)
        header += "a/";
    return header + "b]\nk=1\n";
}

std::string ManyKeys()
{
    std::string text = "[UserGong]\n";
    for (int i = 0; text.size() < dmConfigFile::maxFileSize; ++i)
    {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "k" + to_string(i).
        const std::string number = std::to_string(i);
        text.append("k").append(number).append("=").append(number).append("\n");
    }
    return text;
}

TEST_F(Persistence, HostileFilesLoadIntoAStoreAGameCanStartFrom)
{
    using Check = std::function<void(const dmSettingsStore&)>;
    struct Hostile
    {
        const char* what;
        std::string contents;
        Check check;
    };
    auto expectDefaults = [](const dmSettingsStore& s) {
        EXPECT_EQ(s.current, s.userIncrement);
        EXPECT_EQ(s.userTournament1->movesRequired, 40);
        EXPECT_EQ(s.whiteCurrentTime.GetMilliseconds(), 60000);
    };
    const Hostile cases[] = {
        {"empty", "", expectDefaults},
        {"random bytes", RandomBytes(3000, 7), expectDefaults},
        {"random bytes after a byte order mark", "\xFF\xFE" + RandomBytes(301, 9), expectDefaults},
        {"truncated in a value", "[UserGong]\nDuration=4000\n[TimerState]\nCurrentSetting=UserGo",
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.userGong->duration, 4000);
             EXPECT_EQ(s.current, s.userIncrement);
         }},
        {"truncated in a group header", "[UserGong]\nDuration=4000\n[TimerSt", nullptr},
        {"tournament of seven periods", Damaged("[UserTournament1]\nNumControls=7\n", "ControlNum=6\n"),
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.userTournament1->numControls, 3);
             EXPECT_EQ(s.controlNum, 3);
             EXPECT_EQ(s.current, s.userTournament3);
         }},
        {"tournament of no periods", Damaged("[UserTournament1]\nNumControls=-4\n", "ControlNum=3\n"),
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.numControls, 2);
             EXPECT_EQ(s.controlNum, 2);
             EXPECT_EQ(s.current, s.userTournament2);
         }},
        {"tournament periods that disagree",
         Damaged("[UserTournament2]\nNumControls=2\nControlNum=9\n[UserTournament3]\nControlNum=1\n", ""),
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.userTournament2->numControls, 3);
             EXPECT_EQ(s.userTournament2->controlNum, 2);
             EXPECT_EQ(s.userTournament3->controlNum, 3);
         }},
        {"single preset of many periods", "[UserGong]\nNumControls=3\nControlNum=2\n[TimerState]\n"
                                          "CurrentSetting=UserGong\nControlNum=2\nNumControls=3\n",
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.current, s.userGong);
             EXPECT_EQ(s.numControls, 1);
             EXPECT_EQ(s.controlNum, 1);
         }},
        {"period before the first", Damaged("", "ControlNum=-2147483648\n"),
         [](const dmSettingsStore& s) { EXPECT_EQ(s.current, s.userTournament1); }},
        {"numbers past 32 bits",
         "[UserGong]\nDuration=99999999999999999999999\nWhiteStartTime=-2147483649\nMovesRequired=2147483648\n"
         "[TimerState]\nWhiteCurrentTime=4294967296\nBlackCurrentTime=-99999999999\nWhiteMoveNum=+2147483647\n",
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.userGong->duration, INT_MAX);
             EXPECT_EQ(s.userGong->whiteStartTime.GetMilliseconds(), INT_MIN);
             EXPECT_EQ(s.userGong->movesRequired, INT_MAX);
             EXPECT_EQ(s.whiteCurrentTime.GetMilliseconds(), INT_MAX);
             EXPECT_EQ(s.blackCurrentTime.GetMilliseconds(), INT_MIN);
             EXPECT_EQ(s.whiteMoveNum, INT_MAX);
         }},
        {"text where numbers belong",
         "[UserGong]\nDuration=ten\nWhiteStartTime=12abc\nBlackStartTime=0x10\nMovesRequired=\nControlType=1e3\n"
         "ControlNum=-\n[TimerState]\nWhiteMoveNum= 7 \nWhiteCurrentTime=$HOME\nSettingType=one\n",
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.userGong->duration, 10000);
             EXPECT_EQ(s.userGong->whiteStartTime.GetMilliseconds(), 60000);
             EXPECT_EQ(s.userGong->blackStartTime.GetMilliseconds(), 60000);
             EXPECT_EQ(s.userGong->movesRequired, 32000);
             EXPECT_EQ(s.userGong->controlType, 1);
             EXPECT_EQ(s.whiteMoveNum, 7);
             EXPECT_EQ(s.whiteCurrentTime.GetMilliseconds(), 60000);
             EXPECT_EQ(s.current, s.userIncrement);
         }},
        {"kind, turn, side and run state out of range",
         "[TimerState]\nCurrentSetting=Tournament2\nSettingType=5\nControlNum=2\nWhosTurn=7\nWhitesSide=-1\n"
         "ActivityLevel=9\n",
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.settingType, 1);
             EXPECT_EQ(s.current, s.userIncrement);
             EXPECT_EQ(s.whosTurn, 1);
             EXPECT_EQ(s.whitesSide, 1);
             EXPECT_EQ(s.activityLevel, 0);
         }},
        {"single-period game under an unknown name",
         "[TimerState]\nCurrentSetting=UserChess960\nSettingType=1\nControlNum=3\n",
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.current, s.userIncrement);
             EXPECT_EQ(s.controlNum, 1);
         }},
        {"a NUL does not hide the lines after it",
         [] {
             const char text[] = "[UserGong]\nDuration=5\0\0\nMovesRequired=7\n";
             return std::string(text, sizeof text - 1);
         }(),
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.userGong->duration, 10000);
             EXPECT_EQ(s.userGong->movesRequired, 7);
         }},
        {"Latin-1 text", "[UserGong]\nDuration=3000\n[TimerState]\nCurrentSetting=Usér\xE9\xFF\n",
         [](const dmSettingsStore& s) { EXPECT_EQ(s.userGong->duration, 3000); }},
        {"groups nested as deep as the file allows", DeepGroup(), expectDefaults},
        {"a file full of keys", ManyKeys(), nullptr},
        {"the game after the size limit is not read",
         "[UserGong]\nDuration=2500\n#" + std::string(dmConfigFile::maxFileSize, 'x') +
             "\n[TimerState]\nWhiteMoveNum=9\n",
         [](const dmSettingsStore& s) {
             EXPECT_EQ(s.userGong->duration, 2500);
             EXPECT_EQ(s.whiteMoveNum, 1);
         }},
        {"keys marked immutable", "[TimerState]\n!ActivityLevel=1\n[UserGong]\n!Duration=1\n",
         [](const dmSettingsStore& s) { EXPECT_EQ(s.userGong->duration, 1); }},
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
        dmSettingsStore store;
        store.LoadAll();
        store.SaveAll();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(StoreProblem(store), "") << c.what;
        if (c.check)
        {
            SCOPED_TRACE(c.what);
            c.check(store);
        }
    }
}

TEST_F(Persistence, UnusualButLegalValuesLoadUnchanged)
{
    WriteFile("[UserTournament1]\nControlType=99\nDuration=0\nMovesRequired=32000\nNumControls=2\n"
              "[TimerState]\nCurrentSetting=Tournament1\nSettingType=0\nControlNum=1\n"
              "WhiteCurrentTime=-60000\nBlackCurrentTime=-1\nWhiteMoveNum=-3\nActivityLevel=2\n");
    Open();
    dmSettingsStore store;
    store.LoadAll();
    EXPECT_EQ(store.userTournament1->controlType, 99);
    EXPECT_EQ(store.userTournament1->duration, 0);
    EXPECT_EQ(store.userTournament1->movesRequired, 32000);
    EXPECT_EQ(store.userTournament1->numControls, 2);
    EXPECT_EQ(store.whiteCurrentTime.GetMilliseconds(), -60000);
    EXPECT_EQ(store.blackCurrentTime.GetMilliseconds(), -1);
    EXPECT_EQ(store.whiteMoveNum, -3);
    EXPECT_EQ(store.activityLevel, 2);
    EXPECT_EQ(store.current, store.userTournament1);
    EXPECT_EQ(StoreProblem(store), "");
}

TEST_F(Persistence, SpecialFilesAtTheConfigurationsPlaceAreNeitherReadNorReplaced)
{
    // A FIFO would block a plain read for ever; a folder cannot be read at all.
    struct Special
    {
        const char* what;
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
        dmSettingsStore store;
        store.LoadAll();
        EXPECT_EQ(StoreProblem(store), "") << special.what;
        ::testing::internal::CaptureStderr();
        store.SaveAll();
        Close();
        const std::string messages = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find(file.string() + ": a file is there that could not be read"), std::string::npos)
            << special.what << ": " << messages;
        EXPECT_TRUE(special.stillThere()) << special.what;
        std::filesystem::remove(file);
    }
}
} // namespace
