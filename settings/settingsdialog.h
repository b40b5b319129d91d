#pragma once

#include <memory>

#include <wx/dialog.h>
#include <wx/string.h>

class wxButton;
class wxCommandEvent;
class wxInitDialogEvent;
class wxPanel;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;
class dmSetting;
class dmSettingsStore;

// The settings dialog: edits the presets store in place while it is open, writes it to the
// configuration on OK and puts back the copy taken at the opening on Cancel. Built once, hidden,
// and shown modally any number of times.
class dmSettingsDialog : public wxDialog
{
public:
    dmSettingsDialog(wxWindow* parent, dmSettingsStore* store);
    ~dmSettingsDialog() override;

    // While hidden, the dialog and its controls have nothing to do at idle time; walking them
    // twenty times a second (the game's timer) would cost a running clock for nothing.
    bool SendIdleEvents(wxIdleEvent& event) override;

    // The handlers are public so that tests can drive the dialog the way the event table does.
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPrev(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnAddControl(wxCommandEvent& event);
    void OnDelControl(wxCommandEvent& event);
    void OnProgramType(wxCommandEvent& event);
    void OnControlType(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);

    void FillFields();
    void ReadFields();
    void SyncChoices();
    void StoreWhitesSide();
    void UpdateNavigation();
    void UpdateControlNumber();
    void UpdateIncrementRow();
    void UpdateMovesRow();
    void ShowSetting(dmSetting* setting);
    void ShowUserPreset();
    void ShowFirstControl();

    dmSettingsStore* store;                     // not owned
    std::unique_ptr<dmSettingsStore> snapshot;  // the store as it was at the opening

    wxString whiteStartHoursText, whiteStartMinutesText, whiteStartSecondsText;
    wxString blackStartHoursText, blackStartMinutesText, blackStartSecondsText;
    wxString whiteCurrentHoursText, whiteCurrentMinutesText, whiteCurrentSecondsText;
    wxString blackCurrentHoursText, blackCurrentMinutesText, blackCurrentSecondsText;
    wxString whiteMoveNumText, blackMoveNumText;
    wxString incrementSecondsText;
    wxString movesRequiredText;

    int programTypeChoice = 0; // 0 tournament, 1 non-tournament
    int controlTypeChoice = 0; // control type code 0-5
    int whitesSideChoice = 0;  // 0 left, 1 right

    // The windows belong to the toolkit (children of panel).
    wxPanel* panel = nullptr;
    wxRadioBox* programTypeBox = nullptr;
    wxRadioBox* controlTypeBox = nullptr;
    wxRadioBox* whitesSideBox = nullptr;
    wxStaticText* controlNumberLabel = nullptr;
    wxStaticText* whiteLabel = nullptr;
    wxStaticText* blackLabel = nullptr;
    wxStaticText* startTimeLabel = nullptr;
    wxStaticText* whiteStartHoursUnit = nullptr;
    wxStaticText* whiteStartMinutesUnit = nullptr;
    wxStaticText* whiteStartSecondsUnit = nullptr;
    wxStaticText* blackStartMinutesUnit = nullptr;
    wxStaticText* blackStartHoursUnit = nullptr;
    wxStaticText* blackStartSecondsUnit = nullptr;
    wxStaticText* currentTimeLabel = nullptr;
    wxStaticText* whiteCurrentHoursUnit = nullptr;
    wxStaticText* whiteCurrentMinutesUnit = nullptr;
    wxStaticText* whiteCurrentSecondsUnit = nullptr;
    wxStaticText* blackCurrentMinutesUnit = nullptr;
    wxStaticText* blackCurrentHoursUnit = nullptr;
    wxStaticText* blackCurrentSecondsUnit = nullptr;
    wxStaticText* moveNumberLabel = nullptr;
    wxStaticText* bothSidesLabel = nullptr;
    wxStaticText* incrementLabel = nullptr;
    wxStaticText* movesLabel = nullptr;
    wxStaticText* incrementUnit = nullptr;
    wxButton* prevButton = nullptr;
    wxButton* nextButton = nullptr;
    wxButton* addControlButton = nullptr;
    wxButton* delControlButton = nullptr;
    wxButton* resetButton = nullptr;
    wxButton* cancelButton = nullptr;
    wxButton* okButton = nullptr;
    wxButton* defaultsButton = nullptr;
    wxTextCtrl* whiteStartHoursCtrl = nullptr;
    wxTextCtrl* whiteStartMinutesCtrl = nullptr;
    wxTextCtrl* whiteStartSecondsCtrl = nullptr;
    wxTextCtrl* blackStartMinutesCtrl = nullptr;
    wxTextCtrl* blackStartHoursCtrl = nullptr;
    wxTextCtrl* blackStartSecondsCtrl = nullptr;
    wxTextCtrl* whiteCurrentHoursCtrl = nullptr;
    wxTextCtrl* whiteCurrentMinutesCtrl = nullptr;
    wxTextCtrl* whiteCurrentSecondsCtrl = nullptr;
    wxTextCtrl* blackCurrentMinutesCtrl = nullptr;
    wxTextCtrl* blackCurrentHoursCtrl = nullptr;
    wxTextCtrl* blackCurrentSecondsCtrl = nullptr;
    wxTextCtrl* whiteMoveNumCtrl = nullptr;
    wxTextCtrl* blackMoveNumCtrl = nullptr;
    wxTextCtrl* incrementCtrl = nullptr;
    wxTextCtrl* movesCtrl = nullptr;

private:
    void CreateControls();
    // Ends the modal showing; when the dialog is not modal (driven directly) it only hides.
    void Finish(int returnCode);

    wxDECLARE_EVENT_TABLE();
};
