#include "app/broadcastdialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "display/accessible.h"

namespace
{
constexpr int textWidth = 420;
}

dmBroadcastDialog::dmBroadcastDialog(wxWindow* parent, const dmBroadcastFields& fields)
    // TRANSLATORS: the title of the dialog that sets where the board's clock is broadcast.
    : wxDialog(parent, wxID_ANY, _("Broadcast"))
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // TRANSLATORS: a check box: the clock publishes its board's state to an MQTT broker.
    on = new wxCheckBox(this, wxID_ANY, _("&Broadcast this board"), wxDefaultPosition, wxDefaultSize, 0,
                        wxDefaultValidator, "Enabled");
    on->SetValue(fields.on && !fields.url.empty());
    on->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableFields(); });
    column->Add(on, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 10));

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    // Each field is named as the configuration file's key is, for whoever looks for it.
    const auto row = [&](const wxString& label, const std::string& value, const char* key) {
        auto* text = new wxStaticText(this, wxID_ANY, label);
        auto* field = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(value), wxDefaultPosition, wxSize(260, -1), 0,
                                     wxDefaultValidator, key);
        grid->Add(text, wxSizerFlags().CenterVertical());
        grid->Add(field, wxSizerFlags().Expand());
        dmSetAccessibleName(field, wxStripMenuCodes(label), text);
        return field;
    };
    // TRANSLATORS: a field of the Broadcast dialog; mqtt:// and mqtts:// are not translated.
    url = row(_("Broker's &address (mqtt://host:port):"), fields.url, "Url");
    // TRANSLATORS: a field of the Broadcast dialog: the tournament's name in the messages' topics.
    event = row(_("&Event:"), fields.event, "Event");
    // TRANSLATORS: a field of the Broadcast dialog: this board's number in the hall.
    board = row(_("Boa&rd:"), fields.board, "Board");
    // TRANSLATORS: a field of the Broadcast dialog: the user name the broker knows the clock by.
    user = row(_("&User name (optional):"), fields.user, "User");
    // TRANSLATORS: a field of the Broadcast dialog: a file that holds the broker's password.
    passwordFile = row(_("&Password file (optional):"), fields.passwordFile, "PasswordFile");
    // TRANSLATORS: a field of the Broadcast dialog: the certificate authority to verify an mqtts:// broker by.
    caFile = row(_("CA &file (optional):"), fields.caFile, "CaFile");
    column->Add(grid, wxSizerFlags().Expand().Border(wxALL, 10));

    auto* note = new wxStaticText(this, wxID_ANY,
                                  // TRANSLATORS: a note under the fields of the Broadcast dialog.
                                  _("A password is read from its file at each start and never written to the "
                                    "configuration file. The file must be yours alone (chmod 600)."));
    note->Wrap(textWidth);
    column->Add(note, wxSizerFlags().Border(wxLEFT | wxRIGHT, 10));
    problem = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(textWidth, -1));
    problem->SetForegroundColour(*wxRED);
    column->Add(problem, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 10));
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, 10));
    SetSizerAndFit(column);
    EnableFields();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& pressed) {
        if (pressed.GetId() != wxID_OK)
        {
            pressed.Skip();
            return;
        }
        if (Accept())
            EndModal(wxID_OK);
    });
    CentreOnParent();
}

void dmBroadcastDialog::EnableFields()
{
    for (wxTextCtrl* field : {url, event, board, user, passwordFile, caFile})
        field->Enable(on->GetValue());
}

dmBroadcastFields dmBroadcastDialog::GetFields() const
{
    const auto text = [](const wxTextCtrl* field) { return field->GetValue().Strip(wxString::both).utf8_string(); };
    return {.on = on->GetValue(),
            .url = text(url),
            .event = text(event),
            .board = text(board),
            .user = text(user),
            .passwordFile = text(passwordFile),
            .caFile = text(caFile)};
}

bool dmBroadcastDialog::Accept()
{
    const dmBroadcastFields fields = GetFields();
    wxString why;
    options.reset();
    if (fields.on)
    {
        if (fields.url.empty())
            // TRANSLATORS: mqtt:// and mqtts:// are not translated.
            why = _("Give the broker's address: mqtt://host:port or mqtts://host:port.");
        else
        {
            const dmHallOptionsRead read = dmCheckBroadcastFields(fields);
            why = read.problem;
            options = read.options.broadcast;
        }
    }
    problem->SetLabel(why);
    problem->Wrap(textWidth);
    Layout();
    Fit();
    if (!why.empty())
        options.reset();
    return why.empty();
}

wxString dmBroadcastDialog::GetProblem() const
{
    return problem->GetLabel();
}
