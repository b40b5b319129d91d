/*
 * Speaks what changed between two successive looks at the game. Observe compares a new snapshot
 * with the last one, while SayTime answers a request even when announcements are off. Both speak
 * through Say, which prefers the test sink to the desktop's voice.
 */
#include "app/announcer.h"

#include <wx/translation.h>

#include "engine/game.h"

namespace
{
// The language the texts come in: the catalog's that is in use, English without one.
wxString TextsLanguage()
{
    wxTranslations* translations = wxTranslations::Get();
    wxString language = translations ? translations->GetBestTranslation("duomark") : wxString();
    // Keeps the bare language in lower case: "pt_BR" becomes "pt" and "sr@latin" becomes "sr".
    language = language.BeforeFirst('_').BeforeFirst('@').Lower();
    return language.empty() ? wxString("en") : language;
}
} // namespace

dmSpokenPeriod dmSpokenPeriodOf(const dmGame& game, dmSide side)
{
    dmSpokenPeriod period;
    period.number = game.GetPeriodNumber();
    period.count = game.GetPeriodCount();
    period.inDelay = game.GetClock(side).GetDelaySeconds() > 0;
    period.overtime = game.GetClock(side).GetOvertimeShown();
    return period;
}

void dmAnnouncer::SayTime(const dmGame& game, bool sideToMove)
{
    const dmSide mover = game.GetCurrent().GetTurn();
    const dmSide side = sideToMove ? mover : dmOther(mover);
    Say(dmSpokenSide(side, game.GetClock(side).GetDisplayed().GetMilliseconds(), dmSpokenPeriodOf(game, side)));
}

void dmAnnouncer::Observe(const dmGame& game)
{
    const dmSide turn = game.GetCurrent().GetTurn();
    const Seen now{game.GetState(), game.GetPeriodNumber(), turn, game.GetClock(turn).GetDisplayed().GetMilliseconds()};
    const std::optional<Seen> before = last;
    // Stored before the early return, so that turning announcements on later compares with the
    // latest state, not a stale one.
    last = now;
    if (!announcing || !before)
        return;
    if (now.period > before->period)
        Say(dmSpokenNewPeriod(now.period, game.GetCurrentSetting().startTime[turn].GetMilliseconds()));
    if (before->state == dmControlState::Running && now.state == dmControlState::Paused)
        Say(dmSpokenPause(true));
    else if (before->state == dmControlState::Paused && now.state == dmControlState::Running)
        Say(dmSpokenPause(false));
    // moverMs belongs to whoever is to move. Across a change of turn, White's 61000 followed by
    // Black's 59000 would pass for two seconds elapsed, so both looks must share side and period
    // and be running.
    if (now.state != dmControlState::Running || before->state != dmControlState::Running ||
        now.turn != before->turn || now.period != before->period)
        return;
    if (const std::optional<int> called = dmCalledTimeReached(before->moverMs, now.moverMs))
        Say(dmSpokenSide(turn, *called, {}, false));
}

void dmAnnouncer::FlagFell(dmSide side)
{
    if (announcing)
        Say(dmSpokenFlag(side));
}

void dmAnnouncer::Say(const wxString& text)
{
    if (testSink)
    {
        testSink->Say(text);
        return;
    }
    // The language is read once, when the voice is made; later calls reuse that voice.
    if (!desktop)
        desktop = dmDesktopSpeech(TextsLanguage());
    desktop->Say(text);
}
