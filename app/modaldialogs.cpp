#include "app/modaldialogs.h"

#include <algorithm>

#include <wx/dialog.h>

#include "app/toolkitgtk.h"

dmModalDialogs::dmModalDialogs(wxWindow& owner_) : owner(owner_)
{
    Register();
}

dmModalDialogs::~dmModalDialogs() = default;

int dmModalDialogs::Enter(wxDialog* dialog)
{
    open.push_back(dialog);
    return wxID_NONE;
}

void dmModalDialogs::Exit(wxDialog* dialog)
{
    const auto last = std::find(open.rbegin(), open.rend(), dialog);
    if (last != open.rend())
        open.erase(std::next(last).base());
    if (ended == dialog && std::find(open.begin(), open.end(), dialog) == open.end())
        ended = nullptr;
}

wxDialog* dmModalDialogs::Innermost() const
{
    for (auto it = open.rbegin(); it != open.rend(); ++it)
    {
        for (const wxWindow* parent = (*it)->GetParent(); parent; parent = parent->GetParent())
        {
            if (parent == &owner)
                return *it;
        }
    }
    return nullptr;
}

bool dmModalDialogs::EndInnermost()
{
    wxDialog* dialog = Innermost();
    if (!dialog)
        return false;
    // Asked once: its loop may take a while to unwind, and a second Cancel could reach the
    // dialog beneath it.
    if (dialog == ended)
        return true;
    ended = dialog;
    if (!dmEndNativeDialog(*dialog))
    {
        // One of the toolkit's own windows: the Cancel button's event, which runs the dialog's own
        // Cancel (ours put the settings back), and which a dialog without that button takes as
        // its Escape.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(cancel);
    }
    return true;
}
