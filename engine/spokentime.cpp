#include "engine/spokentime.h"

#include <algorithm>

#include <wx/intl.h>
#include <wx/numformatter.h>
#include <wx/translation.h>

namespace
{
wxString Ordinal(int number)
{
    if (number == 1)
        // TRANSLATORS: a tournament's period, spoken after a side's time.
        return _("first period");
    if (number == 2)
        // TRANSLATORS: a tournament's period, spoken after a side's time.
        return _("second period");
    if (number == 3)
        // TRANSLATORS: a tournament's period, spoken after a side's time.
        return _("third period");
    // TRANSLATORS: a tournament's period past the third, spoken after a side's time.
    return wxString::Format(_("period %d"), number);
}
} // namespace

wxString dmSpokenList(const wxString& first, const wxString& second)
{
    if (first.empty())
        return second;
    if (second.empty())
        return first;
    // TRANSLATORS: joins two parts of a spoken time, as in "4 minutes, 59 seconds" or
    // "White, 2 minutes". A screen reader or a voice reads it.
    return wxString::Format(_("%s, %s"), first, second);
}

wxString dmSpokenDuration(int ms, bool tenths)
{
    ms = std::max(ms, 0);
    if (ms < 10000)
    {
        const int shownTenths = ms / 100;
        if (!tenths || shownTenths % 10 == 0)
            return wxString::Format(wxPLURAL("%d second", "%d seconds", shownTenths / 10), shownTenths / 10);
        // TRANSLATORS: a time under ten seconds with its tenth, as in "7.4 seconds"; %s is the
        // number with the locale's decimal separator.
        return wxString::Format(_("%s seconds"), wxNumberFormatter::ToString(shownTenths / 10.0, 1));
    }
    const int seconds = ms / 1000;
    const int h = seconds / 3600;
    const int m = seconds / 60 % 60;
    const int s = seconds % 60;
    wxString text;
    if (h > 0)
        text = wxString::Format(wxPLURAL("%d hour", "%d hours", h), h);
    if (m > 0)
        text = dmSpokenList(text, wxString::Format(wxPLURAL("%d minute", "%d minutes", m), m));
    if (s > 0)
        text = dmSpokenList(text, wxString::Format(wxPLURAL("%d second", "%d seconds", s), s));
    return text;
}

wxString dmSpokenPeriodState(const dmSpokenPeriod& period)
{
    wxString state;
    if (period.count > 1)
        state = Ordinal(period.number);
    if (period.inDelay)
        // TRANSLATORS: spoken after a side's time while its move's free delay runs.
        state = dmSpokenList(state, _("delay"));
    const dmOvertimeShown& overtime = period.overtime;
    if (overtime.kind == dmOvertimeKind::Periods)
        // TRANSLATORS: spoken after a side's time in byo-yomi: the periods it has left, the running
        // one counted.
        state = dmSpokenList(state, wxString::Format(wxPLURAL("%d period left", "%d periods left", overtime.count),
                                                     overtime.count));
    else if (overtime.kind == dmOvertimeKind::Moves && overtime.active)
        // TRANSLATORS: spoken after a side's time in Canadian overtime: the moves still to make in
        // the running block.
        state = dmSpokenList(state, wxString::Format(wxPLURAL("%d move to make", "%d moves to make", overtime.count),
                                                     overtime.count));
    return state;
}

wxString dmSpokenSide(dmSide side, int ms, const dmSpokenPeriod& period, bool tenths)
{
    // TRANSLATORS: whose time is spoken; %s is the time, as in "White, 4 minutes, 59 seconds".
    const wxString whose = side == dmSide::White ? _("White, %s") : _("Black, %s");
    return wxString::Format(whose, dmSpokenList(dmSpokenDuration(ms, tenths), dmSpokenPeriodState(period)));
}

wxString dmSpokenFlag(dmSide side)
{
    return side == dmSide::White ? _("White's flag has fallen") : _("Black's flag has fallen");
}

wxString dmSpokenPause(bool paused)
{
    // TRANSLATORS: spoken when the game is paused, and when it goes on.
    return paused ? _("Clocks paused") : _("Clocks running");
}

wxString dmSpokenNewPeriod(int number, int addedMs)
{
    // TRANSLATORS: spoken when a tournament's period begins: the period ("second period") and
    // the time it gives each side ("1 hour").
    return wxString::Format(_("%s, %s added"), Ordinal(number), dmSpokenDuration(addedMs, false));
}

std::optional<int> dmCalledTimeReached(int beforeMs, int afterMs)
{
    std::optional<int> reached;
    for (const int called : dmCalledTimesMs)
        if (beforeMs / 100 > called / 100 && afterMs / 100 <= called / 100)
            reached = called;
    return reached;
}
