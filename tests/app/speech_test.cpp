#include "tests/app/fixture.h"

#include "app/announcer.h"

namespace
{
// Stands in for the desktop's speech: writes down what would have been said.
struct RecordingSpeech : dmSpeechSink
{
    std::vector<std::string> said;
    void Say(const wxString& text) override { said.push_back(text.utf8_string()); }
};

using Said = std::vector<std::string>;

class SpeechTest : public ProgramTest
{
protected:
    void StartRecording()
    {
        Start();
        game().GetAnnouncer().SetSpeechSink(&speech);
    }
    void Menu(int id)
    {
        wxMenuItem* item = frame()->GetMenuBar()->FindItem(id);
        ASSERT_TRUE(item);
        wxCommandEvent event(wxEVT_MENU, id);
        if (item->IsCheckable())
        {
            // The toolkit checks the item before it sends the event.
            item->Check(!item->IsChecked());
            event.SetInt(item->IsChecked() ? 1 : 0);
        }
        frame()->ProcessWindowEvent(event);
    }

    RecordingSpeech speech;
};

// T and Shift+T speak on request, from the start, while a clock runs and from the menu; unasked
// the clock says nothing until announcements are chosen, which is remembered.
TEST_F(SpeechTest, TimesOnRequestAndAnnouncementsOffUntilChosen)
{
    WriteConfig("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\nWhiteCurrentTime=299000\n"
                "BlackCurrentTime=3720000\n");
    StartRecording();
    Key('T');
    Key('T', wxMOD_SHIFT);
    EXPECT_EQ(speech.said, (Said{"White, 4 minutes, 59 seconds", "Black, 1 hour, 2 minutes"}));
    Ctrl();
    Pass(2000);
    Key('P');
    Key('P');
    Ctrl();
    Pass(300000);
    EXPECT_EQ(speech.said.size(), 2u) << "nothing unasked";
    speech.said.clear();
    Menu(ID_SAY_MOVER);
    Menu(ID_SAY_OTHER);
    EXPECT_EQ(speech.said, (Said{"Black, 57 minutes", "White, 4 minutes, 57 seconds"}));
    EXPECT_FALSE(frame()->GetMenuBar()->IsChecked(ID_ANNOUNCE));
    Menu(ID_ANNOUNCE);
    EXPECT_TRUE(settings().preferences.announce);
    Restart();
    EXPECT_TRUE(settings().preferences.announce);
    EXPECT_TRUE(frame()->GetMenuBar()->IsChecked(ID_ANNOUNCE));
}

// With announcements on: the side to move's calls at the tenth its face reaches them, the pause
// and the resumption, a new period with what it adds, and the flag; the waiting side is never
// called, and an increment that lifts a clock back is called again only when it comes down.
TEST_F(SpeechTest, AnnouncementsComeAsTheyHappen)
{
    WriteConfig("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\nWhiteCurrentTime=60300\n"
                "BlackCurrentTime=600200\n[Preferences]\nAnnouncements=1\n");
    StartRecording();
    Ctrl();
    Pass(200);
    EXPECT_EQ(speech.said, Said{}) << "60.1 s: not yet";
    Pass(100);
    EXPECT_EQ(speech.said, (Said{"White, 1 minute"}));
    Ctrl(); // Black at 10:00.2 thinks; White's clock waits
    Pass(200);
    Key('P');
    Key('P');
    Pass(60000);
    Enter();
    Pass(50000);
    EXPECT_EQ(speech.said, (Said{"White, 1 minute", "Black, 10 minutes", "Clocks paused", "Clocks running",
                                 "White, 10 seconds"}));
    speech.said.clear();
    Pass(10000);
    EXPECT_EQ(speech.said, (Said{"White's flag has fallen"}));

    Close();
    WriteConfig("[TimerState]\nCurrentSetting=UserTournament1\nSettingType=0\nControlNum=1\nNumControls=3\n"
                "WhiteCurrentTime=7200000\nBlackCurrentTime=7200000\nWhosTurn=1\nWhiteMoveNum=41\n"
                "BlackMoveNum=40\n[Preferences]\nAnnouncements=1\n");
    StartRecording();
    speech.said.clear();
    Enter();
    Pass(1000);
    Enter();
    Key('T');
    EXPECT_EQ(speech.said, (Said{"second period, 1 hour added", "White, 3 hours, second period"}));
}

// In the delay the side to move's time is said with the delay while it runs, and without it after.
TEST_F(SpeechTest, TheDelayIsSaidWhileItRuns)
{
    WriteConfig("[TimerState]\nCurrentSetting=UserDelay\nSettingType=1\nWhiteCurrentTime=60000\n"
                "BlackCurrentTime=60000\n");
    StartRecording();
    Ctrl();
    Pass(2000);
    Key('T');
    Pass(5000);
    Key('T');
    Key('T', wxMOD_SHIFT);
    EXPECT_EQ(speech.said, (Said{"White, 1 minute, delay", "White, 58 seconds", "Black, 1 minute"}));
}
} // namespace
