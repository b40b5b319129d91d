/*
 * Turns the state of the clocks into sounds and red digits. Observe feeds the low-time watch,
 * ticks off the end of an overtime period and colours both faces. What has already sounded is
 * remembered between calls, so NewGame has to clear it before another game.
 */
#include "app/alerts.h"

#include "display/clockface.h"
#include "engine/game.h"

dmAlerts::dmAlerts(wxWindow* window) : desktop(dmDesktopSounds(window))
{
    watch.SetThreshold(preferences.lowTimeMs);
}

void dmAlerts::SetPreferences(const dmPreferences& newPreferences)
{
    preferences = newPreferences;
    watch.SetThreshold(preferences.lowTimeMs);
}

void dmAlerts::Observe(const dmGame& game, dmClockFace& left, dmClockFace& right)
{
    const dmPerSide<int> shown(game.GetClock(dmSide::White).GetDisplayed().GetMilliseconds(),
                               game.GetClock(dmSide::Black).GetDisplayed().GetMilliseconds());
    const dmSetting& period = game.GetCurrentSetting();
    // A byo-yomi period is, like the gong's, the little time each move has once the main time is spent.
    const dmModeInfo& mode = dmInfo(period.mode);
    // Handed over before watch.Observe runs, so that a new period is judged with its own move
    // time; 0 goes in for modes without one.
    watch.SetMoveTime(mode.amountIsMoveTime || mode.overtime == dmOvertimeKind::Periods ? period.duration : 0);
    TickPeriod(game);
    if (watch.Observe(game.GetCurrent().GetTurn(), game.IsRunning(), game.GetPeriodNumber(), shown))
        Play(dmSound::LowTime);
    // The faces belong to screen positions, not colours: with White on the right, the left face
    // takes Black's state.
    const bool whiteLeft = game.GetWhitePosition() == dmPosition::Left;
    left.SetLowTime(watch.IsLow(whiteLeft ? dmSide::White : dmSide::Black));
    right.SetLowTime(watch.IsLow(whiteLeft ? dmSide::Black : dmSide::White));
}

void dmAlerts::TickPeriod(const dmGame& game)
{
    const dmSide toMove = game.GetCurrent().GetTurn();
    for (dmSide side : dmBothSides)
    {
        const dmPlayerClock& clock = game.GetClock(side);
        const int ms = clock.GetDisplayed().GetMilliseconds();
        const dmOvertimeShown& line = clock.GetOvertimeShown();
        const bool inPeriod = line.kind == dmOvertimeKind::Periods && line.active && line.count > 0;
        // The seconds digit the face shows: each of 4, 3, 2, 1 and 0 ticks once as it appears.
        const int second = ms / 1000;
        // At 0 ms or below nothing ticks, yet the side to move keeps its mark while in a period.
        if (side != toMove || !inPeriod || ms <= 0 || second >= tickingSeconds)
        {
            // A pause keeps the side to move's tick: resuming does not sound the same second again.
            if (side != toMove || !inPeriod || second >= tickingSeconds)
                ticked[side] = -1;
            continue;
        }
        // At 4200 ms second 4 ticks, at 4100 it equals the mark and is silent, at 3900 second 3
        // ticks.
        if (game.IsRunning() && second != ticked[side])
        {
            ticked[side] = second;
            Play(dmSound::Tick);
        }
    }
}

void dmAlerts::NewGame(dmClockFace& left, dmClockFace& right)
{
    watch.Forget();
    ticked = {-1, -1};
    left.SetLowTime(false);
    right.SetLowTime(false);
}

void dmAlerts::FlagFell()
{
    Play(dmSound::Flag);
}

void dmAlerts::Play(dmSound sound)
{
    // Checked only here, after TickPeriod has set its mark, so a second passed in silence is not
    // sounded late.
    if (!preferences.sound)
        return;
    if (testSink)
        testSink->Play(sound);
    else if (desktop)
        desktop->Play(sound);
}
