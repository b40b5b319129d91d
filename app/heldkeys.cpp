#include "app/heldkeys.h"

std::optional<dmPosition> dmPlayersKeyPosition(int keyCode)
{
    switch (keyCode)
    {
    case WXK_CONTROL:
        return dmPosition::Left;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return dmPosition::Right;
    default:
        return std::nullopt;
    }
}

dmHeldKeys::dmHeldKeys()
{
    wxEvtHandler::AddFilter(this);
}

dmHeldKeys::~dmHeldKeys()
{
    wxEvtHandler::RemoveFilter(this);
}

bool dmHeldKeys::Press(const wxKeyEvent& event)
{
    return down.insert(event.GetKeyCode()).second;
}

int dmHeldKeys::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_UP)
        down.erase(static_cast<wxKeyEvent&>(event).GetKeyCode());
    // A release made while another program had the keyboard never reaches us; once the program
    // loses the keyboard no key counts as held, or the next real press would be taken for a
    // repeat.
    else if (type == wxEVT_ACTIVATE_APP && !static_cast<wxActivateEvent&>(event).GetActive())
        down.clear();
    return Event_Skip;
}

#ifdef __WXGTK__
#include <gtk/gtk.h>

bool dmSuperDown()
{
    GdkModifierType state{};
    if (!gtk_get_current_event_state(&state))
        return false;
    // The event holds the real modifier (often Mod4); Super is the virtual one mapped onto it.
    gdk_keymap_add_virtual_modifiers(gdk_keymap_get_for_display(gdk_display_get_default()), &state);
    return (state & GDK_SUPER_MASK) != 0;
}
#else
bool dmSuperDown()
{
    return false;
}
#endif
