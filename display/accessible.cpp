#include "display/accessible.h"

#include <gtk/gtk.h>

#include <wx/nativewin.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace
{
constexpr const char* standName = "dmAccessibleTimer";

AtkObject* AccessibleOf(const wxWindow* window)
{
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

} // namespace

dmAccessibleTimer::dmAccessibleTimer(wxWindow* window)
{
    // A label without text has no window of its own and paints nothing: the face under it stays as
    // drawn, and keys and clicks go to the window.
    GtkWidget* label = gtk_label_new("");
    gtk_widget_show(label);
    stand = new wxNativeWindow(window, wxID_ANY, label);
    stand->SetName(standName);
    if (AtkObject* accessible = gtk_widget_get_accessible(label))
        atk_object_set_role(accessible, ATK_ROLE_TIMER);
}

void dmAccessibleTimer::SetRect(const wxRect& rect)
{
    stand->SetSize(rect);
}

void dmAccessibleTimer::SetName(const wxString& newName)
{
    if (newName == name)
        return;
    name = newName;
    if (AtkObject* accessible = AccessibleOf(stand))
        atk_object_set_name(accessible, name.utf8_str());
}

void dmSetAccessibleStatus(wxWindow* panel, const wxString& name)
{
    AtkObject* accessible = AccessibleOf(panel);
    if (!accessible)
        return;
    if (atk_object_get_role(accessible) != ATK_ROLE_STATUSBAR)
        atk_object_set_role(accessible, ATK_ROLE_STATUSBAR);
    const char* old = atk_object_get_name(accessible);
    if (!old || name != wxString::FromUTF8(old))
        atk_object_set_name(accessible, name.utf8_str());
}

bool dmDrawsNothing(const wxWindow* window)
{
    return window->GetName() == standName;
}

void dmSetAccessibleName(wxWindow* control, const wxString& name, wxWindow* label)
{
    AtkObject* accessible = AccessibleOf(control);
    if (!accessible)
        return;
    wxString shown = wxStripMenuCodes(name);
    shown.Trim().Trim(false);
    if (shown.EndsWith(":"))
        shown.RemoveLast().Trim();
    const char* old = atk_object_get_name(accessible);
    if (!old || shown != wxString::FromUTF8(old))
        atk_object_set_name(accessible, shown.utf8_str());
    if (AtkObject* labelling = label ? AccessibleOf(label) : nullptr)
    {
        atk_object_add_relationship(accessible, ATK_RELATION_LABELLED_BY, labelling);
        atk_object_add_relationship(labelling, ATK_RELATION_LABEL_FOR, accessible);
    }
}
