#pragma once

#include <optional>

#include <wx/dialog.h>

#include "app/broadcastoptions.h"

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

// Settings > Broadcast...: where this board is broadcast (the broker's address, the event's name,
// the board's number, and the broker's user name, password file and CA file), or that it is not.
// OK takes only fields the command line would take, and otherwise says why in the dialog.
class dmBroadcastDialog : public wxDialog
{
public:
    dmBroadcastDialog(wxWindow* parent, const dmBroadcastFields& fields);

    // The fields as they stand.
    dmBroadcastFields GetFields() const;
    // What OK accepted: the broadcast to start, or nothing when it is switched off.
    const std::optional<dmBroadcastOptions>& GetOptions() const { return options; }
    // Checks the fields as OK does: true when they are taken; otherwise the reason is shown.
    bool Accept();
    wxString GetProblem() const;

private:
    void EnableFields();

    wxCheckBox* on = nullptr;
    wxTextCtrl* url = nullptr;
    wxTextCtrl* event = nullptr;
    wxTextCtrl* board = nullptr;
    wxTextCtrl* user = nullptr;
    wxTextCtrl* passwordFile = nullptr;
    wxTextCtrl* caFile = nullptr;
    wxStaticText* problem = nullptr;
    std::optional<dmBroadcastOptions> options;
};
