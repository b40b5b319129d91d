#include "app/settingsdialog.h"

#include <wx/button.h>
#include <wx/layout.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "display/accessible.h"
#include "engine/saturate.h"
#include "engine/spokentime.h"
#include "settings/bounds.h"

#include <algorithm>

namespace
{
wxString Decimal(int value)
{
    return wxString::Format("%d", value);
}

// atoi's reading of a field, without its undefined behaviour on long digit strings.
int Number(const wxString& text)
{
    return dmParseInt(text.utf8_string());
}

// A field read back. Left as it was filled in, it keeps the value it showed, so that OK changes
// only what the player changed; otherwise its number, brought into the field's range (the
// validator keeps typing in it, but an emptied field or one whose digits were deleted can be
// below it).
int ReadNumber(const wxString& text, int shown, const dmRange& range)
{
    return text == Decimal(shown) ? shown : range.Clamp(Number(text));
}

// The Control Type box lists the modes in the table's order, whatever numbers the file gives them.
dmMode ModeAtRow(int item)
{
    return dmModes()[static_cast<size_t>(item)].mode;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(dmSettingsDialog, wxDialog)
    EVT_BUTTON(wxID_OK, dmSettingsDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, dmSettingsDialog::OnCancel)
    EVT_BUTTON(idReset, dmSettingsDialog::OnReset)
    EVT_BUTTON(idPrev, dmSettingsDialog::OnPrev)
    EVT_BUTTON(idNext, dmSettingsDialog::OnNext)
    EVT_BUTTON(idDefaults, dmSettingsDialog::OnDefaults)
    EVT_BUTTON(idDelControl, dmSettingsDialog::OnDelControl)
    EVT_BUTTON(idAddControl, dmSettingsDialog::OnAddControl)
    EVT_INIT_DIALOG(dmSettingsDialog::OnInitDialog)
    EVT_RADIOBOX(idControlType, dmSettingsDialog::OnControlType)
    EVT_RADIOBOX(idProgramType, dmSettingsDialog::OnProgramType)
    EVT_TEXT(wxID_ANY, dmSettingsDialog::OnText)
wxEND_EVENT_TABLE()
// clang-format on

dmSettingsDialog::dmSettingsDialog(wxWindow* parent, dmSettings* edited) : settings(edited)
{
    // TRANSLATORS: the title of the settings dialog.
    Create(parent, wxID_ANY, _("Settings"), wxPoint(0, 0), wxSize(620, 600), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
           "dialog");
    // Smaller, the fields (as wide as their values need) would run into each other.
    SetMinSize(GetSize());
    shownPeriod = settings->game.period;
    FillFields();
    SyncChoices();
    CreateControls();
}

dmSettingsDialog::~dmSettingsDialog() = default;

bool dmSettingsDialog::Layout()
{
    wxDialog::Layout();
    // The panel's controls follow its size; they are laid out here, not later, so that their texts
    // are fitted to the rectangles they have.
    if (panel)
        LayOutPanel();
    return true;
}

void dmSettingsDialog::LayOutPanel()
{
    WidenFields();
    panel->Layout();
    FitTexts();
    // A radio box's font fitted to its width (smaller, or the panel's again) needs another height.
    // Heights change no width, so the second pass fits the same fonts.
    if (HeightenRadioBoxes())
    {
        panel->Layout();
        FitTexts();
    }
}

bool dmSettingsDialog::HeightenRadioBoxes()
{
    bool changed = false;
    const int share = panel->GetSize().y * radioBoxPercent / 100;
    for (wxRadioBox* box : {programTypeBox, controlTypeBox, whitesSideBox})
    {
        wxIndividualLayoutConstraint& height = box->GetConstraints()->height;
        const int wanted = std::max(share, box->GetBestSize().y);
        if (height.GetRelationship() == wxAbsolute && height.GetValue() == wanted)
            continue;
        height.Absolute(wanted);
        changed = true;
    }
    return changed;
}

void dmSettingsDialog::WidenFields()
{
    // Three digits: hours, minutes and seconds have two, a move number or an increment in seconds
    // rarely more than three; the moves required (up to 32768) get a field twice as wide.
    const wxString widest = "000";
    for (wxTextCtrl* field : {whiteStartHoursCtrl, whiteCurrentHoursCtrl})
    {
        // Every other field takes its width from these two, directly or through another.
        const int share = panel->GetSize().x * fieldPercent / 100;
        const int needed = field->GetSizeFromTextSize(field->GetTextExtent(widest)).x;
        field->GetConstraints()->width.Absolute(std::max(share, needed));
    }
}

void dmSettingsDialog::FitTexts()
{
    const wxFont font = panel->GetFont();
    for (wxWindow* child : panel->GetChildren())
    {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            dmFitLabel(*label, font, dmTextFlow::wrapped);
        else if (auto* button = dynamic_cast<wxButton*>(child))
            dmFitButton(*button, font);
    }
    for (dmRadioBoxFit& fit : radioBoxFits)
        fit.Fit(font);
}

bool dmSettingsDialog::SendIdleEvents(wxIdleEvent& event)
{
    return IsShown() && wxDialog::SendIdleEvents(event);
}

void dmHmsTexts::Fill(const dmTime& time)
{
    hours = Decimal(time.GetHours());
    minutes = Decimal(time.GetMinutes());
    seconds = Decimal(time.GetSeconds());
}

dmTime dmHmsTexts::Read(const dmTime& shown, int tenths) const
{
    dmHmsTexts untouched;
    untouched.Fill(shown);
    if (*this == untouched)
        return shown;
    // Each part has two digits; 99 hours 99 minutes would still pass what the faces show.
    const dmTime time(dmBounds::hours.Clamp(Number(hours)), dmBounds::minutes.Clamp(Number(minutes)),
                      dmBounds::seconds.Clamp(Number(seconds)), tenths);
    return time.GetMilliseconds() > dmBounds::clockMs.max ? dmTime(dmBounds::clockMs.max) : time;
}

dmSetting& dmSettingsDialog::Shown() const
{
    return settings->presets.Record(settings->choice, shownPeriod);
}

void dmSettingsDialog::FillFields()
{
    const dmSetting& setting = Shown();
    const dmSavedGame& game = settings->game;
    whiteStartTexts.Fill(setting.startTime[dmSide::White]);
    blackStartTexts.Fill(setting.startTime[dmSide::Black]);
    whiteCurrentTexts.Fill(game.time[dmSide::White]);
    blackCurrentTexts.Fill(game.time[dmSide::Black]);
    whiteMoveNumText = Decimal(game.moveNumber[dmSide::White]);
    blackMoveNumText = Decimal(game.moveNumber[dmSide::Black]);
    incrementSecondsText = Decimal(setting.duration / 1000);
    movesRequiredText = Decimal(setting.movesRequired);
    overtimeCountText = Decimal(setting.overtimeCount);
}

void dmSettingsDialog::ReadFields()
{
    dmSetting& setting = Shown();
    dmSavedGame& game = settings->game;
    // A start time set by hand has whole seconds. A remaining time set by hand keeps its tenths
    // (a negative one none: that was a flag); it is the time from now on, and a move in progress
    // starts again from it.
    for (const auto& [side, texts] : {std::pair{dmSide::White, &whiteStartTexts}, {dmSide::Black, &blackStartTexts}})
        setting.startTime[side] = texts->Read(setting.startTime[side], 0);
    const dmPerSide<dmTime> shown = game.time;
    for (const auto& [side, texts] : {std::pair{dmSide::White, &whiteCurrentTexts}, {dmSide::Black, &blackCurrentTexts}})
        game.time[side] = texts->Read(shown[side], std::max(shown[side].GetTenths(), 0));
    if (!(game.time == shown))
        game.moveElapsed = 0;
    setting.movesRequired = ReadNumber(movesRequiredText, setting.movesRequired, dmBounds::movesRequired);
    if (dmInfo(setting.mode).overtime != dmOvertimeKind::None)
        setting.overtimeCount = ReadNumber(overtimeCountText, setting.overtimeCount, dmBounds::overtimeCount);
    const int seconds = ReadNumber(incrementSecondsText, setting.duration / 1000, dmBounds::amountSeconds);
    if (seconds != setting.duration / 1000)
        setting.duration = seconds * 1000;
    game.moveNumber[dmSide::White] = ReadNumber(whiteMoveNumText, game.moveNumber[dmSide::White], dmBounds::moveNumber);
    game.moveNumber[dmSide::Black] = ReadNumber(blackMoveNumText, game.moveNumber[dmSide::Black], dmBounds::moveNumber);
}

void dmSettingsDialog::SyncChoices()
{
    programTypeChoice = settings->choice.tournament ? 0 : 1;
    controlTypeChoice = static_cast<int>(dmModeRow(Shown().mode));
    whitesSideChoice = dmIndex(settings->game.whitePosition);
}

void dmSettingsDialog::StoreWhitesSide()
{
    settings->game.whitePosition = dmPositionFromIndex(whitesSideChoice);
}

void dmSettingsDialog::UpdateNavigation()
{
    if (programTypeChoice == 1)
    {
        for (wxButton* b : {prevButton, nextButton, addControlButton, delControlButton})
            b->Disable();
        return;
    }
    const int count = settings->presets.GetPeriodCount();
    delControlButton->Enable(count == 3 && shownPeriod == 3);
    addControlButton->Enable(count < 3);
    prevButton->Enable(shownPeriod > 1);
    nextButton->Enable(shownPeriod < count);
}

void dmSettingsDialog::UpdateControlNumber()
{
    const bool tournament = settings->choice.tournament;
    // TRANSLATORS: %1$d is the number of the time control shown, %2$d how many the tournament has.
    controlNumberLabel->SetLabel(wxString::Format(_("Time control # %1$d of %2$d"), tournament ? shownPeriod : 1,
                                                  settings->presets.CountOf(settings->choice)));
    dmFitLabel(*controlNumberLabel, panel->GetFont(), dmTextFlow::wrapped);
}

void dmSettingsDialog::UpdateIncrementRow()
{
    const dmModeInfo& mode = dmInfo(ModeAtRow(controlTypeChoice));
    const bool hasIncrement = mode.hasAmount;
    incrementLabel->SetLabel(wxGetTranslation(mode.amountLabel));
    dmFitLabel(*incrementLabel, panel->GetFont(), dmTextFlow::wrapped);
    incrementCtrl->ChangeValue(hasIncrement ? incrementSecondsText : wxString("0"));
    incrementCtrl->Enable(hasIncrement);
    incrementUnit->Enable(hasIncrement);
    // Where each move starts with the amount (the gong), that is also the time the game starts
    // with: its one field stands for both, and the start times are not asked for.
    const std::initializer_list<wxWindow*> startRow = {
        startTimeLabel,        whiteStartHoursCtrl,   whiteStartHoursUnit,   whiteStartMinutesCtrl, whiteStartMinutesUnit,
        whiteStartSecondsCtrl, whiteStartSecondsUnit, blackStartHoursCtrl,   blackStartHoursUnit,   blackStartMinutesCtrl,
        blackStartMinutesUnit, blackStartSecondsCtrl, blackStartSecondsUnit};
    for (wxWindow* part : startRow)
        part->Show(!mode.amountIsMoveTime);
    NameFields();
}

void dmSettingsDialog::UpdateMovesRow()
{
    const bool last = !settings->choice.tournament || shownPeriod == settings->presets.GetPeriodCount();
    const dmModeInfo& mode = dmInfo(ModeAtRow(controlTypeChoice));
    // The overtime modes come after the main time: alone, or as the tournament's last control.
    for (const dmModeInfo& each : dmModes())
        if (each.overtime != dmOvertimeKind::None)
            controlTypeBox->Enable(static_cast<unsigned>(dmModeRow(each.mode)), last || each.mode == mode.mode);
    const bool counted = last && mode.overtime != dmOvertimeKind::None;
    // Hidden too, the field holds the record's count: OK reads every field.
    countCtrl->ChangeValue(overtimeCountText);
    if (counted)
    {
        countLabel->SetLabel(wxGetTranslation(mode.countLabel));
        dmFitLabel(*countLabel, panel->GetFont(), dmTextFlow::wrapped);
    }
    countLabel->Show(counted);
    countCtrl->Show(counted);
    movesLabel->Show(!counted);
    movesCtrl->Show(!counted);
    if (last)
    {
        const wxString none = Decimal(dmNoMoveLimitShown);
        // TRANSLATORS: shown instead of the moves to make, when the control is the last one.
        movesLabel->SetLabel(_("(N/A)"));
        movesCtrl->ChangeValue(none);
        movesRequiredText = none;
        movesCtrl->Disable();
    }
    else
    {
        movesLabel->SetLabel(_("Mo&ves required to make control:"));
        movesCtrl->ChangeValue(Decimal(Shown().movesRequired));
        movesRequiredText = movesCtrl->GetValue();
        movesCtrl->Enable();
    }
    dmFitLabel(*movesLabel, panel->GetFont(), dmTextFlow::wrapped);
    NameFields();
}

void dmSettingsDialog::NameFields()
{
    // Read together as "Start time, White, Hr.": the labels the eye takes in with the field.
    const struct
    {
        wxTextCtrl* field;
        wxStaticText* row;
        wxStaticText* side;
        wxStaticText* unit;
    } fields[] = {
        {whiteStartHoursCtrl, startTimeLabel, whiteLabel, whiteStartHoursUnit},
        {whiteStartMinutesCtrl, startTimeLabel, whiteLabel, whiteStartMinutesUnit},
        {whiteStartSecondsCtrl, startTimeLabel, whiteLabel, whiteStartSecondsUnit},
        {blackStartHoursCtrl, startTimeLabel, blackLabel, blackStartHoursUnit},
        {blackStartMinutesCtrl, startTimeLabel, blackLabel, blackStartMinutesUnit},
        {blackStartSecondsCtrl, startTimeLabel, blackLabel, blackStartSecondsUnit},
        {whiteCurrentHoursCtrl, currentTimeLabel, whiteLabel, whiteCurrentHoursUnit},
        {whiteCurrentMinutesCtrl, currentTimeLabel, whiteLabel, whiteCurrentMinutesUnit},
        {whiteCurrentSecondsCtrl, currentTimeLabel, whiteLabel, whiteCurrentSecondsUnit},
        {blackCurrentHoursCtrl, currentTimeLabel, blackLabel, blackCurrentHoursUnit},
        {blackCurrentMinutesCtrl, currentTimeLabel, blackLabel, blackCurrentMinutesUnit},
        {blackCurrentSecondsCtrl, currentTimeLabel, blackLabel, blackCurrentSecondsUnit},
        {whiteMoveNumCtrl, moveNumberLabel, whiteLabel, nullptr},
        {blackMoveNumCtrl, moveNumberLabel, blackLabel, nullptr},
        {incrementCtrl, incrementLabel, nullptr, incrementUnit},
        {countCtrl, countLabel, nullptr, nullptr},
    };
    const auto text = [](const wxStaticText* label) {
        wxString shown = label ? wxStripMenuCodes(label->GetLabel()) : wxString();
        shown.Replace("\n", " ");
        shown.Trim().Trim(false);
        return shown.EndsWith(":") ? shown.RemoveLast() : shown;
    };
    for (const auto& f : fields)
        dmSetAccessibleName(f.field, dmSpokenList(dmSpokenList(text(f.row), text(f.side)), text(f.unit)), f.row);
    // Its label says "(N/A)" while the field is off; the name still says what it would hold.
    dmSetAccessibleName(movesCtrl, _("Mo&ves required to make control:"), movesLabel);
}

wxString dmSettingsDialog::OutcomeText(const dmEditOutcome& outcome)
{
    switch (outcome.edit)
    {
    case dmSettingsEdit::newGame:
    case dmSettingsEdit::restart:
        if (outcome.typedClocksLost)
            // TRANSLATORS: the settings dialog's line on what OK does, when another preset or number
            // of controls was chosen after remaining times or move numbers were typed.
            return _("OK starts a new game from the start times: the remaining times and move numbers typed "
                     "here are not kept.");
        // TRANSLATORS: the settings dialog's line on what OK does, when it ends the game in progress.
        return _("OK starts a new game from the start times.");
    case dmSettingsEdit::correction:
        if (outcome.startTimesLater)
            // TRANSLATORS: the settings dialog's line on what OK does, when remaining times or move
            // numbers were typed and start times changed that the game in progress has already used.
            return _("OK corrects the game in progress; the new start times count from the next game.");
        // TRANSLATORS: the settings dialog's line on what OK does, when remaining times or move
        // numbers were typed.
        return _("OK corrects the game in progress.");
    case dmSettingsEdit::none:
        break;
    }
    if (outcome.startTimesLater)
        // TRANSLATORS: the settings dialog's line on what OK does, when start times changed that the
        // game in progress has already used: its clocks stay as they are.
        return _("OK goes on with the game in progress; the new start times count from the next game.");
    // TRANSLATORS: the settings dialog's line on what OK does, when the clocks stay as they are.
    return _("OK goes on with the game in progress.");
}

dmEditOutcome dmSettingsDialog::PendingOutcome()
{
    // The fields are read as OK reads them, then the settings are put back: they are read again
    // when another record is shown, and at OK.
    const dmSettings kept = *settings;
    panel->TransferDataFromWindow();
    ReadFields();
    StoreWhitesSide();
    const dmEditOutcome outcome = dmOutcomeOf(snapshot, *settings);
    *settings = kept;
    return outcome;
}

void dmSettingsDialog::UpdateOutcome()
{
    const dmEditOutcome outcome = PendingOutcome();
    const bool gameEnds = outcome.edit == dmSettingsEdit::newGame || outcome.edit == dmSettingsEdit::restart;
    // A game that ends is told in the colour of a warning; the rest in the panel's own colour.
    outcomeLabel->SetForegroundColour(gameEnds ? wxColour(0xc0, 0x1c, 0x28) : panel->GetForegroundColour());
    outcomeLabel->SetLabel(OutcomeText(outcome));
    dmFitLabel(*outcomeLabel, panel->GetFont(), dmTextFlow::wrapped);
    outcomeLabel->Refresh();
}

void dmSettingsDialog::OnText(wxCommandEvent& event)
{
    event.Skip();
    if (settings)
        UpdateOutcome();
}

void dmSettingsDialog::ShowRecord(const dmPresetChoice& choice, int period)
{
    panel->TransferDataFromWindow();
    ReadFields();
    StoreWhitesSide();
    settings->choice = choice;
    shownPeriod = choice.tournament ? period : 1;
    FillFields();
    SyncChoices();
    UpdateNavigation();
    UpdateControlNumber();
    UpdateIncrementRow();
    UpdateMovesRow();
    panel->TransferDataToWindow();
}

void dmSettingsDialog::ShowUserPreset()
{
    ShowRecord({false, ModeAtRow(controlTypeChoice)}, 1);
}

void dmSettingsDialog::ShowFirstControl()
{
    ShowRecord({true, dmMode::Standard}, 1);
}

void dmSettingsDialog::Finish(int returnCode)
{
    if (IsModal())
    {
        EndModal(returnCode);
        return;
    }
    SetReturnCode(returnCode);
    Hide();
}

void dmSettingsDialog::OnInitDialog(wxInitDialogEvent&)
{
    snapshot = *settings;
    saveFailed = false;
    shownPeriod = settings->choice.tournament ? settings->game.period : 1;
    FillFields();
    SyncChoices();
    UpdateMovesRow();
    UpdateNavigation();
    UpdateControlNumber();
    UpdateIncrementRow();
    panel->TransferDataToWindow();
    UpdateOutcome();
}

void dmSettingsDialog::OnOK(wxCommandEvent&)
{
    panel->TransferDataFromWindow();
    ReadFields();
    StoreWhitesSide();
    const std::optional<wxString> problem = keep ? keep(*settings) : std::nullopt;
    if (problem)
    {
        // Nothing is lost yet: the dialog stays open with what was entered, to try again or cancel.
        saveFailed = true;
        const wxString text = problem->empty() ? _("Not saved") : *problem;
        if (messageSink)
            messageSink(text);
        else
            wxMessageBox(text, _("Settings"), wxOK | wxICON_ERROR, this);
        return;
    }
    Finish(wxID_OK);
}

void dmSettingsDialog::OnCancel(wxCommandEvent&)
{
    *settings = snapshot;
    // The failed OK left the edited settings in the configuration, where the game's next save would
    // write them. They are put back as they were, and saved, since the game plays on with them.
    if (saveFailed && keep)
        keep(*settings);
    Finish(wxID_CANCEL);
}

void dmSettingsDialog::OnPrev(wxCommandEvent&)
{
    ShowRecord(settings->choice, shownPeriod == 3 ? 2 : 1);
    UpdateOutcome();
}

void dmSettingsDialog::OnNext(wxCommandEvent&)
{
    ShowRecord(settings->choice, shownPeriod == 1 ? 2 : 3);
    UpdateOutcome();
}

void dmSettingsDialog::OnAddControl(wxCommandEvent&)
{
    ShowRecord(settings->choice, 3);
    settings->presets.SetPeriodCount(3);
    delControlButton->Enable();
    addControlButton->Disable();
    nextButton->Disable();
    UpdateControlNumber();
    UpdateMovesRow();
    UpdateOutcome();
}

void dmSettingsDialog::OnDelControl(wxCommandEvent&)
{
    ShowRecord(settings->choice, 2);
    settings->presets.SetPeriodCount(2);
    delControlButton->Disable();
    nextButton->Disable();
    addControlButton->Enable();
    UpdateControlNumber();
    UpdateMovesRow();
    UpdateOutcome();
}

void dmSettingsDialog::OnProgramType(wxCommandEvent& event)
{
    programTypeChoice = event.GetInt();
    if (programTypeChoice == 1)
        ShowUserPreset();
    else
        ShowFirstControl();
    UpdateIncrementRow();
    UpdateMovesRow();
    UpdateNavigation();
    UpdateOutcome();
}

void dmSettingsDialog::OnControlType(wxCommandEvent& event)
{
    if (programTypeChoice == 1)
    {
        controlTypeChoice = event.GetInt();
        ShowUserPreset();
    }
    else
    {
        // What was typed before the change counts, as it does when another setting is shown.
        panel->TransferDataFromWindow();
        controlTypeChoice = event.GetInt();
        dmSetting& setting = Shown();
        setting.mode = ModeAtRow(controlTypeChoice);
        ReadFields();
        FillFields();
        if (dmInfo(setting.mode).hasAmount && setting.duration == 0)
        {
            setting.duration = 10000;
            incrementSecondsText = "10";
        }
        // A control made an overtime gets the mode's own count, until one is typed.
        if (const dmModeInfo& info = dmInfo(setting.mode); info.overtime != dmOvertimeKind::None &&
                                                             !dmBounds::overtimeCount.Contains(setting.overtimeCount))
        {
            setting.overtimeCount = info.presetCount;
            overtimeCountText = Decimal(setting.overtimeCount);
        }
    }
    UpdateIncrementRow();
    UpdateMovesRow();
    UpdateOutcome();
}

void dmSettingsDialog::OnDefaults(wxCommandEvent&)
{
    Shown() = dmPresets::BuiltIn().Record(settings->choice, shownPeriod);
    FillFields();
    SyncChoices();
    UpdateNavigation();
    UpdateControlNumber();
    UpdateIncrementRow();
    // Restoring a control can change whether it is the last one, so the moves row follows too.
    UpdateMovesRow();
    panel->TransferDataToWindow();
    UpdateOutcome();
}

void dmSettingsDialog::OnReset(wxCommandEvent&)
{
    panel->TransferDataFromWindow();
    ReadFields();
    if (settings->choice.tournament)
        ShowFirstControl();
    settings->game = dmStartOfGame(Shown(), settings->game.whitePosition);
    FillFields();
    panel->TransferDataToWindow();
    UpdateOutcome();
}
