#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/settingsdialog.h"
#include "settings/gamelogstore.h"
#include "tests/app/fixture.h"
#include "tests/settings/filesizelimit.h"

namespace
{
// The program on ~/.duomark in a scratch home, so that the window names the file as the user
// knows it.
class SaveProblemTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "duomark-home-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
        if (const char* previous = getenv("HOME"))
            previousHome = previous;
        setenv("HOME", home.c_str(), 1);
        configPath = (home / ".duomark").string();
        UseConfig();
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        setenv("HOME", previousHome.c_str(), 1);
        std::filesystem::remove_all(home);
    }

    // The line the window shows about saving, or "" when it shows none.
    wxString Line() const
    {
        const wxStaticText* line = frame()->GetSaveProblemLine();
        return line && line->IsShown() ? line->GetLabel() : wxString();
    }

    // Lets the writer's thread finish and its news reach the window, as the event loop's idle
    // time would deliver it.
    void Settle()
    {
        configFile().WaitForWrites();
        wxTheApp->ProcessPendingEvents();
        dmPumpEvents();
    }

    std::string FileBytes() const
    {
        std::ifstream in(configPath.ToStdString(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::filesystem::path home;
    std::string previousHome;
};

TEST_F(SaveProblemTest, AFailedSaveIsShownWhileTheGameGoesOnUntilTheNextGoodOne)
{
    std::unique_ptr<FileSizeLimit> limit;
    struct Trouble
    {
        const char* what;
        std::function<void()> make, mend;
        const char* line;
    };
    const Trouble troubles[] = {
        {"a full disk", [&] { limit = std::make_unique<FileSizeLimit>(256); }, [&] { limit.reset(); },
         "Not saved: File too large (~/.duomark)"},
        {"the home folder gone", [&] { std::filesystem::remove_all(home); },
         [&] { std::filesystem::create_directory(home); }, "Not saved: No such file or directory (~/.duomark)"},
    };
    Start();
    EXPECT_EQ(frame()->GetSaveProblemLine(), nullptr) << "no line at all while saves succeed";
    Ctrl();
    for (const Trouble& t : troubles)
    {
        SCOPED_TRACE(t.what);
        Pass(500);
        t.make();
        Key('P'); // the pause is saved, and that fails
        Settle();
        EXPECT_EQ(Line(), t.line);
        Key('P'); // and the game goes on
        EXPECT_TRUE(game().IsClockRunning());
        t.mend();
        Key('P');
        Settle();
        EXPECT_EQ(Line(), "");
        Key('P');
    }
}

// A file over the size bound is not the program's: it is left as it is from the start, the
// window says so, and the game plays the built-in settings.
TEST_F(SaveProblemTest, AFileOverTheBoundIsShownFromTheStartAndNeverReplaced)
{
    std::string text = "[TimerState]\nWhiteCurrentTime=45000\n#";
    text += std::string(dmConfigFile::maxFileSize, 'x') + "\n";
    WriteConfig(text);
    Start();
    EXPECT_EQ(Line(), "Not saved: the file is larger than 64 KiB, and it is left as it is (~/.duomark)");
    EXPECT_EQ(white(), 60000);
    Ctrl();
    Pass(500);
    Ctrl();
    Settle();
    EXPECT_EQ(black(), 60000);
    EXPECT_EQ(Line(), "Not saved: the file is larger than 64 KiB, and it is left as it is (~/.duomark)");
    Close();
    EXPECT_EQ(FileBytes(), text);
}

// OK in the settings dialog does not wait for the disk: on a full disk the dialog closes at once
// and the line says why; the next save that succeeds writes what OK set, and the line goes.
TEST_F(SaveProblemTest, OkOnAFullDiskClosesTheDialogAndTheLineSaysWhy)
{
    Start();
    Ctrl();
    Pass(500);
    std::unique_ptr<FileSizeLimit> limit;
    frame()->CallAfter([&] {
        limit = std::make_unique<FileSizeLimit>(256);
        frame()->settingsDialog->whiteStartMinutesCtrl->ChangeValue("7");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        frame()->settingsDialog->GetEventHandler()->ProcessEvent(ok);
    });
    Key('S');
    EXPECT_FALSE(frame()->settingsDialog->IsShown());
    EXPECT_EQ(settings().presets.Single(dmMode::AddAfter).startTime[dmSide::White].GetMilliseconds(), 7 * 60000);
    Settle();
    EXPECT_EQ(Line(), "Not saved: File too large (~/.duomark)");
    limit.reset();
    Key('P');
    Pass(100);
    Ctrl(); // White's move is saved, and with it what OK set
    Settle();
    EXPECT_EQ(Line(), "");
    const std::string text = FileBytes();
    const size_t group = text.find("[UserIncrement]\n");
    ASSERT_NE(group, std::string::npos) << text;
    EXPECT_NE(text.substr(group, text.find('[', group + 1) - group).find("\nWhiteStartTime=420000\n"), std::string::npos)
        << text;
}

// The game's log that cannot be written says so in the same line, and loses no line: once its
// folder is back, the next write brings every move to the file and the line goes.
TEST_F(SaveProblemTest, AGameLogThatCannotBeWrittenIsShownAndLosesNoMove)
{
    struct DataFolder
    {
        explicit DataFolder(const std::filesystem::path& path) : previous(getenv("XDG_DATA_HOME"))
        {
            setenv("XDG_DATA_HOME", path.c_str(), 1);
        }
        ~DataFolder() { setenv("XDG_DATA_HOME", previous.c_str(), 1); }
        std::string previous;
    } data(home / "data");
    Start();
    Ctrl();
    Pass(1000);
    Ctrl();
    dmGameLogStore& log = game().GetLogStore();
    ASSERT_EQ(log.Wait(), "");
    const std::filesystem::path games = home / "data/duomark/games";
    std::filesystem::rename(games, home / "away");
    std::ofstream(games) << "not a folder\n";
    Pass(700);
    Enter();
    Pass(300);
    Key('P');
    log.Wait();
    Settle();
    EXPECT_EQ(Line(), "Game log not written: not a folder of this user's own (a link, or another's folder) "
                      "(~/data/duomark/games)");

    std::filesystem::remove(games);
    std::filesystem::rename(home / "away", games);
    Key('P');
    Pass(400);
    Ctrl();
    EXPECT_EQ(log.Wait(), "");
    Settle();
    EXPECT_EQ(Line(), "");
    dmGameLog onDisk;
    ASSERT_TRUE(log.Read(game().GetLogName(), onDisk));
    EXPECT_EQ(onDisk.entries, game().GetShownLog().entries);
    EXPECT_EQ(onDisk.MoveCount(), 3);
}
} // namespace
