#include "tests/app/fixture.h"

#include <cstring>
#include <functional>

#include "display/backbuffer.h"
#include "display/clockface.h"
#include "display/pausedmark.h"
#include "display/statuspanel.h"
#include "settings/gamelogstore.h"

namespace
{
const std::string standardWithBlackAt1500 = "[TimerState]\n"
                                            "CurrentSetting=UserStandard\n"
                                            "SettingType=1\n"
                                            "WhiteCurrentTime=60000\n"
                                            "BlackCurrentTime=1500\n"
                                            "WhosTurn=1\n"
                                            "WhiteMoveNum=8\n"
                                            "BlackMoveNum=7\n";

const std::string tournamentStart = "[TimerState]\n"
                                    "CurrentSetting=UserTournament1\n"
                                    "SettingType=0\n"
                                    "ControlNum=1\n"
                                    "NumControls=3\n"
                                    "WhiteCurrentTime=7200000\n"
                                    "BlackCurrentTime=7200000\n";

TEST_F(ProgramTest, OnlyTheKeyOfTheSideToMoveActsFromTheStart)
{
    Start();
    EXPECT_EQ(white(), 60000); // no saved game yet: the state group's defaults
    EXPECT_EQ(black(), 60000);

    Enter();
    Pass(1000);
    EXPECT_FALSE(game().IsClockRunning());
    EXPECT_EQ(white(), 60000);

    Ctrl(); // starts White's clock
    Pass(3000);
    EXPECT_EQ(white(), 57000);
    Ctrl(); // ends White's first move: 3 s charged, 10 s added
    EXPECT_EQ(white(), 67000);
    EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 2);
    Pass(2000);
    EXPECT_EQ(black(), 58000);
    EXPECT_EQ(white(), 67000);
}

TEST_F(ProgramTest, WithWhiteOnTheRightTheKeysSwap)
{
    WriteConfig("[TimerState]\nWhitesSide=1\n");
    Start();
    Ctrl();
    EXPECT_FALSE(game().IsClockRunning());
    Enter();
    Pass(1000);
    EXPECT_EQ(white(), 59000);
    Enter(); // White's move ends; Black's key is now CTRL
    Pass(500);
    Enter();
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::Black);
    Ctrl();
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::White);
    EXPECT_EQ(black(), 60000 - 500 + 10000);
}

TEST_F(ProgramTest, TheKeyWhilePausedResumesWithoutEndingTheMove)
{
    Start();
    Ctrl();
    Pass(1000);
    Key('P');
    Pass(5000); // charged to nobody
    EXPECT_EQ(white(), 59000);
    Ctrl();
    EXPECT_TRUE(game().IsClockRunning());
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::White);
    EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 1);
    Pass(1000);
    Ctrl();
    EXPECT_EQ(white(), 60000 - 2000 + 10000);
}

TEST_F(ProgramTest, TournamentPassesIntoTheSecondControlWithoutStopping)
{
    WriteConfig(tournamentStart);
    Start();
    Ctrl();
    for (int move = 1; move <= 40; ++move)
    {
        Pass(1000);
        Ctrl();
        EXPECT_EQ(game().GetCurrentNumber(), 1);
        Pass(2000);
        Enter();
    }
    EXPECT_EQ(game().GetCurrentNumber(), 2);
    EXPECT_TRUE(game().IsClockRunning());
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::White);
    // Left over from the first control, plus the second control's hour.
    EXPECT_EQ(white(), 7200000 - 40 * 1000 + 40 * 10000 + 3600000);
    EXPECT_EQ(black(), 7200000 - 40 * 2000 + 40 * 10000 + 3600000);
    EXPECT_TRUE(settings().choice.tournament);
    EXPECT_EQ(settings().game.period, 2);
    EXPECT_EQ(game().GetStatusPanel().GetControlLabel()->GetLabel(), "SECONDARY");

    Pass(700); // White's clock runs on in the new control
    EXPECT_EQ(white(), 7200000 - 40 * 1000 + 40 * 10000 + 3600000 - 700);
}

TEST_F(ProgramTest, AFallenFlagIsAnnouncedAndTheGameReset)
{
    WriteConfig(standardWithBlackAt1500);
    Start();
    Enter();
    Pass(1450);
    EXPECT_TRUE(messages.empty());
    Pass(50);
    ASSERT_EQ(messages, std::vector<std::string>{"BLACK's time has expired!"});
    EXPECT_FALSE(game().IsClockRunning());
    EXPECT_EQ(white(), 3600000);
    EXPECT_EQ(black(), 3600000);
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::White);
    EXPECT_EQ(game().GetBlackClock().GetMoveNumber(), 1);
    EXPECT_FALSE(pauseEnabled());
    EXPECT_EQ(pauseLabel(), "Pause");
}

// The machine was held up across Black's zero and the key came before the overdue tick: the key
// loses on time exactly as the tick would have, and the game is not played on.
TEST_F(ProgramTest, AKeyAfterZeroBeforeTheTickIsTheFlag)
{
    WriteConfig(standardWithBlackAt1500);
    Start();
    Enter();
    Pass(1450);
    clock.Advance(51);
    Enter();
    ASSERT_EQ(messages, std::vector<std::string>{"BLACK's time has expired!"});
    EXPECT_FALSE(game().IsClockRunning());
    EXPECT_EQ(white(), 3600000);
    EXPECT_EQ(black(), 3600000);
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::White);
    EXPECT_FALSE(pauseEnabled());
    EXPECT_EQ(pauseLabel(), "Pause");
    // The game's log ends with the flag, not with Black's move.
    const dmGameLog& over = game().GetShownLog();
    ASSERT_FALSE(over.entries.empty());
    EXPECT_EQ(over.entries.back().kind, dmLogKind::Flag);
    EXPECT_EQ(over.entries.back().side, dmSide::Black);
    EXPECT_TRUE(over.ended);
}

TEST_F(ProgramTest, ResetInATournamentGoesBackToTheFirstControl)
{
    WriteConfig("[TimerState]\nCurrentSetting=Tournament2\nSettingType=0\nControlNum=2\nNumControls=3\n"
                "WhiteCurrentTime=1234567\nBlackCurrentTime=2345678\nWhiteMoveNum=45\nBlackMoveNum=44\n"
                "WhitesSide=1\n");
    Start();
    EXPECT_EQ(game().GetCurrentNumber(), 2);
    EXPECT_EQ(white(), 1234567);
    Key('R');
    EXPECT_EQ(game().GetCurrentNumber(), 1);
    EXPECT_EQ(white(), 7200000);
    EXPECT_EQ(black(), 7200000);
    EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 1);
    EXPECT_EQ(game().GetBlackClock().GetMoveNumber(), 1);
    EXPECT_EQ(game().GetWhitePosition(), dmPosition::Right);
    EXPECT_TRUE(settings().choice.tournament);
    EXPECT_EQ(settings().game.period, 1);
}

TEST_F(ProgramTest, TimeInTheSettingsCommandIsChargedToNobody)
{
    Start();
    Ctrl();
    Pass(1000);
    // The dialog opens modally; leave it as Escape would once it is up.
    frame()->CallAfter([this] {
        clock.Advance(30000);
        Cancel();
    });
    Key('S');
    EXPECT_FALSE(game().IsClockRunning());
    EXPECT_EQ(white(), 59000);
    Pass(5000);
    Ctrl(); // resumes the same move
    Pass(1000);
    Ctrl();
    EXPECT_EQ(white(), 60000 - 2000 + 10000);
}

TEST_F(ProgramTest, TheGameSurvivesARestart)
{
    Start();
    Ctrl();
    Pass(1200);
    Ctrl();
    Pass(800); // Black's move is running when the window closes
    Restart();
    EXPECT_EQ(white(), 60000 - 1200 + 10000);
    EXPECT_EQ(black(), 60000 - 800);
    EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 2);
    EXPECT_EQ(game().GetBlackClock().GetMoveNumber(), 1);
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::Black);
    EXPECT_FALSE(game().IsClockRunning());
}

TEST_F(ProgramTest, EachCompletedMoveIsSavedAtOnce)
{
    Start();
    Ctrl();
    Pass(1200);
    Ctrl();
    Pass(800);
    // What a kill would leave once the writer's thread is done: the file as written so far, read
    // by a fresh store.
    ASSERT_TRUE(configFile().WaitForWrites());
    dmConfigFile written(configPath);
    const dmSavedGame saved = dmSettingsStore(written).Load().game;
    EXPECT_EQ(saved.time[dmSide::White].GetMilliseconds(), 60000 - 1200 + 10000);
    EXPECT_EQ(saved.time[dmSide::Black].GetMilliseconds(), 60000);
    EXPECT_EQ(saved.toMove, dmSide::Black);
    EXPECT_EQ(saved.moveNumber[dmSide::White], 2);
}
TEST_F(ProgramTest, AfterASleepTheWindowSaysSoAndTheGameStaysPaused)
{
    struct Case
    {
        long long sleep;
        const char* message; // none: the game runs on
    } const cases[] = {
        {725000, "The computer was asleep for 12 min 5 s; the game was paused."},
        {2500, "The computer was asleep for 2 s; the game was paused."},
        {3 * 3600000LL + 60000 + 999, "The computer was asleep for 3 h 1 min 0 s; the game was paused."},
        {2000, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sleep);
        WriteConfig(""); // each case from a fresh start
        Start();
        messages.clear();
        Ctrl();
        Pass(1000);
        clock.Sleep(c.sleep);
        Pass(50);
        Pass(500);
        if (c.message)
        {
            EXPECT_EQ(messages, std::vector<std::string>{c.message});
            EXPECT_EQ(white(), 59000);
            EXPECT_EQ(pauseLabel(), "Unpause");
            EXPECT_TRUE(game().PauseResumes());
            // Saved as paused: it comes back so after a restart too.
            Restart();
            EXPECT_EQ(white(), 59000);
            EXPECT_EQ(game().GetCurrent().GetState(), dmControlState::Paused);
        }
        else
        {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(white(), 58450);
            EXPECT_TRUE(game().IsClockRunning());
        }
        Close();
    }
}

int WhitePixels(const wxImage& image, const wxRect& area)
{
    int n = 0;
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            n += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
    return n;
}

// Paused is marked under the faces, and only paused: not before the start (which has a mark of
// its own), not while a clock runs.
// Everything above the mark, the digits in their colour above all, is as it was before the pause.
TEST_F(ProgramTest, APausedGameIsMarkedUnderTheFacesWhichStayAsTheyWere)
{
    Start();
    dmSettle();
    const dmPausedMark& mark = game().GetPausedMark();
    const wxRect band = mark.Band();
    const auto pixels = [&] { return dmBackBuffer::For(frame()).Snapshot(); };
    const auto above = [&](const wxImage& image) { return image.GetSubImage(wxRect(0, 0, band.width, band.y)); };
    const auto same = [](const wxImage& a, const wxImage& b) {
        return 0 == memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3);
    };
    EXPECT_EQ(mark.GetShown(), dmGameMark::notStarted); // not the paused mark: no white in it
    EXPECT_EQ(WhitePixels(pixels(), band), 0);

    Ctrl();
    Pass(1000);
    EXPECT_FALSE(mark.IsShown()) << "running";
    const wxImage running = pixels();
    EXPECT_EQ(WhitePixels(running, band), 0);

    Key('P');
    const wxImage paused = pixels();
    EXPECT_TRUE(mark.IsShown());
    EXPECT_GT(WhitePixels(paused, band), 0);
    EXPECT_GE(mark.GetTextRect().height, band.height / 2) << "large enough to be seen across the table";
    EXPECT_TRUE(same(above(paused), above(running))) << "the faces are untouched";

    Key('P');
    EXPECT_FALSE(mark.IsShown()) << "resumed";
    EXPECT_EQ(WhitePixels(pixels(), band), 0);

    Key('P');
    Restart(); // a game saved paused comes back paused, and marked
    dmSettle();
    EXPECT_TRUE(game().GetPausedMark().IsShown());
    EXPECT_GT(WhitePixels(pixels(), game().GetPausedMark().Band()), 0);
    Ctrl(); // the key resumes it
    EXPECT_FALSE(game().GetPausedMark().IsShown());
}

// A game whose clocks have not run yet is marked as such under the faces; the first key (or a
// Pause that starts it) takes the mark away. Every way to a new game brings it back: a reset, a
// fallen flag once its message is read (the final times stand under the message without a mark),
// another preset from the settings. A game restored paused says it is paused.
TEST_F(ProgramTest, AGameNotStartedIsMarkedUntilItsFirstKey)
{
    WriteConfig(standardWithBlackAt1500);
    Start();
    const auto mark = [&] { return game().GetPausedMark().GetShown(); };
    std::vector<dmGameMark> underTheMessage;
    frame()->messageSink = [&](const wxString&) { underTheMessage.push_back(mark()); };
    EXPECT_EQ(mark(), dmGameMark::notStarted) << "at start-up";
    Key('P'); // arms the next Pause, which starts the side to move: not started yet
    EXPECT_EQ(mark(), dmGameMark::notStarted);
    Key('P');
    EXPECT_EQ(mark(), dmGameMark::none) << "Black's clock runs";
    Pass(1500);
    EXPECT_EQ(underTheMessage, std::vector<dmGameMark>{dmGameMark::none}) << "the flag's message";
    EXPECT_EQ(mark(), dmGameMark::notStarted) << "the new game after the flag";

    const struct
    {
        const char* name;
        std::function<void()> makeNewGame;
    } ways[] = {
        {"R", [&] { Key('R'); }},
        {"another preset",
         [&] {
             dmSettings other = game().GetSettings();
             other.choice.mode = other.choice.mode == dmMode::Hourglass ? dmMode::Gong : dmMode::Hourglass;
             ASSERT_FALSE(game().KeepSettings(other));
             game().ApplySettings(other);
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        Ctrl();
        Pass(500);
        EXPECT_EQ(mark(), dmGameMark::none);
        way.makeNewGame();
        EXPECT_EQ(mark(), dmGameMark::notStarted);
    }

    Ctrl();
    Pass(500);
    Restart(); // saved running, it comes back paused
    dmSettle();
    EXPECT_EQ(game().GetPausedMark().GetShown(), dmGameMark::paused);
}

// The timer wakes the game only at the next change, seen from the game as it stands after each
// key and wake-up: here a gong move, whose warning begins at a third of its 10 s (3.333 s), not at
// the preference's 10 s. Nothing is aimed while no clock runs.
TEST_F(ProgramTest, TheTimerIsAimedAtTheNextChangeAndAtNothingWhileNoClockRuns)
{
    WriteConfig("[TimerState]\nCurrentSetting=UserGong\nSettingType=1\nWhiteCurrentTime=10000\n"
                "BlackCurrentTime=10000\n");
    Start();
    const struct
    {
        const char* what;
        std::function<void()> act;
        long long aimedIn; // -1: not aimed
    } steps[] = {
        {"not started", [] {}, -1},
        {"White's move starts at 10.000: 9.9 shows a millisecond later", [&] { Ctrl(); }, 1},
        {"9.999: the next tenth", [&] { clock.Advance(1); game().Notify(); }, 100},
        {"3.350: the threshold at 3.332 comes before the tenth at 3.299", [&] { clock.Advance(6649); game().Notify(); }, 18},
        {"3.332: red; the tenth next", [&] { clock.Advance(18); game().Notify(); }, 33},
        {"a wake-up 10 ms early aims again", [&] { clock.Advance(23); game().Notify(); }, 10},
        {"paused", [&] { Key('P'); }, -1},
        {"resumed, nothing taken by the pause", [&] { clock.Advance(5000); Key('P'); }, 10},
        {"0.050: the flag at zero", [&] { clock.Advance(3259); game().Notify(); }, 50},
        {"a late wake-up past zero: the flag, and nothing more", [&] { clock.Advance(70); game().Notify(); }, -1},
    };
    for (const auto& step : steps)
    {
        step.act();
        dmWakeTimer& timer = game().GetWakeTimer();
        EXPECT_EQ(timer.IsAimed() ? timer.GetAimedIn() : -1, step.aimedIn) << step.what;
    }
    EXPECT_EQ(messages.size(), 1u); // the flag's
    EXPECT_EQ(white(), 10000);      // the game starts afresh
}
} // namespace

namespace
{
// Kept clocks after a flag: the message, then the times as they fell with the fallen side marked,
// no key, P or wake-up moving them, across a restart; R begins a new game, which U cannot undo.
TEST_F(ProgramTest, KeptClocksStayAsTheFlagLeftThemUntilANewGame)
{
    WriteConfig(standardWithBlackAt1500 + "[Preferences]\nKeepClocksAfterFlag=1\n");
    Start();
    EXPECT_TRUE(frame()->GetSettingsMenu()->IsChecked(ID_KEEP_CLOCKS));
    Enter();
    Pass(1500);
    ASSERT_EQ(messages, std::vector<std::string>{"BLACK's time has expired!"});
    const auto held = [&] {
        EXPECT_FALSE(game().IsClockRunning());
        EXPECT_EQ(white(), 60000);
        EXPECT_EQ(black(), 0);
        EXPECT_EQ(game().GetBlackClock().GetMoveNumber(), 7);
        EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::Black);
        EXPECT_EQ(game().GetRightFace().GetFlagMark(), dmFlagMark::fallen);
        EXPECT_EQ(game().GetLeftFace().GetFlagMark(), dmFlagMark::none);
        EXPECT_FALSE(pauseEnabled());
    };
    held();
    for (int key : {int(WXK_RETURN), int(WXK_CONTROL), int('P'), int('U')})
        Key(key);
    Pass(3000);
    held();
    EXPECT_EQ(game().GetShownLog().entries.back().kind, dmLogKind::Flag);
    EXPECT_TRUE(game().GetShownLog().ended);

    Restart();
    held();
    EXPECT_EQ(game().GetGame().GetFlags().first, dmSide::Black);
    Enter();
    Pass(1000);
    held();

    Key('R');
    EXPECT_EQ(white(), 3600000);
    EXPECT_EQ(black(), 3600000);
    EXPECT_EQ(game().GetRightFace().GetFlagMark(), dmFlagMark::none);
    Key('U');
    EXPECT_EQ(black(), 3600000);
    Ctrl();
    EXPECT_TRUE(game().IsClockRunning());
}

// The menu's choice is remembered; turned off, a flag resets the game as it always did.
TEST_F(ProgramTest, TheAfterAFlagChoiceIsKeptInTheFile)
{
    WriteConfig(standardWithBlackAt1500);
    Start();
    EXPECT_FALSE(frame()->GetSettingsMenu()->IsChecked(ID_KEEP_CLOCKS));
    wxCommandEvent toggle(wxEVT_MENU, ID_KEEP_CLOCKS);
    frame()->ProcessWindowEvent(toggle);
    EXPECT_TRUE(settings().preferences.keepClocksAfterFlag);
    Restart();
    EXPECT_TRUE(store().Load().preferences.keepClocksAfterFlag);
    EXPECT_TRUE(frame()->GetSettingsMenu()->IsChecked(ID_KEEP_CLOCKS));
}

// U takes back a stray key (the time since charged to the side that was to move) and a stray R
// (the game comes back paused); once each, and logged as a correction.
TEST_F(ProgramTest, UTakesBackAStrayKeyAndAStrayReset)
{
    Start(); // a new file: 1 min + 10 s each
    Ctrl();
    Pass(1000);
    Ctrl(); // White's move
    Pass(300);
    Enter(); // Black's key by mistake, too soon
    Pass(200);
    Key('U');
    EXPECT_TRUE(game().IsClockRunning());
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::Black);
    EXPECT_EQ(white(), 60000 - 1000 + 10000);
    EXPECT_EQ(black(), 60000 - 500);
    EXPECT_EQ(game().GetBlackClock().GetMoveNumber(), 1);
    EXPECT_EQ(game().GetShownLog().entries.back().kind, dmLogKind::Correction);
    Key('U');
    EXPECT_EQ(game().GetCurrent().GetTurn(), dmSide::Black);
    Pass(500);
    EXPECT_EQ(black(), 60000 - 1000);

    const std::string logName = game().GetLogName();
    ASSERT_FALSE(logName.empty());
    Key('R');
    EXPECT_EQ(black(), 300000); // the preset's start
    Pass(2000);
    Key('U');
    EXPECT_FALSE(game().IsClockRunning());
    EXPECT_TRUE(pauseEnabled());
    EXPECT_EQ(white(), 60000 - 1000 + 10000);
    EXPECT_EQ(black(), 60000 - 1000);
    // The game is saved as it came back.
    EXPECT_EQ(store().Load().game.time[dmSide::Black].GetMilliseconds(), 60000 - 1000);
    Enter();
    Pass(400);
    EXPECT_EQ(black(), 60000 - 1400);

    // Its log goes on in its own file, whole, also for the next start.
    EXPECT_EQ(game().GetLogName(), logName);
    Enter(); // Black's move
    Pass(100);
    Ctrl(); // White's
    ASSERT_EQ(game().GetLogStore().Wait(), "");
    dmGameLog onDisk;
    ASSERT_TRUE(game().GetLogStore().Read(logName, onDisk));
    EXPECT_FALSE(onDisk.ended);
    EXPECT_EQ(onDisk.MovesKept().size(), 3u) << "White's, Black's and White's moves";
    EXPECT_EQ(game().GetShownLog().MovesKept().size(), 3u);
    Restart();
    EXPECT_EQ(game().GetLogName(), logName);
}
} // namespace
