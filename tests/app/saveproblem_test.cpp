#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <wx/stattext.h>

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
} // namespace
