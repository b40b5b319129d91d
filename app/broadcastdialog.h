#pragma once

#include <optional>
#include <string>

#include <wx/dialog.h>

#include "app/broadcastoptions.h"
#include "app/secretstore.h"

class wxButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

// A login to the tournament hall's broker, in one of two dialogs.
// Settings > Broadcast...: where this board is broadcast (the broker's address, the event's name,
// the board's number, and the broker's user name, password or password file and CA file), or that
// it is not. File > Arbiter View: the broker and event to view, with the arbiter's own login.
// OK takes only fields the command line would take, and otherwise says why in the dialog. A
// password typed in is kept in the desktop's secret store before the dialog closes; one that cannot
// be kept there is told, and the dialog stays.
class dmBroadcastDialog : public wxDialog
{
public:
    dmBroadcastDialog(wxWindow* parent, const dmBroadcastFields& fields, dmLoginFor purpose = dmLoginFor::Broadcast);

    // The fields as they stand (never the password).
    dmBroadcastFields GetFields() const;
    // What OK accepted: the broadcast or the view to start, or nothing when it is switched off.
    const std::optional<dmBroadcastOptions>& GetOptions() const { return options; }
    // Checks the fields as OK does: true when they are taken; otherwise the reason is shown. A
    // password typed in is not kept by this: OK keeps it.
    bool Accept();
    wxString GetProblem() const;

private:
    void EnableFields();
    void ShowProblem(const wxString& why);
    // Whether the secret store has the password of the login in the fields: said in its field.
    void LookForKeptPassword();
    void OnOk();

    dmLoginFor purpose;
    wxCheckBox* on = nullptr;
    wxTextCtrl* url = nullptr;
    wxTextCtrl* event = nullptr;
    wxTextCtrl* board = nullptr;
    wxTextCtrl* user = nullptr;
    wxTextCtrl* password = nullptr;
    wxTextCtrl* passwordFile = nullptr;
    wxTextCtrl* caFile = nullptr;
    wxStaticText* problem = nullptr;
    wxButton* okButton = nullptr;
    std::optional<dmBroadcastOptions> options;
    dmSecretStore secrets; // what it still asks goes with the dialog
};
