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

dmBroadcastDialog::dmBroadcastDialog(wxWindow* parent, const dmBroadcastFields& fields, dmLoginFor purpose)
    : wxDialog(parent, wxID_ANY,
               // TRANSLATORS: the titles of the dialogs that set where the board's clock is broadcast,
               // and which broker and event the arbiter views.
               purpose == dmLoginFor::Broadcast ? _("Broadcast") : _("Arbiter View")),
      purpose(purpose)
{
    const bool broadcast = purpose == dmLoginFor::Broadcast;
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (broadcast)
    {
        // TRANSLATORS: a check box: the clock publishes its board's state to an MQTT broker.
        on = new wxCheckBox(this, wxID_ANY, _("&Broadcast this board"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "Enabled");
        on->SetValue(fields.on && !fields.url.empty());
        on->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableFields(); });
        column->Add(on, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 10));
    }

    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    // Each field is named as the configuration file's key is, for whoever looks for it.
    const auto row = [&](const wxString& label, const std::string& value, const char* key, long style = 0) {
        auto* text = new wxStaticText(this, wxID_ANY, label);
        auto* field = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(value), wxDefaultPosition, wxSize(260, -1),
                                     style, wxDefaultValidator, key);
        grid->Add(text, wxSizerFlags().CenterVertical());
        grid->Add(field, wxSizerFlags().Expand());
        dmSetAccessibleName(field, wxStripMenuCodes(label), text);
        return field;
    };
    // TRANSLATORS: a field of the Broadcast dialog; mqtt:// and mqtts:// are not translated.
    url = row(_("Broker's &address (mqtt://host:port):"), fields.url, "Url");
    // TRANSLATORS: a field of the Broadcast dialog: the tournament's name in the messages' topics.
    event = row(_("&Event:"), fields.event, "Event");
    if (broadcast)
        // TRANSLATORS: a field of the Broadcast dialog: this board's number in the hall.
        board = row(_("Boa&rd:"), fields.board, "Board");
    // TRANSLATORS: a field of the Broadcast dialog: the user name the broker knows the clock by.
    user = row(_("&User name (optional):"), fields.user, "User");
    // TRANSLATORS: a field of the Broadcast dialog: the broker's password for the user name; it is
    // kept in the desktop's keyring.
    password = row(_("Pass&word (optional):"), std::string(), "Password", wxTE_PASSWORD);
    // TRANSLATORS: a field of the Broadcast dialog: a file that holds the broker's password.
    passwordFile = row(_("&Password file (optional):"), fields.passwordFile, "PasswordFile");
    // TRANSLATORS: a field of the Broadcast dialog: the certificate authority to verify an mqtts:// broker by.
    caFile = row(_("CA &file (optional):"), fields.caFile, "CaFile");
    column->Add(grid, wxSizerFlags().Expand().Border(wxALL, 10));

    auto* note = new wxStaticText(this, wxID_ANY,
                                  // TRANSLATORS: a note under the fields of the Broadcast dialog.
                                  _("A password typed here is kept in the desktop's secret store, never in the "
                                    "configuration file. Without a secret store, name a password file instead: it "
                                    "is read at each start and must be yours alone (chmod 600)."));
    note->Wrap(textWidth);
    column->Add(note, wxSizerFlags().Border(wxLEFT | wxRIGHT, 10));
    problem = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(textWidth, -1));
    problem->SetForegroundColour(*wxRED);
    column->Add(problem, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 10));
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, 10));
    okButton = dynamic_cast<wxButton*>(FindWindow(wxID_OK));
    SetSizerAndFit(column);
    EnableFields();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& pressed) {
        if (pressed.GetId() != wxID_OK)
        {
            // What is still asked of the secret store is not wanted any more.
            secrets.CancelAll();
            pressed.Skip();
            return;
        }
        OnOk();
    });
    LookForKeptPassword();
    CentreOnParent();
}

void dmBroadcastDialog::EnableFields()
{
    const bool enabled = !on || on->GetValue();
    for (wxTextCtrl* field : {url, event, board, user, password, passwordFile, caFile})
        if (field)
            field->Enable(enabled);
}

dmBroadcastFields dmBroadcastDialog::GetFields() const
{
    const auto text = [](const wxTextCtrl* field) {
        return field ? field->GetValue().Strip(wxString::both).utf8_string() : std::string();
    };
    return {.on = !on || on->GetValue(),
            .url = text(url),
            .event = text(event),
            .board = text(board),
            .user = text(user),
            .passwordFile = text(passwordFile),
            .caFile = text(caFile)};
}

void dmBroadcastDialog::ShowProblem(const wxString& why)
{
    problem->SetLabel(why);
    problem->Wrap(textWidth);
    Layout();
    Fit();
}

bool dmBroadcastDialog::Accept()
{
    const dmBroadcastFields fields = GetFields();
    // Taken as typed: a password may begin or end with a space.
    const std::string typed = password->GetValue().utf8_string();
    wxString why;
    options.reset();
    if (fields.on)
    {
        if (fields.url.empty())
            // TRANSLATORS: mqtt:// and mqtts:// are not translated.
            why = _("Give the broker's address: mqtt://host:port or mqtts://host:port.");
        else if (!typed.empty() && fields.user.empty())
            why = _("A password needs the user name it belongs to.");
        else if (!typed.empty() && !fields.passwordFile.empty())
            why = _("Give a password or a password file, not both.");
        else
        {
            const dmHallOptionsRead read = dmCheckLoginFields(fields, purpose);
            why = read.problem;
            options = read.options.Of(purpose);
            if (options && !typed.empty())
            {
                options->password = typed;
                options->findPassword = false;
            }
        }
    }
    ShowProblem(why);
    if (!why.empty())
        options.reset();
    return why.empty();
}

void dmBroadcastDialog::OnOk()
{
    if (!Accept())
        return;
    const std::string typed = password->GetValue().utf8_string();
    if (!options || typed.empty())
    {
        EndModal(wxID_OK);
        return;
    }
    // The dialog closes once the password is kept; the clock runs on meanwhile.
    okButton->Disable();
    problem->SetForegroundColour(GetForegroundColour());
    ShowProblem(_("Keeping the password in the desktop's secret store..."));
    secrets.Keep(*options, typed, [this](const wxString& why) {
        okButton->Enable();
        problem->SetForegroundColour(*wxRED);
        if (why.empty())
        {
            ShowProblem(wxString());
            EndModal(wxID_OK);
            return;
        }
        // TRANSLATORS: %s is why the password could not be kept.
        ShowProblem(wxString::Format(_("The password was not kept. %s Name a password file instead, or leave the "
                                       "password empty."),
                                     why));
    });
}

void dmBroadcastDialog::LookForKeptPassword()
{
    const dmBroadcastFields fields = GetFields();
    if (!fields.on || fields.url.empty() || fields.user.empty() || !fields.passwordFile.empty())
        return;
    const dmHallOptionsRead read = dmCheckLoginFields(fields, purpose);
    const std::optional<dmBroadcastOptions>& login = read.options.Of(purpose);
    if (!login)
        return;
    secrets.Find(*login, [this](std::optional<std::string> kept, const wxString&) {
        if (kept)
            // TRANSLATORS: shown in the empty password field when the keyring has one.
            password->SetHint(_("kept in the secret store"));
    });
}

wxString dmBroadcastDialog::GetProblem() const
{
    return problem->GetLabel();
}
