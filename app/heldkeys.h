#pragma once

#include <optional>
#include <set>

#include <wx/event.h>
#include <wx/eventfilter.h>

#include "engine/side.h"

// The half of the board whose player's key this is: either CTRL the left one's, either ENTER the
// right one's; none for any other key.
std::optional<dmPosition> dmPlayersKeyPosition(int keyCode);

// Which of the players' keys are held down. A held key repeats its key-down events (the desktop's
// key repeat) without releasing it in between, and a player who keeps CTRL down while pressing
// another key must still end a move only once: a key-down counts only when the key was up.
// (wxKeyEvent::IsAutoRepeat is not filled in for every key event by this toolkit version, so the
// releases are watched instead.)
// It watches every key release in the program, whichever window has the focus, as the release
// may reach another window than the press did.
class dmHeldKeys : public wxEventFilter
{
public:
    dmHeldKeys();
    ~dmHeldKeys() override;
    dmHeldKeys(const dmHeldKeys&) = delete;
    dmHeldKeys& operator=(const dmHeldKeys&) = delete;

    // True when this key-down is a fresh press; false for a repeat of a key still held.
    bool Press(const wxKeyEvent& event);

    int FilterEvent(wxEvent& event) override;

private:
    std::set<int> down; // key codes pressed and not yet released
};

// Whether Super (the logo key) is held with the key being handled. This toolkit version does not
// report it among a key event's modifiers on GTK.
bool dmSuperDown();
