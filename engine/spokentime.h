#pragma once

#include <optional>

#include <wx/string.h>

#include "engine/overtime.h"
#include "engine/side.h"

// What a side's clock is in besides its time, for the spoken and the screen reader's texts. A new
// kind of overtime adds its fields here and its words in dmSpokenPeriodState.
struct dmSpokenPeriod
{
    int number = 1;       // the period of a tournament's chain
    int count = 1;        // how many periods the chain has: 1 for a game of one control
    bool inDelay = false; // the side is to move within its move's free delay
    dmOvertimeShown overtime; // the byo-yomi periods left, or the moves still to make in a block

    bool operator==(const dmSpokenPeriod&) const = default;
};

// The texts a voice reads, in the user's language (the catalogs loaded, the locale's decimal
// separator). Numbers stay digits: the voice says them in its own language, which knows their
// grammar far better than we could.

// A time as the face shows it, in words: "4 minutes, 59 seconds", "1 hour, 2 minutes"; under ten
// seconds with its tenth when `tenths` ("7.4 seconds"). Parts that are zero are left out, and a
// negative time reads as zero.
wxString dmSpokenDuration(int ms, bool tenths = true);

// Two parts of a spoken text, in the order the language reads them ("4 minutes, 59 seconds"); an
// empty part is left out.
wxString dmSpokenList(const wxString& first, const wxString& second);

// The period's state, or an empty text when there is nothing to say ("delay", "second period",
// "3 periods left", "12 moves to make").
wxString dmSpokenPeriodState(const dmSpokenPeriod& period);

// Whose time, and its state: "White, 4 minutes, 59 seconds", "Black, 1 hour, second period".
wxString dmSpokenSide(dmSide side, int ms, const dmSpokenPeriod& period, bool tenths = true);

// "White's flag has fallen".
wxString dmSpokenFlag(dmSide side);
// "Paused", "Resumed".
wxString dmSpokenPause(bool paused);
// A period begins, with the time it gives each side: "Second period, 1 hour added".
wxString dmSpokenNewPeriod(int number, int addedMs);

// The times of the side to move that are called out: 10, 5, 2 and 1 minutes and 10 seconds.
inline constexpr int dmCalledTimesMs[] = {600000, 300000, 120000, 60000, 10000};

// The called time a clock reached when its shown time went from `beforeMs` to `afterMs`: the one
// whose tenth it now shows or has passed, the lowest when it passed several at once.
std::optional<int> dmCalledTimeReached(int beforeMs, int afterMs);
