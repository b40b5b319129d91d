#pragma once

#include <chrono>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "app/heldkeys.h"

// A message that comes unbidden in the middle of a game (a fallen flag, a sleep), while the
// players' hands are on their keys. It stands over the given window (the status panel), clear of
// both faces, so that the times it is about stay readable under it; and for its first moments
// its button ignores the players' keys, so that a move pressed late does not close it before
// anyone has read it. After that it is a plain message box: ENTER, Escape or a click closes it.
// The toolkit's own dialog rather than GTK's: GTK drops the caption "Message" (it is the
// toolkit's default), and a close request from outside must be able to end it.
class dmBoardMessage : public wxGenericMessageDialog
{
public:
    // How long the players' keys are ignored once the message is on the screen.
    static constexpr std::chrono::milliseconds guard{1000};

    dmBoardMessage(wxWindow* parent, wxWindow& over, const wxString& text, const wxString& caption,
                   std::chrono::milliseconds guardFor = guard);

    bool Show(bool show = true) override;

private:
    // Where it stands: centred over the window it was given, and on the screen.
    wxPoint PlaceOver() const;
    void OnKey(wxKeyEvent& event);

    wxWindow& over;
    std::chrono::milliseconds guardFor;
    std::chrono::steady_clock::time_point shownAt;
    // A key held down since the first moments repeats; only a press made afresh afterwards counts.
    dmHeldKeys held;
};
