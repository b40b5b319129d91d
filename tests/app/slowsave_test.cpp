#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>

#include <wx/stattext.h>

#include "settings/gamelogstore.h"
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

// M, a threshold chosen from the Low-time Warning menu, the settings dialog's OK and an export
// write in the background too: while the disk hangs, each returns at once and the mover is
// charged the time that passed, nothing more. Once the disk is back, everything is written.
TEST_F(ProgramTest, MenusTheDialogsOkAndAnExportWaitForNoDisk)
{
    Start();
    Ctrl();
    Pass(1000);
    Ctrl(); // White's move; Black's clock runs
    ASSERT_TRUE(configFile().WaitForWrites());
    HeldWrites held(configFile());
    // The export's disk hangs as well, until let go.
    std::mutex mutex;
    std::condition_variable changed;
    bool exportHeld = false;
    bool exportReleased = false;
    bool exportStuck = false;
    frame()->beforeExport = [&] {
        std::unique_lock lock(mutex);
        exportHeld = true;
        changed.notify_all();
        if (!changed.wait_for(lock, std::chrono::seconds(20), [&] { return exportReleased; }))
            exportStuck = true;
    };

    Pass(200);
    Key('M');
    held.WaitUntilHeld();
    EXPECT_FALSE(settings().preferences.sound);
    Pass(300);
    wxCommandEvent thirtySeconds(wxEVT_MENU, ID_LOW_TIME_FIRST + 3);
    frame()->GetEventHandler()->ProcessEvent(thirtySeconds);
    EXPECT_EQ(settings().preferences.lowTimeMs, 30000);
    Pass(400);
    frame()->CallAfter([this] {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        frame()->settingsDialog->GetEventHandler()->ProcessEvent(ok);
    });
    Key('S'); // pauses Black's move, and OK saves everything
    EXPECT_FALSE(frame()->settingsDialog->IsShown());
    EXPECT_EQ(black(), 60000 - 900);
    Enter(); // resumes Black's move
    Pass(100);
    const wxString csv = wxFileName::CreateTempFileName("duomark-export");
    frame()->ExportGameLogTo(csv);
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return exportHeld; });
    }
    Pass(100);
    Enter();
    EXPECT_EQ(white(), 60000 - 1000 + 10000);
    EXPECT_EQ(black(), 60000 - 1100 + 10000);
    EXPECT_FALSE(held.Stuck()) << "a key or a menu waited for the disk";
    EXPECT_EQ(held.Begun(), 1);
    EXPECT_EQ(frame()->GetExportsUnderWay(), 1);

    held.Release();
    {
        const std::lock_guard lock(mutex);
        exportReleased = true;
        changed.notify_all();
    }
    ASSERT_TRUE(configFile().WaitForWrites());
    while (frame()->GetExportsUnderWay() > 0)
    {
        dmPumpEvents();
        wxMilliSleep(1);
    }
    EXPECT_FALSE(exportStuck);
    frame()->beforeExport = nullptr;
    dmConfigFile written(configPath);
    EXPECT_EQ(written.ReadLong("/Preferences/Sound", 1), 0);
    EXPECT_EQ(written.ReadLong("/Preferences/LowTimeWarning", 0), 30000);
    EXPECT_EQ(written.ReadLong("/TimerState/BlackMoveNum", 0), 2);
    std::ifstream in(csv.ToStdString());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().substr(0, 5), "event");
    ASSERT_NE(frame()->GetNoticeLine(), nullptr);
    EXPECT_EQ(frame()->GetNoticeLine()->GetLabel(), "Game log exported to " + csv);
    wxRemoveFile(csv);
}
} // namespace
