#include "display/accessible.h"

#include <gtk/gtk.h>

#include <wx/nativewin.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace
{
constexpr const char* standName = "dmAccessibleTimer";

// The stand-ins are of a type of their own, so that the drawing, which asks at every change whether
// a child covers what it puts on the screen, can tell one without a string.
class dmStand : public wxNativeWindow
{
public:
    using wxNativeWindow::wxNativeWindow;
};

AtkObject* AccessibleOf(const wxWindow* window)
{
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

// A label without text has no window of its own and paints nothing: what the window draws under
// it stays as drawn, and keys and clicks go to the window.
wxWindow* NewStand(wxWindow* window, AtkRole role)
{
    GtkWidget* label = gtk_label_new("");
    gtk_widget_show(label);
    auto* stand = new dmStand(window, wxID_ANY, label);
    stand->SetName(standName);
    if (AtkObject* accessible = gtk_widget_get_accessible(label))
        atk_object_set_role(accessible, role);
    return stand;
}

void SetStandName(wxWindow* stand, const wxString& name)
{
    if (AtkObject* accessible = AccessibleOf(stand))
        atk_object_set_name(accessible, name.utf8_str());
}

} // namespace

dmAccessibleTimer::dmAccessibleTimer(wxWindow* window) : stand(NewStand(window, ATK_ROLE_TIMER)) {}

void dmAccessibleTimer::SetRect(const wxRect& rect)
{
    stand->SetSize(rect);
}

void dmAccessibleTimer::SetName(const wxString& newName)
{
    if (newName == name)
        return;
    name = newName;
    SetStandName(stand, name);
}

dmAccessibleRows::dmAccessibleRows(wxWindow* window_) : window(window_)
{
    if (AtkObject* accessible = AccessibleOf(window))
        atk_object_set_role(accessible, ATK_ROLE_LIST);
}

void dmAccessibleRows::SetCount(std::size_t count)
{
    while (rows.size() > count)
    {
        rows.back().stand->Destroy();
        rows.pop_back();
    }
    while (rows.size() < count)
        rows.push_back({NewStand(window, ATK_ROLE_LIST_ITEM), wxRect(), wxString()});
}

void dmAccessibleRows::SetRow(std::size_t slot, const wxRect& rect, const wxString& name)
{
    Row& row = rows.at(slot);
    if (rect != row.rect)
    {
        row.rect = rect;
        row.stand->SetSize(rect);
    }
    if (name != row.name)
    {
        row.name = name;
        SetStandName(row.stand, name);
    }
}

void dmAccessibleRows::ShowCurrent(std::size_t slot) const
{
    AtkObject* list = AccessibleOf(window);
    AtkObject* item = slot < rows.size() ? AccessibleOf(rows[slot].stand) : nullptr;
    // As GTK's own tree view tells of its current cell: the list keeps the focus, and the screen
    // reader moves to the item.
    if (list && item)
        g_signal_emit_by_name(list, "active-descendant-changed", item);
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
    return dynamic_cast<const dmStand*>(window) != nullptr;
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
