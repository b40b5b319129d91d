#include "app/windowkeeper.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>

namespace
{
// Whether a window there could be seen and taken by its title bar: one of the top corners, or
// the middle of the top edge, lies on a screen.
bool OnAScreen(const wxRect& frame)
{
    const int inset = 8;
    const wxPoint points[] = {
        {frame.x + inset, frame.y + inset},
        {frame.x + frame.width / 2, frame.y + inset},
        {frame.x + frame.width - inset, frame.y + inset},
    };
    return std::any_of(std::begin(points), std::end(points),
                       [](const wxPoint& p) { return wxDisplay::GetFromPoint(p) != wxNOT_FOUND; });
}
} // namespace

dmWindowKeeper::dmWindowKeeper(wxTopLevelWindow& w) : window(w)
{
    window.Bind(wxEVT_SIZE, &dmWindowKeeper::OnSize, this);
    window.Bind(wxEVT_MOVE, &dmWindowKeeper::OnMove, this);
}

dmWindowKeeper::~dmWindowKeeper()
{
    window.Unbind(wxEVT_SIZE, &dmWindowKeeper::OnSize, this);
    window.Unbind(wxEVT_MOVE, &dmWindowKeeper::OnMove, this);
}

bool dmWindowKeeper::IsNormal() const
{
    return !window.IsMaximized() && !window.IsFullScreen() && !window.IsIconized();
}

// The size and the place are each taken from their own event only. The toolkit takes a new
// state (no longer maximised, say) before it lays the window out at its new size: a move, or a
// close, in between would otherwise see the maximised size in the normal state.
void dmWindowKeeper::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (IsNormal())
        normalSize = window.GetClientSize();
}

void dmWindowKeeper::OnMove(wxMoveEvent& event)
{
    event.Skip();
    if (IsNormal())
        normalPosition = window.GetPosition();
}

void dmWindowKeeper::RestoreSize(const dmWindowPlace& place)
{
    // Once the menu bar is in place: the minimum counts it out of the window's size.
    window.SetMinClientSize(MinClientSize());
    const wxSize decorations = window.GetSize() - window.GetClientSize();
    wxRect frame = window.GetRect();
    const bool placed = place.hasPosition && OnAScreen(wxRect(place.x, place.y, frame.width, frame.height));
    if (placed)
        frame.SetPosition(wxPoint(place.x, place.y));
    if (place.HasSize())
    {
        const wxSize smallest = MinClientSize();
        // No larger than the screen it opens on can show whole.
        const int screen = wxDisplay::GetFromPoint(frame.GetTopLeft() + wxPoint(8, 8));
        const wxRect area = wxDisplay(screen == wxNOT_FOUND ? 0 : static_cast<unsigned>(screen)).GetClientArea();
        const wxSize largest(std::max(smallest.x, area.width - decorations.x),
                             std::max(smallest.y, area.height - decorations.y));
        const wxSize client(std::clamp(place.width, smallest.x, largest.x),
                            std::clamp(place.height, smallest.y, largest.y));
        window.SetClientSize(client);
        normalSize = client;
    }
    if (placed)
    {
        window.Move(frame.GetTopLeft());
        normalPosition = frame.GetTopLeft();
    }
}

void dmWindowKeeper::RestoreState(const dmWindowPlace& place)
{
    if (place.maximized)
        window.Maximize(true);
    if (place.fullScreen)
        window.ShowFullScreen(true);
}

dmWindowPlace dmWindowKeeper::Current() const
{
    dmWindowPlace place;
    const wxPoint position = normalPosition.value_or(window.GetPosition());
    const wxSize size = normalSize.value_or(window.GetClientSize());
    place.width = size.x;
    place.height = size.y;
    place.hasPosition = true;
    place.x = position.x;
    place.y = position.y;
    place.maximized = window.IsMaximized();
    place.fullScreen = window.IsFullScreen();
    return place;
}
