/*
 * Each observation passes both sides' displayed times to one watch, whose answers trigger the
 * low-time sound and set each face's warning state.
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
    // The faces keep their old colour until the next Observe, so callers follow this with one.
    watch.SetThreshold(preferences.lowTimeMs);
}

void dmAlerts::Observe(const dmGame& game, dmClockFace& left, dmClockFace& right)
{
    const dmPerSide<int> shown(game.GetClock(dmSide::White).GetDisplayed().GetMilliseconds(),
                               game.GetClock(dmSide::Black).GetDisplayed().GetMilliseconds());
    const dmSetting& period = game.GetCurrentSetting();
    // Must precede the watch's Observe, which judges by it; 0 means the period's amount is not a
    // move time.
    watch.SetMoveTime(dmInfo(period.mode).amountIsMoveTime ? period.duration : 0);
    if (watch.Observe(game.GetCurrent().GetTurn(), game.IsRunning(), game.GetPeriodNumber(), shown))
        Play(dmSound::LowTime);
    // With White on the right, the left face gets Black's state.
    const bool whiteLeft = game.GetWhitePosition() == dmPosition::Left;
    left.SetLowTime(watch.IsLow(whiteLeft ? dmSide::White : dmSide::Black));
    right.SetLowTime(watch.IsLow(whiteLeft ? dmSide::Black : dmSide::White));
}

void dmAlerts::NewGame(dmClockFace& left, dmClockFace& right)
{
    watch.Forget();
    left.SetLowTime(false);
    right.SetLowTime(false);
}

void dmAlerts::FlagFell()
{
    Play(dmSound::Flag);
}

void dmAlerts::Play(dmSound sound)
{
    // Mutes sounds only; red digits don't depend on it.
    if (!preferences.sound)
        return;
    if (testSink)
        testSink->Play(sound);
    else if (desktop)
        desktop->Play(sound);
}
