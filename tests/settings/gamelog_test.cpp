#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/gamelogstore.h"
#include "tests/settings/filesizelimit.h"

namespace fs = std::filesystem;

namespace
{
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of games under a fresh data folder, given through XDG_DATA_HOME.
struct DataHome
{
    DataHome()
    {
        std::string pattern = (fs::temp_directory_path() / "duomark-data-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    ~DataHome()
    {
        unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

dmLogEntry Move(dmSide side, int number, int took, int white, int black, long long when)
{
    dmLogEntry e;
    e.side = side;
    e.moveNumber = number;
    e.tookMs = took;
    e.leftMs = {white, black};
    e.timeOfDayMs = when * 1000;
    return e;
}

constexpr long long noon = 1797249600; // 2026-12-14 12:00:00 UTC

// The local time zone set to UTC while it lives.
struct UtcZone
{
    UtcZone()
    {
        const char* zone = std::getenv("TZ");
        saved = zone ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone()
    {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved;
};

// The moves are appended as they are played; a crash cuts the last line short. What is read back
// is every move up to the last one completed, and a later run that goes on with the game starts
// its lines on a line of their own.
TEST(GameLogStore, ACrashMidLineLosesOnlyTheLineCutShort)
{
    DataHome data;
    const std::string folder = dmGameLogStore::DefaultFolder();
    ASSERT_EQ(folder, (data.root / "data/duomark/games").string());
    std::string name;
    {
        dmGameLogStore store(folder);
        name = store.NewName(noon);
        store.Append(name, dmGameLogText::Header(noon));
        store.Append(name, dmGameLogText::Line(Move(dmSide::White, 1, 3000, 57000, 60000, noon + 3)));
        store.Append(name, dmGameLogText::Line(Move(dmSide::Black, 1, 2000, 57000, 58000, noon + 5)));
        ASSERT_EQ(store.Wait(), "");
    }
    for (const char* folderOnTheWay : {"data", "data/duomark", "data/duomark/games"})
        EXPECT_EQ(fs::status(data.root / folderOnTheWay).permissions(), fs::perms::owner_all) << folderOnTheWay;
    const std::string third = dmGameLogText::Line(Move(dmSide::White, 2, 1000, 56000, 58000, noon + 6));
    {
        std::ofstream torn(fs::path(folder) / name, std::ios::app | std::ios::binary);
        torn << third.substr(0, third.size() / 2);
    }
    dmGameLogStore restarted(folder);
    dmGameLog log;
    ASSERT_TRUE(restarted.Read(name, log));
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1], Move(dmSide::Black, 1, 2000, 57000, 58000, noon + 5));
    EXPECT_EQ(log.started, noon);
    EXPECT_FALSE(log.ended);

    restarted.Append(name, third);
    restarted.Append(name, dmGameLogText::EndLine(dmLogEnd::Reset));
    ASSERT_EQ(restarted.Wait(), "");
    ASSERT_TRUE(restarted.Read(name, log));
    ASSERT_EQ(log.entries.size(), 3u) << ReadFile(fs::path(folder) / name);
    EXPECT_EQ(log.entries[2], Move(dmSide::White, 2, 1000, 56000, 58000, noon + 6));
    EXPECT_TRUE(log.ended);
}

// While the disk hangs, the lines handed over wait together: the last lines of one game and the
// first of the next, which must not wait for the disk (a clock is running). Once it writes again,
// each game's file gets its own lines, in order.
TEST(GameLogStore, LinesWaitingTogetherReachTheirOwnGamesInOrder)
{
    DataHome data;
    const fs::path folder = dmGameLogStore::DefaultFolder();
    dmGameLogStore store(folder.string());
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    store.SetBeforeWrite([&] {
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    const std::string first = store.NewName(noon);
    store.Append(first, dmGameLogText::Header(noon));
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    const std::string move = dmGameLogText::Line(Move(dmSide::White, 1, 3000, 57000, 60000, noon + 3));
    const std::string end = dmGameLogText::EndLine(dmLogEnd::Reset);
    store.Append(first, move);
    store.Append(first, end);
    const std::string second = store.NewName(noon + 60);
    const std::string reply = dmGameLogText::Line(Move(dmSide::Black, 1, 2000, 60000, 58000, noon + 65));
    store.Append(second, dmGameLogText::Header(noon + 60));
    store.Append(second, reply);
    {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    ASSERT_EQ(store.Wait(), "");
    store.SetBeforeWrite(nullptr);
    EXPECT_EQ(ReadFile(folder / first), dmGameLogText::Header(noon) + move + end);
    EXPECT_EQ(ReadFile(folder / second), dmGameLogText::Header(noon + 60) + reply);
}

// A disk that refuses the lines (full; here a limit on the size of a file) loses none of them and
// leaves no line cut: what a write took in part is cut back off, and the lines wait, with those
// handed over after them, until the disk takes them again, in order, a game's first lines too.
TEST(GameLogStore, LinesARefusingDiskFailedAreWrittenLaterWholeAndInOrder)
{
    DataHome data;
    const fs::path folder = dmGameLogStore::DefaultFolder();
    dmGameLogStore store(folder.string());
    const auto move = [](dmSide side, int number) {
        return dmGameLogText::Line(Move(side, number, 1000 * number, 57000, 58000, noon + number));
    };

    // The game's first write is cut in its header.
    const std::string first = store.NewName(noon);
    std::string firstText = dmGameLogText::Header(noon) + move(dmSide::White, 1);
    {
        const FileSizeLimit full(10);
        store.Append(first, dmGameLogText::Header(noon));
        store.Append(first, move(dmSide::White, 1));
        EXPECT_EQ(store.Wait(), "File too large");
        EXPECT_EQ(store.GetProblem(), "File too large");
        EXPECT_EQ(ReadFile(folder / first), "");
    }
    store.Append(first, move(dmSide::Black, 1));
    firstText += move(dmSide::Black, 1);
    ASSERT_EQ(store.Wait(), "");
    EXPECT_EQ(store.GetProblem(), "");
    EXPECT_EQ(ReadFile(folder / first), firstText);

    // Later lines are cut halfway; the game ends and the next begins while the disk refuses.
    const std::string second = store.NewName(noon + 60);
    {
        const FileSizeLimit full(firstText.size() + 20);
        for (int number = 2; number <= 4; ++number)
        {
            store.Append(first, move(dmSide::White, number));
            firstText += move(dmSide::White, number);
            EXPECT_NE(store.Wait(), "");
            EXPECT_EQ(ReadFile(folder / first).back(), '\n') << "a line is left cut";
        }
        store.Append(first, dmGameLogText::EndLine(dmLogEnd::Reset));
        firstText += dmGameLogText::EndLine(dmLogEnd::Reset);
        store.Append(second, dmGameLogText::Header(noon + 60));
        store.Append(second, move(dmSide::White, 1));
        EXPECT_NE(store.Wait(), "");
        EXPECT_EQ(ReadFile(folder / first), dmGameLogText::Header(noon) + move(dmSide::White, 1) + move(dmSide::Black, 1));
    }
    store.Retry();
    ASSERT_EQ(store.Wait(), "");
    EXPECT_EQ(ReadFile(folder / first), firstText);
    EXPECT_EQ(ReadFile(folder / second), dmGameLogText::Header(noon + 60) + move(dmSide::White, 1));
    dmGameLog log;
    ASSERT_TRUE(store.Read(first, log));
    EXPECT_EQ(log.MoveCount(), 5);
    EXPECT_TRUE(log.ended);
}

// Hand-edited and damaged files: what can be read is read, the rest is passed over.
TEST(GameLogText, DamagedFilesReadWhatTheyCan)
{
    const std::string good = "move white 1 3000 57000 60000 1 2026-12-14T12:00:03+0000\n";
    const struct
    {
        std::string text;
        bool isLog;
        size_t entries;
    } cases[] = {
        {"", false, 0},
        {"not a log\n" + good, false, 0},
        {"duomark-game-log 1", false, 0}, // the version line itself cut short
        {"duomark-game-log 1\n" + good + good, true, 2},
        {"duomark-game-log 7\n" + good + "newkind white 1 0 0 0 1 x\n", true, 1},
        {"duomark-game-log 1\nmove white 1 3000 57000 60000 4 2026-12-14T12:00:03+0000\n", true, 0}, // period 4
        {"duomark-game-log 1\nmove white 1 99999999999 57000 60000 1 2026-12-14T12:00:03+0000\n", true, 0},
        {"duomark-game-log 1\nmove grey 1 3000 57000 60000 1 2026-12-14T12:00:03+0000\n", true, 0},
        {"duomark-game-log 1\nmove white -1 3000 57000 60000 1 2026-12-14T12:00:03+0000\n", true, 0},
        {"duomark-game-log 1\nmove white 1 3000 57000 60000 1 2026-13-14T12:00:03+0000\n", true, 0},
        {"duomark-game-log 1\nmove  white 1 3000 57000 60000 1 2026-12-14T12:00:03+0000\n", true, 0},
        {std::string("duomark-game-log 1\n\n\0\n", 22) + good + std::string(100000, 'x') + "\n", true, 1},
        {"duomark-game-log 1\r\n" + good, false, 0},
        // The time of day to the millisecond, as later files have it; three digits or none.
        {"duomark-game-log 2\nmove white 1 3000 57000 60000 1 2026-12-14T12:00:03.250+0000\n" + good, true, 2},
        {"duomark-game-log 2\nmove white 1 3000 57000 60000 1 2026-12-14T12:00:03.25+0000\n", true, 0},
        {"duomark-game-log 2\nmove white 1 3000 57000 60000 1 2026-12-14T12:00:03.2500+0000\n", true, 0},
        {"duomark-game-log 2\nmove white 1 3000 57000 60000 1 2026-12-14T12:00:03,250+0000\n", true, 0},
        {"duomark-game-log 2\nmove white 1 3000 57000 60000 1 2026-12-14T12:00:03.-25+0000\n", true, 0},
    };
    for (const auto& c : cases)
    {
        dmGameLog log;
        EXPECT_EQ(dmGameLogText::Parse(c.text, log), c.isLog) << c.text.substr(0, 80);
        EXPECT_EQ(log.entries.size(), c.entries) << c.text.substr(0, 80);
    }
}

// The export of a fixed log of the first version (whole seconds), in a fixed time zone.
TEST(GameLogText, ExportEqualsTheFixture)
{
    const UtcZone utc;
    dmGameLog log;
    ASSERT_TRUE(dmGameLogText::Parse(ReadFile(fs::path(DM_FIXTURE_DIR) / "game.log"), log));
    EXPECT_EQ(dmGameLogText::ToCsv(log), ReadFile(fs::path(DM_FIXTURE_DIR) / "game.csv"));
    // Written back, the entries are the same.
    std::string text = dmGameLogText::Header(log.started);
    for (const dmLogEntry& entry : log.entries)
        text += dmGameLogText::Line(entry);
    dmGameLog again;
    ASSERT_TRUE(dmGameLogText::Parse(text, again));
    EXPECT_EQ(again.entries, log.entries);
    EXPECT_EQ(again.started, log.started);
}

// Times of day to the millisecond go through the file and into the export unchanged, in any zone
// the file names; a pause row says how long the pause lasted, and a pause the game ended in says
// nothing.
TEST(GameLogText, TimesToTheMillisecondAndPauseLengths)
{
    const UtcZone utc;
    const std::string pause = "pause black 1 1200 57000 58800 1 2026-12-14T12:00:04.450+0000\n";
    dmGameLog log;
    ASSERT_TRUE(dmGameLogText::Parse("duomark-game-log 2\nstart 2026-12-14T12:00:00+0000\n"
                                     "move white 1 3000 57000 60000 1 2026-12-14T13:00:03.250+0100\n" +
                                         pause +
                                         "resume black 1 1200 57000 58800 1 2026-12-14T12:01:06.200+0000\n"
                                         "pause black 1 1300 57000 58700 1 2026-12-14T12:01:06.301+0000\n"
                                         "end reset\n",
                                     log));
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(log.entries[0].timeOfDayMs, noon * 1000 + 3250);
    EXPECT_EQ(dmGameLogText::Line(log.entries[1]), pause);
    EXPECT_EQ(dmGameLogText::ToCsv(log), "event,side,move,took_s,white_left_s,black_left_s,period,time,pause_s\n"
                                         "move,white,1,3.000,57.000,60.000,1,2026-12-14 12:00:03.250,\n"
                                         "pause,black,1,1.200,57.000,58.800,1,2026-12-14 12:00:04.450,61.750\n"
                                         "resume,black,1,1.200,57.000,58.800,1,2026-12-14 12:01:06.200,\n"
                                         "pause,black,1,1.300,57.000,58.700,1,2026-12-14 12:01:06.301,\n");
}

// A press taken back by an Undo (a correction that gives the move back to the side that made it)
// is no move of the game; a correction made in the settings (of the side to move) takes nothing
// back, and a second correction after an undo takes back nothing more.
TEST(GameLogText, AMoveTakenBackIsNoMoveOfTheGame)
{
    dmGameLog log;
    ASSERT_TRUE(dmGameLogText::Parse("duomark-game-log 2\nstart 2026-12-14T12:00:00+0000\n"
                                     "move white 1 3000 57000 60000 1 2026-12-14T12:00:03.000+0000\n"
                                     "move black 1 4000 57000 56000 1 2026-12-14T12:00:07.000+0000\n"
                                     "correction black 1 6500 57000 53500 1 2026-12-14T12:00:09.500+0000\n"
                                     "correction black 1 6600 57000 53400 1 2026-12-14T12:00:09.600+0000\n"
                                     "move black 1 8000 57000 52000 1 2026-12-14T12:00:11.000+0000\n"
                                     "correction white 2 1000 50000 52000 1 2026-12-14T12:00:12.000+0000\n"
                                     "move white 2 2000 48000 52000 1 2026-12-14T12:00:13.000+0000\n",
                                     log));
    EXPECT_EQ(log.MovesKept(), (std::vector<size_t>{0, 4, 6}));
    EXPECT_EQ(log.MoveCount(), 3);
}

// Names follow the order the games started in, also within one second; a new file keeps only the
// 50 most recent games, and leaves whatever else is in the folder alone.
TEST(GameLogStore, KeepsTheFiftyMostRecentGames)
{
    DataHome data;
    const fs::path folder = dmGameLogStore::DefaultFolder();
    dmGameLogStore store(folder.string());
    std::vector<std::string> names;
    for (int game = 0; game < 53; ++game)
    {
        // Three games in the same second, then one whose clock went back.
        const long long started = game < 3 ? noon : game == 3 ? noon - 3600 : noon + game * 60;
        names.push_back(store.NewName(started));
        store.Append(names.back(), dmGameLogText::Header(started));
        if (game == 0)
        {
            ASSERT_EQ(store.Wait(), "");
            std::ofstream(folder / "notes.txt") << "mine\n";
            fs::create_directory(folder / "0000-00-00-000000.log");
        }
    }
    ASSERT_EQ(store.Wait(), "");
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_TRUE(dmGameLogStore::Older(names[i - 1], names[i])) << names[i - 1] << " " << names[i];
    const std::vector<std::string> left = store.List();
    EXPECT_EQ(left, std::vector<std::string>(names.end() - 50, names.end()));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::is_directory(folder / "0000-00-00-000000.log"));
}

// A games folder that is a link (to somewhere else) is not followed: nothing is written through it.
TEST(GameLogStore, ALinkedGamesFolderIsNotFollowed)
{
    DataHome data;
    const fs::path elsewhere = data.root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(data.root / "data/duomark");
    fs::create_directory_symlink(elsewhere, data.root / "data/duomark/games");
    dmGameLogStore store(dmGameLogStore::DefaultFolder());
    const std::string name = store.NewName(noon);
    store.Append(name, dmGameLogText::Header(noon));
    EXPECT_NE(store.Wait(), "");
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(store.List().empty());
}
} // namespace
