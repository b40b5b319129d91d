#include "tests/app/fixture.h"

#include "app/alerts.h"
#include "display/clockface.h"

namespace
{
// Stands in for the desktop's sounds: writes down what would have played.
struct RecordingSounds : dmSoundSink
{
    std::vector<dmSound> played;
    void Play(dmSound sound) override { played.push_back(sound); }
};

using Sounds = std::vector<dmSound>;
constexpr dmSound low = dmSound::LowTime;
constexpr dmSound flag = dmSound::Flag;
constexpr dmSound tick = dmSound::Tick;

class AlertsTest : public ProgramTest
{
protected:
    // The game must be up before its alerts can take the recorder, so Start comes first. A restart
    // needs the recorder set again.
    void StartRecording()
    {
        Start();
        game().GetAlerts().SetSoundSink(&sounds);
    }
    void Menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        // A radio item always ends up checked, while a plain check item flips; the event then
        // carries the new state, as a real click would.
        if (wxMenuItem* item = frame()->GetSettingsMenu()->FindItem(id); item && item->IsCheckable())
        {
            // The toolkit checks the item before it sends the event.
            item->Check(item->IsRadio() || !item->IsChecked());
            event.SetInt(item->IsChecked() ? 1 : 0);
        }
        frame()->ProcessWindowEvent(event);
    }
    // The saved games here leave out WhitesSide, which reads as 0, so White has the left face and
    // CTRL, Black the right face and ENTER.
    bool LeftRed() const { return game().GetLeftFace().IsLowTime(); }
    bool RightRed() const { return game().GetRightFace().IsLowTime(); }

    // What each step leaves: which face is red and what has sounded so far.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool leftRed, rightRed;
        Sounds played;
    };
    void Play(const std::vector<Step>& steps)
    {
        // The steps share one game, so each starts from what the one before left and their order
        // matters.
        for (const Step& s : steps)
        {
            s.act();
            EXPECT_EQ(LeftRed(), s.leftRed) << s.what;
            EXPECT_EQ(RightRed(), s.rightRed) << s.what;
            EXPECT_EQ(sounds.played, s.played) << s.what;
        }
    }

    RecordingSounds sounds;
};

// White at 10.5 s with a 10 s increment: the default 10 s warning, step by step.
TEST_F(AlertsTest, TheSideToMoveTurnsRedBelowTheThresholdAndSoundsOnceAPeriod)
{
    WriteConfig("[TimerState]\nCurrentSetting=UserIncrement\nSettingType=1\nWhiteCurrentTime=10500\n"
                "BlackCurrentTime=60000\nWhosTurn=0\n");
    StartRecording();
    // White's time runs 10500 - 450 - 100 - 1000 = 8950, the increment makes it 18950, and 9000
    // more leaves 9950, under the threshold again but in the same period.
    Play({
        {"White starts at 10.5 s", [&] { Ctrl(); }, false, false, {}},
        {"10.05 s: not yet", [&] { Pass(450); }, false, false, {}},
        {"9.95 s: red, one sound", [&] { Pass(100); }, true, false, {low}},
        {"on below: no more sound", [&] { Pass(1000); }, true, false, {low}},
        {"the increment lifts White to 18.95 s", [&] { Ctrl(); }, false, false, {low}},
        {"Black thinks at 60 s", [&] { Pass(2000); }, false, false, {low}},
        {"White below again: red, silent", [&] { Enter(); Pass(9000); }, true, false, {low}},
        {"paused: stays red", [&] { Key('P'); }, true, false, {low}},
        {"a reset: green, and announced anew", [&] { Key('R'); }, false, false, {low}},
    });
}

TEST_F(AlertsTest, AFallenFlagSoundsUnlessMutedAndMuteIsRemembered)
{
    const std::string blackAt1500 = "[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\n"
                                    "WhiteCurrentTime=60000\nBlackCurrentTime=1500\nWhosTurn=1\n";
    WriteConfig(blackAt1500);
    StartRecording();
    Enter();
    Pass(1500);
    ASSERT_EQ(messages.size(), 1u);
    // Black starts at 1.5 s, already under the 10 s warning, so the low-time sound comes before
    // the flag's.
    EXPECT_EQ(sounds.played, (Sounds{low, flag}));
    EXPECT_TRUE(frame()->GetSettingsMenu()->IsChecked(ID_SOUND));

    Key('M');
    EXPECT_FALSE(frame()->GetSettingsMenu()->IsChecked(ID_SOUND));
    Restart();
    game().GetAlerts().SetSoundSink(&sounds);
    EXPECT_FALSE(settings().preferences.sound);
    EXPECT_FALSE(frame()->GetSettingsMenu()->IsChecked(ID_SOUND));
    // Closing saves the game, so it comes before the new text is written.
    Close();
    WriteConfig(blackAt1500 + "[Preferences]\nSound=0\n");
    StartRecording();
    sounds.played.clear();
    Enter();
    Pass(1500);
    // Muting silences the flag but not its message: this is the second one, counted with the first
    // game's.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(sounds.played.empty()) << "muted";

    Menu(ID_SOUND); // the menu's check item unmutes
    EXPECT_TRUE(settings().preferences.sound);
    Key('m');
    Key('M');
    EXPECT_TRUE(settings().preferences.sound);
}

TEST_F(AlertsTest, TheMenuSetsTheThresholdAndItIsRemembered)
{
    const struct
    {
        int item; // in the order of the menu: Off, 5 s, 10 s, 30 s, 1 min
        int ms;
        bool redAt20s;
    } cases[] = {{3, 30000, true}, {0, 0, false}, {1, 5000, false}, {4, 60000, true}, {2, 10000, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ms);
        WriteConfig("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\nWhiteCurrentTime=20000\n"
                    "BlackCurrentTime=60000\n");
        StartRecording();
        Menu(ID_LOW_TIME_FIRST + c.item);
        EXPECT_EQ(settings().preferences.lowTimeMs, c.ms);
        Ctrl();
        Pass(100);
        EXPECT_EQ(LeftRed(), c.redAt20s);
        EXPECT_EQ(sounds.played.size(), c.redAt20s ? 1u : 0u);
        Key('P');
        Restart();
        EXPECT_EQ(settings().preferences.lowTimeMs, c.ms);
        EXPECT_TRUE(frame()->GetSettingsMenu()->IsChecked(ID_LOW_TIME_FIRST + c.item));
        Close();
        sounds.played.clear();
    }
}
// In the gong each move starts with its 10 s: under the default 10 s warning the digits stay green
// from the move's start and turn red only in its last third.
TEST_F(AlertsTest, AGongMoveIsRedOnlyInItsLastThird)
{
    WriteConfig("[TimerState]\nCurrentSetting=UserGong\nSettingType=1\nWhiteCurrentTime=10000\n"
                "BlackCurrentTime=10000\n");
    StartRecording();
    Play({
        {"White's move starts", [&] { Ctrl(); Pass(100); }, false, false, {}},
        {"6.7 s left: not yet", [&] { Pass(3200); }, false, false, {}},
        {"3.2 s left: red, one sound", [&] { Pass(3500); }, true, false, {low}},
        {"Black's move starts with its 10 s", [&] { Ctrl(); Pass(100); }, false, false, {low}},
        {"White's next move starts green", [&] { Enter(); Pass(100); }, false, false, {low}},
    });
}

// Byo-yomi of two periods of 8 s after 1 s: the warning follows the period's countdown (from a third
// of the period, as a gong's move), and each of a period's last five seconds ticks once, across a
// pause too; a move within the period starts it afresh.
TEST_F(AlertsTest, AByoyomiPeriodTicksItsLastFiveSeconds)
{
    WriteConfig("[UserByoyomi]\nControlType=7\nDuration=8000\nOvertimeCount=2\nWhiteStartTime=1000\n"
                "BlackStartTime=60000\n[TimerState]\nCurrentSetting=UserByoyomi\nSettingType=1\n"
                "WhiteCurrentTime=1000\nBlackCurrentTime=60000\n");
    StartRecording();
    Play({
        {"0.1 s of main time: red", [&] { Ctrl(); Pass(900); }, true, false, {low}},
        {"the first period, 5.1 s left", [&] { Pass(3000); }, false, false, {low}},
        {"4.9 s: a tick", [&] { Pass(200); }, false, false, {low, tick}},
        {"3.9 s: another", [&] { Pass(1000); }, false, false, {low, tick, tick}},
        {"paused and resumed in that second: silent", [&] { Key('P'); Key('P'); Pass(50); }, false, false,
         {low, tick, tick}},
        {"2.6 s: a tick, and red", [&] { Pass(1250); }, true, false, {low, tick, tick, tick}},
        {"a move within the period: back at 8 s", [&] { Ctrl(); Pass(50); }, false, false, {low, tick, tick, tick}},
    });
    const struct
    {
        int ms;
        Sounds played;
    } then[] = {
        {3000, {}},                                             // White's next move: 5.0 s left
        {2000, {tick, tick}},                                   // 3.0 s
        {3000, {tick, tick, tick}},                             // the period ran out; the last one begins
        {8000, {tick, tick, tick, tick, tick, flag}},           // and runs out
    };
    Enter();
    for (const auto& step : then)
    {
        sounds.played.clear();
        Pass(step.ms);
        EXPECT_EQ(sounds.played, step.played) << step.ms;
    }
}
} // namespace
