#pragma once

#include <functional>
#include <optional>

#include <wx/dialog.h>
#include <wx/string.h>

#include <vector>

#include "display/fittext.h"
#include "settings/settings.h"

class wxButton;
class wxCommandEvent;
class wxInitDialogEvent;
class wxPanel;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;
struct dmSetting;
class dmTime;

// The texts of a time's hours, minutes and seconds fields, which the fields' validators read and write.
struct dmHmsTexts
{
    wxString hours, minutes, seconds;

    void Fill(const dmTime& time);
    // The time the texts give: `shown` itself, to the millisecond, while they are still the ones
    // it filled in; else their parts brought into range, with `tenths` (the fields show none).
    dmTime Read(const dmTime& shown, int tenths) const;

    bool operator==(const dmHmsTexts& other) const = default;
};

// The settings dialog: edits the settings it is given in place while it is open (the presets,
// the preset in play and the game state), hands them to its owner to keep on OK and puts back
// the copy taken at the opening on Cancel. When the owner cannot save them, a message says why
// and the dialog stays open with its values. Built once, hidden, and shown modally any number of times. Browsing the tournament's controls shows their records; it does not move the game.
class dmSettingsDialog : public wxDialog
{
public:
    dmSettingsDialog(wxWindow* parent, dmSettings* settings);
    ~dmSettingsDialog() override;

    // The settings the next opening edits (not owned). It shows the game's own period first.
    void SetSettings(dmSettings* edited) { settings = edited; }

    // Lays the controls out by their constraints, then fits every text to its control.
    bool Layout() override;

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
    // Tells on the outcome line what OK would make of the game with the values the controls hold
    // now; called after every change of a control.
    void UpdateOutcome();
    // What OK would do with the values the controls hold now; the settings are left as they are.
    dmEditOutcome PendingOutcome();
    // The outcome line's text, and whether it warns (a game ends).
    static wxString OutcomeText(const dmEditOutcome& outcome);
    void OnText(wxCommandEvent& event);
    // Gives each control whose text is too long for it a smaller font (translations are longer
    // than the English the layout was made for), and the panel's font back where it fits.
    void FitTexts();
    // Makes the fields wide enough for their widest value, borders included: the share of the
    // panel's width the table gives them, or more where the font needs it (a large font, a scale of
    // 2, another desktop's borders).
    void WidenFields();
    // The fields' names for a screen reader: their row, their side and their unit.
    void NameFields();
    // Makes each radio box as tall as its title and its rows of items need at its font, or the
    // share of the panel's height the table gives it where that is more; a share alone cuts off a
    // second row when a window manager's decorations leave the panel less height. Says whether a
    // height changed.
    bool HeightenRadioBoxes();
    // Shows another record: the single-period preset of a mode, or a tournament control.
    void ShowRecord(const dmPresetChoice& choice, int period);
    void ShowUserPreset();
    void ShowFirstControl();
    dmSetting& Shown() const;

    dmSettings* settings; // not owned
    dmSettings snapshot;  // the settings as they were at the opening
    // What OK does with the edits: the owner decides what they make of the game (it may change
    // them: another game starts afresh) and saves them. It returns nothing once they are handed
    // to be written, else why not (may be empty): the dialog then stays open and says so, and a
    // Cancel has the settings of the opening kept again. Without it, OK only closes.
    std::function<std::optional<wxString>(dmSettings& edits)> keep;
    bool saveFailed = false; // OK could not save during this opening
    // When set, receives the message about a failed save instead of a message box (tests).
    std::function<void(const wxString&)> messageSink;
    int shownPeriod = 1;  // the tournament control shown

    dmHmsTexts whiteStartTexts, blackStartTexts;
    dmHmsTexts whiteCurrentTexts, blackCurrentTexts;
    wxString whiteMoveNumText, blackMoveNumText;
    wxString incrementSecondsText;
    wxString movesRequiredText;
    wxString overtimeCountText;

    int programTypeChoice = 0; // 0 tournament, 1 non-tournament
    int controlTypeChoice = 0; // the mode's row in dmModes(), which is its item in the box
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
    // An overtime's periods or moves of a block, in the moves' place when the control is the last.
    wxStaticText* countLabel = nullptr;
    wxTextCtrl* countCtrl = nullptr;
    wxStaticText* outcomeLabel = nullptr; // what OK will make of the game, kept up to date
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
    // The radio boxes, with what each adds to its items' texts at the panel's font.
    std::vector<dmRadioBoxFit> radioBoxFits;

private:
    // The ids given to controls in the layout table; the event table routes by them.
    enum ControlId
    {
        idProgramType = 200,
        idPrev = 201,
        idNext = 202,
        idAddControl = 203,
        idDelControl = 204,
        idReset = 207,
        idDefaults = 208,
        idControlType = 209,
        idMoves = 226,
        idWhitesSide = 227,
    };

    // The share of the panel's width an hours field has at least (every other field follows it).
    static constexpr int fieldPercent = 5;

    // The share of the panel's height a radio box has at least.
    static constexpr int radioBoxPercent = 10;

    // Builds the panel and its controls from the table in settingsdialoglayout.cpp.
    void CreateControls();
    // Lays the panel's controls out, fitted to the texts they show.
    void LayOutPanel();
    // Ends the modal showing; when the dialog is not modal (driven directly) it only hides.
    void Finish(int returnCode);

    wxDECLARE_EVENT_TABLE();
};
