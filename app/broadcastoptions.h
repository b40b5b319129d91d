#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "app/publisher.h"
#include "settings/settingsstore.h"

// What the command line asks of the tournament hall: to broadcast this clock's board, or to open
// the arbiter's view of an event instead of a clock.
// A login's purpose: the clock's broadcast, or the arbiter's view (which has no board).
enum class dmLoginFor
{
    Broadcast,
    View,
};

struct dmHallOptions
{
    std::optional<dmBroadcastOptions> broadcast;
    std::optional<dmBroadcastOptions> arbiter; // its board is unused

    const std::optional<dmBroadcastOptions>& Of(dmLoginFor purpose) const
    {
        return purpose == dmLoginFor::Broadcast ? broadcast : arbiter;
    }
};

// Reads --broadcast URL --event NAME --board N [--broker-user NAME --broker-password-file FILE]
// [--broker-ca FILE], or --arbiter URL --event NAME [with the same broker options]. Other
// arguments are left to the toolkit. A problem is told as the text to show, and nothing starts.
struct dmHallOptionsRead
{
    dmHallOptions options;
    wxString problem;
};
dmHallOptionsRead dmReadHallOptions(const std::vector<std::string>& arguments);

// The configuration file's groups "/Broadcast" and "/Arbiter" (or the dialogs' fields): for a clock
// set up once to broadcast at every start, its Url, Event and Board, and User, PasswordFile and
// CaFile; for the arbiter's view opened from a clock, the same but the board. Checked as the
// options of the same names are (never a password itself). Nothing when the fields name no Url or
// are switched off. The result is in the options `Of` the purpose.
dmHallOptionsRead dmCheckLoginFields(const dmBroadcastFields& fields, dmLoginFor purpose);
inline dmHallOptionsRead dmCheckBroadcastFields(const dmBroadcastFields& fields)
{
    return dmCheckLoginFields(fields, dmLoginFor::Broadcast);
}

// The password in the file: its first line. The file must be a regular file that only its owner
// may read or write (mode 0600 or stricter), or it is refused with the reason.
std::optional<std::string> dmReadPasswordFile(const std::string& path, wxString& problem);
