#include "app/boardmessage.h"

#include <algorithm>

#include <wx/display.h>

dmBoardMessage::dmBoardMessage(wxWindow* parent, wxWindow& over_, const wxString& text, const wxString& caption,
                               std::chrono::milliseconds guardFor_)
    : wxGenericMessageDialog(parent, text, caption, wxOK), over(over_), guardFor(guardFor_)
{
    Bind(wxEVT_CHAR_HOOK, &dmBoardMessage::OnKey, this);
}

bool dmBoardMessage::Show(bool show)
{
    // The dialog's controls, and so its size, are made when it is first shown modally, just
    // before this: placed now, it appears where it belongs.
    if (show)
    {
        Move(PlaceOver());
        shownAt = std::chrono::steady_clock::now();
    }
    return wxGenericMessageDialog::Show(show);
}

wxPoint dmBoardMessage::PlaceOver() const
{
    const wxRect target = over.GetScreenRect();
    const wxSize size = GetSize();
    // Centred on the panel: one taller than the panel reaches as far up over the menus as down
    // into the black band above the faces, which leaves room for a few lines. Kept on the screen,
    // a window at the very top of it pushes the message down a little.
    wxPoint at(target.x + (target.width - size.x) / 2, target.y + (target.height - size.y) / 2);
    const int display = wxDisplay::GetFromWindow(GetParent());
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0U : static_cast<unsigned>(display)).GetClientArea();
    at.x = std::clamp(at.x, screen.x, std::max(screen.x, screen.GetRight() + 1 - size.x));
    at.y = std::max(at.y, screen.y);
    return at;
}

void dmBoardMessage::OnKey(wxKeyEvent& event)
{
    if (!dmPlayersKeyPosition(event.GetKeyCode()))
    {
        event.Skip();
        return;
    }
    // Kept from the button: a player's key in the first moments, and the repeats of one held down
    // since then. Other keys (Escape) go to the dialog as usual.
    const bool fresh = held.Press(event);
    if (fresh && std::chrono::steady_clock::now() - shownAt >= guardFor)
        event.Skip();
}
