// The settings dialog in a real window: its handlers driven through its event table, the settings
// it edits and the configuration file checked afterwards.
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "app/rangevalidator.h"
#include "app/settingsdialog.h"
#include "settings/bounds.h"
#include "settings/configfile.h"
#include "settings/settingsstore.h"
#include "tests/app/fixture.h"
#include "tests/common/guitest.h"
#include "tests/settings/filesizelimit.h"

namespace
{
constexpr dmPresetChoice tournament{true, dmMode::Standard};

constexpr dmPresetChoice Single(dmMode mode)
{
    return {false, mode};
}

// The nine records of the presets: the six single-period presets, then the tournament's three.
const dmSetting& RecordAt(const dmPresets& presets, int index)
{
    return index < 6 ? presets.Single(dmModes()[static_cast<size_t>(index)].mode) : presets.Period(index - 5);
}

// Everything Cancel has to put back: the game state, the choice of preset, the nine records and
// the number of tournament controls.
void ExpectSameContents(const dmSettings& expected, const dmSettings& actual)
{
    EXPECT_EQ(expected.choice.tournament, actual.choice.tournament);
    EXPECT_EQ(expected.choice.mode, actual.choice.mode);
    const dmSavedGame& a = expected.game;
    const dmSavedGame& b = actual.game;
    EXPECT_EQ(a.time[dmSide::White].GetMilliseconds(), b.time[dmSide::White].GetMilliseconds());
    EXPECT_EQ(a.time[dmSide::Black].GetMilliseconds(), b.time[dmSide::Black].GetMilliseconds());
    EXPECT_EQ(a.moveNumber[dmSide::White], b.moveNumber[dmSide::White]);
    EXPECT_EQ(a.moveNumber[dmSide::Black], b.moveNumber[dmSide::Black]);
    EXPECT_EQ(a.toMove, b.toMove);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.whitePosition, b.whitePosition);
    EXPECT_EQ(a.period, b.period);
    EXPECT_EQ(expected.presets.GetPeriodCount(), actual.presets.GetPeriodCount());
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE("record " + std::to_string(i));
        const dmSetting& x = RecordAt(expected.presets, i);
        const dmSetting& y = RecordAt(actual.presets, i);
        EXPECT_EQ(x.mode, y.mode);
        EXPECT_EQ(x.duration, y.duration);
        EXPECT_EQ(x.startTime[dmSide::White].GetMilliseconds(), y.startTime[dmSide::White].GetMilliseconds());
        EXPECT_EQ(x.startTime[dmSide::Black].GetMilliseconds(), y.startTime[dmSide::Black].GetMilliseconds());
        EXPECT_EQ(x.movesRequired, y.movesRequired);
    }
}

std::string FileBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A toolkit assertion (a selection outside a radio box, say) would otherwise pop up a message box.
void FailOnAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion at " << file << ":" << line << ": " << cond << " " << msg;
}

// A click as the toolkit delivers it: from the button, up through the panel to the dialog.
void Click(wxButton* button)
{
    ASSERT_TRUE(button->IsEnabled()) << button->GetLabel() << " cannot be clicked";
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// A choice made in a radio box: the box shows it, then tells the dialog.
void Choose(wxRadioBox* box, int item)
{
    box->SetSelection(item);
    wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
    event.SetInt(item);
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
}

class SettingsDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        previousAssertHandler = wxSetAssertHandler(FailOnAssert);
        folder = wxFileName::CreateTempFileName("dmdialog");
        wxRemoveFile(folder);
        ASSERT_TRUE(wxFileName::Mkdir(folder));
        configPath = folder + "/duomark";
        previousConfig = wxConfigBase::Set(new dmConfigFile(configPath));
        dialog = new dmSettingsDialog(nullptr, &settings);
        // The dialog's owner without a game: the edits are saved as they are (the program's
        // controller also decides what they make of the game).
        dialog->keep = [](dmSettings& edits) -> std::optional<wxString> {
            if (Store().Save(edits))
                return std::nullopt;
            return dmConfigFile::Installed()->GetProblem();
        };
    }

    void TearDown() override
    {
        delete dialog;
        delete wxConfigBase::Set(previousConfig);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        wxSetAssertHandler(previousAssertHandler);
    }

    // The dialog as it opens on a preset, in a tournament on the game's period.
    void Open(const dmPresetChoice& choice, int period = 1)
    {
        settings.choice = choice;
        settings.game.period = period;
        dialog->InitDialog();
    }

    // Opens the dialog modally, runs the actions inside its loop and returns how it ended.
    int RunModal(const std::function<void()>& actions)
    {
        dialog->CallAfter([this, actions] {
            actions();
            if (dialog->IsModal())
            {
                ADD_FAILURE() << "the dialog is still open";
                dialog->EndModal(wxID_NONE);
            }
        });
        return dialog->ShowModal();
    }

    // The settings in the configuration file installed last.
    static dmSettingsStore Store() { return dmSettingsStore(*dmConfigFile::Installed()); }

    void ReadBack()
    {
        dialog->panel->TransferDataFromWindow();
        dialog->ReadFields();
    }

    wxAssertHandler_t previousAssertHandler = nullptr;
    wxString folder;
    wxString configPath;
    wxConfigBase* previousConfig = nullptr;
    dmSettings settings;
    dmSettingsDialog* dialog = nullptr;
};

TEST_F(SettingsDialogTest, IsBuiltHiddenAsAResizableSettingsWindowWithItsControlsInTabOrder)
{
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ("Settings", dialog->GetTitle());
    EXPECT_EQ("dialog", dialog->GetName());
    EXPECT_EQ(wxSize(620, 600), dialog->GetSize());
    const long style = dialog->GetWindowStyleFlag();
    EXPECT_TRUE(style & wxRESIZE_BORDER);
    EXPECT_TRUE(style & wxCLOSE_BOX);
    EXPECT_FALSE(style & (wxMINIMIZE_BOX | wxMAXIMIZE_BOX));

    dmSettingsDialog& d = *dialog;
    const wxWindow* tabOrder[] = {
        d.programTypeBox, d.controlNumberLabel, d.prevButton, d.nextButton, d.addControlButton,
        d.delControlButton, d.controlTypeBox, d.whitesSideBox, d.whiteLabel, d.blackLabel, d.startTimeLabel,
        d.whiteStartHoursCtrl, d.whiteStartHoursUnit, d.whiteStartMinutesCtrl, d.whiteStartMinutesUnit,
        d.whiteStartSecondsCtrl, d.whiteStartSecondsUnit, d.blackStartMinutesUnit, d.blackStartHoursUnit,
        d.blackStartSecondsUnit, d.blackStartHoursCtrl, d.blackStartMinutesCtrl, d.blackStartSecondsCtrl,
        d.currentTimeLabel, d.whiteCurrentHoursCtrl, d.whiteCurrentHoursUnit, d.whiteCurrentMinutesCtrl,
        d.whiteCurrentMinutesUnit, d.whiteCurrentSecondsCtrl, d.whiteCurrentSecondsUnit, d.blackCurrentHoursCtrl,
        d.blackCurrentHoursUnit, d.blackCurrentMinutesCtrl, d.blackCurrentMinutesUnit, d.blackCurrentSecondsCtrl,
        d.blackCurrentSecondsUnit, d.moveNumberLabel, d.whiteMoveNumCtrl, d.blackMoveNumCtrl, d.bothSidesLabel,
        d.incrementLabel, d.incrementCtrl, d.movesLabel, d.movesCtrl, d.countLabel, d.countCtrl, d.incrementUnit,
        d.outcomeLabel, d.resetButton,
        d.cancelButton, d.okButton, d.defaultsButton,
    };
    const wxWindowList& children = d.panel->GetChildren();
    ASSERT_EQ(std::size(tabOrder), children.size());
    size_t i = 0;
    for (const wxWindow* child : children)
        EXPECT_EQ(tabOrder[i++], child) << "control " << i;
}

TEST_F(SettingsDialogTest, OpeningShowsTheCurrentSettingAndTheGameState)
{
    struct Case
    {
        dmPresetChoice choice;
        int period; // the game's
        int programType;
        int controlType;
        const char* controlNumber;
        bool prev, next; // Add and Del. control are disabled on every opening here
        const char* moves;
        bool movesEditable;
        const char* incrementLabel;
        const char* increment;
        bool incrementEditable;
        const char* startHours;
        const char* startMinutes;
    };
    const Case cases[] = {
        {Single(dmMode::Bronstein), 1, 1, 3, "Time control # 1 of 1", false, false, "32767", false,
         "Maximum free time:", "10", true, "0", "5"},
        {Single(dmMode::Hourglass), 1, 1, 4, "Time control # 1 of 1", false, false, "32767", false,
         "\n( No increment )", "0", false, "0", "1"},
        {Single(dmMode::Delay), 1, 1, 6, "Time control # 1 of 1", false, false, "32767", false, "Delay:", "5", true,
         "0", "5"},
        {tournament, 1, 0, 1, "Time control # 1 of 3", false, true, "40", true,
         "Increment to be added after each move:", "10", true, "2", "0"},
        // A game in its second period opens on the second control.
        {tournament, 2, 0, 1, "Time control # 2 of 3", true, true, "20", true,
         "Increment to be added after each move:", "10", true, "1", "0"},
    };
    settings.game.time = {dmTime(1, 2, 3, 4), dmTime(0, 45, 6, 0)};
    settings.game.moveNumber = {17, 16};
    settings.game.whitePosition = dmPosition::Right;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.controlNumber + std::string(" ") + c.incrementLabel);
        Open(c.choice, c.period);
        dmSettingsDialog& d = *dialog;
        EXPECT_EQ(c.programType, d.programTypeBox->GetSelection());
        EXPECT_EQ(c.controlType, d.controlTypeBox->GetSelection());
        EXPECT_EQ(1, d.whitesSideBox->GetSelection());
        EXPECT_EQ(c.controlNumber, d.controlNumberLabel->GetLabel());
        EXPECT_EQ(c.prev, d.prevButton->IsEnabled());
        EXPECT_EQ(c.next, d.nextButton->IsEnabled());
        EXPECT_FALSE(d.addControlButton->IsEnabled());
        EXPECT_FALSE(d.delControlButton->IsEnabled());
        EXPECT_EQ(c.moves, d.movesCtrl->GetValue());
        EXPECT_EQ(c.movesEditable, d.movesCtrl->IsEnabled());
        EXPECT_EQ(c.movesEditable ? "Moves required to make control:" : "(N/A)", d.movesLabel->GetLabelText());
        EXPECT_EQ(c.incrementLabel, d.incrementLabel->GetLabelText());
        EXPECT_EQ(c.increment, d.incrementCtrl->GetValue());
        EXPECT_EQ(c.incrementEditable, d.incrementCtrl->IsEnabled());
        EXPECT_EQ(c.startHours, d.whiteStartHoursCtrl->GetValue());
        EXPECT_EQ(c.startMinutes, d.blackStartMinutesCtrl->GetValue());
        EXPECT_EQ("1", d.whiteCurrentHoursCtrl->GetValue());
        EXPECT_EQ("3", d.whiteCurrentSecondsCtrl->GetValue());
        EXPECT_EQ("45", d.blackCurrentMinutesCtrl->GetValue());
        EXPECT_EQ("17", d.whiteMoveNumCtrl->GetValue());
        EXPECT_EQ("16", d.blackMoveNumCtrl->GetValue());
    }
}

// The dialog is built once and given the settings to edit before each opening.
TEST_F(SettingsDialogTest, EachOpeningEditsTheSettingsItIsGiven)
{
    dmSettings other;
    other.choice = tournament;
    other.game.period = 2;
    other.game.moveNumber = {5, 4};
    dialog->SetSettings(&other);
    const int result = RunModal([&] {
        EXPECT_EQ("Time control # 2 of 3", dialog->controlNumberLabel->GetLabel());
        EXPECT_EQ("5", dialog->whiteMoveNumCtrl->GetValue());
        dialog->whiteStartMinutesCtrl->ChangeValue("7");
        Click(dialog->okButton);
    });
    EXPECT_EQ(wxID_OK, result);
    EXPECT_EQ(3600000 + 7 * 60000, other.presets.Period(2).startTime[dmSide::White].GetMilliseconds());
    ExpectSameContents(dmSettings{}, settings);
    dialog->SetSettings(&settings);
}

// The tournament's navigation, walked with the buttons through both numbers of controls. Browsing
// shows the controls; it leaves the game in the period it is in.
TEST_F(SettingsDialogTest, NavigationFollowsTheControlShownAndTheNumberOfControls)
{
    using Button = wxButton* dmSettingsDialog::*;
    struct Step
    {
        Button press; // nullptr: the opening
        int control;
        int count;
        bool prev, next, add, del;
        bool movesEditable;
    };
    const Step walk[] = {
        {nullptr, 1, 3, false, true, false, false, true},
        {&dmSettingsDialog::nextButton, 2, 3, true, true, false, false, true},
        {&dmSettingsDialog::nextButton, 3, 3, true, false, false, true, false},
        {&dmSettingsDialog::delControlButton, 2, 2, true, false, true, false, false},
        {&dmSettingsDialog::prevButton, 1, 2, false, true, true, false, true},
        {&dmSettingsDialog::addControlButton, 3, 3, true, false, false, true, false},
        {&dmSettingsDialog::prevButton, 2, 3, true, true, false, false, true},
        {&dmSettingsDialog::prevButton, 1, 3, false, true, false, false, true},
        {&dmSettingsDialog::nextButton, 2, 3, true, true, false, false, true},
        {&dmSettingsDialog::nextButton, 3, 3, true, false, false, true, false},
        {&dmSettingsDialog::delControlButton, 2, 2, true, false, true, false, false},
        {&dmSettingsDialog::addControlButton, 3, 3, true, false, false, true, false},
        {&dmSettingsDialog::delControlButton, 2, 2, true, false, true, false, false},
    };
    Open(tournament);
    int stepNumber = 0;
    for (const Step& s : walk)
    {
        SCOPED_TRACE("step " + std::to_string(stepNumber++));
        if (s.press)
            Click(dialog->*s.press);
        dmSettingsDialog& d = *dialog;
        EXPECT_TRUE(settings.choice.tournament);
        EXPECT_EQ(s.control, d.shownPeriod);
        EXPECT_EQ(1, settings.game.period);
        EXPECT_EQ(s.count, settings.presets.GetPeriodCount());
        EXPECT_EQ(wxString::Format("Time control # %d of %d", s.control, s.count), d.controlNumberLabel->GetLabel());
        EXPECT_EQ(s.prev, d.prevButton->IsEnabled());
        EXPECT_EQ(s.next, d.nextButton->IsEnabled());
        EXPECT_EQ(s.add, d.addControlButton->IsEnabled());
        EXPECT_EQ(s.del, d.delControlButton->IsEnabled());
        EXPECT_EQ(s.movesEditable, d.movesCtrl->IsEnabled());
        EXPECT_EQ(s.movesEditable ? "Moves required to make control:" : "(N/A)", d.movesLabel->GetLabelText());
        if (!s.movesEditable)
        {
            EXPECT_EQ("32767", d.movesCtrl->GetValue());
        }
    }

    // Every tournament record is saved with the number of controls, and the game stays in its period.
    Click(dialog->okButton);
    ASSERT_TRUE(dmConfigFile::Installed()->WaitForWrites());
    dmConfigFile written(configPath);
    for (const char* group : {"/UserTournament1", "/UserTournament2", "/UserTournament3"})
        EXPECT_EQ(2, written.ReadLong(wxString(group) + "/NumControls", 0)) << group;
    EXPECT_EQ("Tournament1", written.Read("/TimerState/CurrentSetting", ""));
    EXPECT_EQ(1, written.ReadLong("/TimerState/ControlNum", 0));
}

TEST_F(SettingsDialogTest, AddControlBringsBackTheThirdControlAndSetsTwentyMovesForTheSecond)
{
    settings.presets.Period(2).movesRequired = 35;
    Open(tournament, 3);
    dialog->whiteStartMinutesCtrl->ChangeValue("45");
    dialog->blackStartHoursCtrl->ChangeValue("0");
    dialog->incrementCtrl->ChangeValue("7");

    Click(dialog->delControlButton);
    EXPECT_EQ(2, dialog->shownPeriod);
    EXPECT_EQ("1", dialog->whiteStartHoursCtrl->GetValue()); // control 2's own hour

    Click(dialog->addControlButton);
    EXPECT_EQ(3, dialog->shownPeriod);
    EXPECT_EQ("45", dialog->whiteStartMinutesCtrl->GetValue());
    EXPECT_EQ("0", dialog->blackStartHoursCtrl->GetValue());
    EXPECT_EQ("7", dialog->incrementCtrl->GetValue());
    EXPECT_EQ(45 * 60000, settings.presets.Period(3).startTime[dmSide::White].GetMilliseconds());
    EXPECT_EQ(7000, settings.presets.Period(3).duration);
    EXPECT_EQ(20, settings.presets.Period(2).movesRequired);
}

TEST_F(SettingsDialogTest, TournamentControlGetsTenSecondsWhenItLeavesStandardAndNoneWhenItReturns)
{
    dmSetting& control = settings.presets.Period(1);
    control.mode = dmMode::Standard;
    control.duration = 0;
    Open(tournament);
    EXPECT_EQ("\n( No increment )", dialog->incrementLabel->GetLabel());
    EXPECT_FALSE(dialog->incrementCtrl->IsEnabled());

    Choose(dialog->controlTypeBox, 3);
    EXPECT_EQ("Maximum free time:", dialog->incrementLabel->GetLabelText());
    EXPECT_EQ("10", dialog->incrementCtrl->GetValue());
    EXPECT_TRUE(dialog->incrementCtrl->IsEnabled());
    EXPECT_EQ(dmMode::Bronstein, control.mode);
    EXPECT_EQ(10000, control.duration);

    Choose(dialog->controlTypeBox, 0);
    EXPECT_EQ("\n( No increment )", dialog->incrementLabel->GetLabel());
    EXPECT_EQ("0", dialog->incrementCtrl->GetValue());
    EXPECT_FALSE(dialog->incrementCtrl->IsEnabled());
    EXPECT_FALSE(dialog->incrementUnit->IsEnabled());

    Click(dialog->okButton);
    EXPECT_EQ(wxID_OK, dialog->GetReturnCode());
    EXPECT_EQ(dmMode::Standard, control.mode);
    EXPECT_EQ(0, control.duration);
}

// Changing the mode of a tournament control reads the fields first, so a typed increment counts.
TEST_F(SettingsDialogTest, TournamentModeChangeKeepsWhatWasTyped)
{
    Open(tournament);
    const dmSetting& control = settings.presets.Period(1);
    dialog->incrementCtrl->ChangeValue("3");
    dialog->whiteStartHoursCtrl->ChangeValue("4");
    Choose(dialog->controlTypeBox, 5);
    EXPECT_EQ("Maximum time for each move:", dialog->incrementLabel->GetLabelText());
    EXPECT_EQ("3", dialog->incrementCtrl->GetValue());
    EXPECT_EQ(3000, control.duration);
    EXPECT_EQ(4 * 3600000, control.startTime[dmSide::White].GetMilliseconds());

    dialog->incrementCtrl->ChangeValue("0");
    Choose(dialog->controlTypeBox, 2);
    EXPECT_EQ("10", dialog->incrementCtrl->GetValue());
    EXPECT_EQ(10000, control.duration);

    // A tournament control can be played with a delay.
    dialog->incrementCtrl->ChangeValue("7");
    Choose(dialog->controlTypeBox, 6);
    EXPECT_EQ("Delay:", dialog->incrementLabel->GetLabelText());
    EXPECT_TRUE(dialog->incrementCtrl->IsEnabled());
    EXPECT_EQ(dmMode::Delay, control.mode);
    EXPECT_EQ(7000, control.duration);
}

TEST_F(SettingsDialogTest, SingleModeSwitchingKeepsEachPresetsOwnEditsAndTheClocks)
{
    settings.game.time[dmSide::White] = dmTime(0, 3, 0, 0);
    settings.game.moveNumber[dmSide::White] = 12;
    Open(Single(dmMode::AddAfter));
    dialog->whiteStartMinutesCtrl->ChangeValue("7");
    dialog->incrementCtrl->ChangeValue("4");

    Choose(dialog->controlTypeBox, 0);
    EXPECT_FALSE(settings.choice.tournament);
    EXPECT_EQ(dmMode::Standard, settings.choice.mode);
    EXPECT_EQ("1", dialog->whiteStartHoursCtrl->GetValue());
    EXPECT_EQ("0", dialog->whiteStartMinutesCtrl->GetValue());
    EXPECT_EQ("0", dialog->incrementCtrl->GetValue());
    EXPECT_EQ(7 * 60000, settings.presets.Single(dmMode::AddAfter).startTime[dmSide::White].GetMilliseconds());
    EXPECT_EQ(4000, settings.presets.Single(dmMode::AddAfter).duration);
    EXPECT_EQ("3", dialog->whiteCurrentMinutesCtrl->GetValue());
    EXPECT_EQ(3 * 60000, settings.game.time[dmSide::White].GetMilliseconds());
    EXPECT_EQ(12, settings.game.moveNumber[dmSide::White]);

    Choose(dialog->controlTypeBox, 1);
    EXPECT_FALSE(settings.choice.tournament);
    EXPECT_EQ(dmMode::AddAfter, settings.choice.mode);
    EXPECT_EQ("7", dialog->whiteStartMinutesCtrl->GetValue());
    EXPECT_EQ("4", dialog->incrementCtrl->GetValue());
    EXPECT_EQ(3600000, settings.presets.Single(dmMode::Standard).startTime[dmSide::White].GetMilliseconds());
}

TEST_F(SettingsDialogTest, ProgramTypeGoesToThePresetOfTheControlsModeAndBackToControlOne)
{
    settings.presets.Period(2).mode = dmMode::Gong;
    Open(tournament);
    Click(dialog->nextButton);

    Choose(dialog->programTypeBox, 1);
    EXPECT_FALSE(settings.choice.tournament);
    EXPECT_EQ(dmMode::Gong, settings.choice.mode);
    EXPECT_EQ(5, dialog->controlTypeBox->GetSelection());
    EXPECT_EQ("Time control # 1 of 1", dialog->controlNumberLabel->GetLabel());
    for (wxButton* b : {dialog->prevButton, dialog->nextButton, dialog->addControlButton, dialog->delControlButton})
        EXPECT_FALSE(b->IsEnabled());
    EXPECT_EQ("(N/A)", dialog->movesLabel->GetLabel());

    Choose(dialog->programTypeBox, 0);
    EXPECT_TRUE(settings.choice.tournament);
    EXPECT_EQ(1, dialog->shownPeriod);
    EXPECT_EQ(1, dialog->controlTypeBox->GetSelection());
    EXPECT_EQ("Time control # 1 of 3", dialog->controlNumberLabel->GetLabel());
    EXPECT_TRUE(dialog->nextButton->IsEnabled());
    EXPECT_EQ("40", dialog->movesCtrl->GetValue());
}

// The Control Type box lists the mode table's rows: item i is row i's label, and choosing it shows
// and plays row i's mode, its amount's label and its preset.
TEST_F(SettingsDialogTest, ControlTypeItemsAreTheModeTablesRows)
{
    Open(Single(dmMode::AddAfter));
    ASSERT_EQ(dialog->controlTypeBox->GetCount(), dmModes().size());
    for (size_t row = 0; row < dmModes().size(); ++row)
    {
        const dmModeInfo& mode = dmModes()[row];
        SCOPED_TRACE(mode.presetGroup);
        EXPECT_EQ(dialog->controlTypeBox->GetString(static_cast<unsigned>(row)), wxGetTranslation(mode.dialogLabel));
        Choose(dialog->controlTypeBox, static_cast<int>(row));
        EXPECT_EQ(settings.choice, Single(mode.mode));
        EXPECT_EQ(dialog->incrementLabel->GetLabel(), wxGetTranslation(mode.amountLabel));
        EXPECT_EQ(dialog->incrementCtrl->GetValue(), wxString::Format("%d", mode.presetAmount / 1000));
    }
}

TEST_F(SettingsDialogTest, DefaultsRestoresTheShownSettingAndDropsWhatWasTyped)
{
    dmSetting& bronstein = settings.presets.Single(dmMode::Bronstein);
    bronstein.startTime[dmSide::White] = dmTime(0, 9, 0, 0);
    bronstein.duration = 20000;
    settings.game.moveNumber[dmSide::White] = 8;
    Open(Single(dmMode::Bronstein));
    dialog->blackStartMinutesCtrl->ChangeValue("44");
    dialog->whiteMoveNumCtrl->ChangeValue("30");

    Click(dialog->defaultsButton);
    EXPECT_EQ("5", dialog->whiteStartMinutesCtrl->GetValue());
    EXPECT_EQ("5", dialog->blackStartMinutesCtrl->GetValue());
    EXPECT_EQ("10", dialog->incrementCtrl->GetValue());
    EXPECT_EQ("8", dialog->whiteMoveNumCtrl->GetValue());
    EXPECT_EQ(5 * 60000, bronstein.startTime[dmSide::White].GetMilliseconds());
    EXPECT_EQ(10000, bronstein.duration);
    EXPECT_EQ(8, settings.game.moveNumber[dmSide::White]);
}

// After Del. control, Defaults on control 2 restores its record but not the third control: it stays
// the last one, so its moves are still not asked for.
TEST_F(SettingsDialogTest, DefaultsOnASecondControlOfTwoKeepsTheNumberOfControls)
{
    settings.presets.Period(2).startTime[dmSide::White] = dmTime(0, 50, 0, 0);
    Open(tournament, 3);
    Click(dialog->delControlButton);
    ASSERT_EQ("(N/A)", dialog->movesLabel->GetLabel());

    Click(dialog->defaultsButton);
    EXPECT_EQ(2, settings.presets.GetPeriodCount());
    EXPECT_TRUE(settings.presets.Period(2) == dmPresets::BuiltIn().Period(2));
    EXPECT_EQ("1", dialog->whiteStartHoursCtrl->GetValue());
    EXPECT_EQ("0", dialog->whiteStartMinutesCtrl->GetValue());
    EXPECT_EQ("Time control # 2 of 2", dialog->controlNumberLabel->GetLabel());
    EXPECT_EQ("(N/A)", dialog->movesLabel->GetLabel());
    EXPECT_EQ("32767", dialog->movesCtrl->GetValue());
    EXPECT_FALSE(dialog->movesCtrl->IsEnabled());
    EXPECT_FALSE(dialog->nextButton->IsEnabled());
    EXPECT_TRUE(dialog->addControlButton->IsEnabled());
}

// Each field refuses, as it is typed or pasted, whatever would leave in it anything but a number in
// its range: no sign or other character, no part of a time past two digits, no amount past an
// hour, no move number past 9999 or below 1, no more than 32768 moves to a control. Typing or
// pasting over a selection replaces it; a paste loses the blanks around it.
TEST_F(SettingsDialogTest, FieldsRefuseWhatIsOutOfRangeAsItIsTypedOrPasted)
{
    using Field = wxTextCtrl* dmSettingsDialog::*;
    using D = dmSettingsDialog;
    enum How
    {
        typed,
        pasted
    };
    struct Case
    {
        Field field;
        const char* before;
        long from, to; // the selection, or the insertion point when equal
        How how;
        const char* input;
        const char* after; // nullptr: refused, the field keeps what it had
    };
    const Case cases[] = {
        {&D::whiteCurrentHoursCtrl, "", 0, 0, typed, "-", nullptr},
        {&D::whiteCurrentHoursCtrl, "1", 0, 0, typed, "-", nullptr},
        {&D::whiteCurrentHoursCtrl, "9", 1, 1, typed, "9", "99"},
        {&D::whiteCurrentHoursCtrl, "99", 2, 2, typed, "0", nullptr},
        {&D::whiteCurrentHoursCtrl, "10", 0, 2, typed, "7", "7"},
        {&D::blackStartMinutesCtrl, "9", 1, 1, typed, "0", "90"},
        {&D::blackStartMinutesCtrl, "90", 2, 2, typed, "0", nullptr},
        {&D::whiteStartSecondsCtrl, "0", 1, 1, typed, "5", "05"},
        {&D::incrementCtrl, "", 0, 0, typed, "-", nullptr},
        {&D::incrementCtrl, "360", 3, 3, typed, "0", "3600"},
        {&D::incrementCtrl, "360", 3, 3, typed, "1", nullptr},
        {&D::whiteMoveNumCtrl, "", 0, 0, typed, "0", nullptr},
        {&D::whiteMoveNumCtrl, "999", 3, 3, typed, "9", "9999"},
        {&D::blackMoveNumCtrl, "9999", 4, 4, typed, "9", nullptr},
        {&D::movesCtrl, "3276", 4, 4, typed, "8", "32768"},
        {&D::movesCtrl, "3276", 4, 4, typed, "9", nullptr},
        {&D::whiteStartHoursCtrl, "5", 1, 1, typed, "a", nullptr},
        {&D::whiteStartHoursCtrl, "5", 1, 1, typed, ",", nullptr},
        {&D::whiteStartHoursCtrl, "5", 1, 1, typed, ".", nullptr},
        {&D::whiteStartHoursCtrl, "5", 1, 1, typed, " ", nullptr},
        {&D::whiteStartHoursCtrl, "5", 1, 1, typed, "+", nullptr},
        {&D::whiteStartHoursCtrl, "5", 1, 1, typed, "e", nullptr},
        {&D::whiteCurrentHoursCtrl, "", 0, 0, pasted, "-1", nullptr},
        {&D::incrementCtrl, "", 0, 0, pasted, "-5", nullptr},
        {&D::incrementCtrl, "", 0, 0, pasted, "3601", nullptr},
        {&D::incrementCtrl, "", 0, 0, pasted, "1e3", nullptr},
        {&D::incrementCtrl, "10", 0, 2, pasted, " 15\n", "15"},
        {&D::whiteMoveNumCtrl, "", 0, 0, pasted, "-7", nullptr},
        {&D::whiteMoveNumCtrl, "", 0, 0, pasted, "2147483647", nullptr},
        {&D::whiteMoveNumCtrl, "12", 1, 1, pasted, "3", "132"},
        {&D::movesCtrl, "40", 0, 2, pasted, "99999", nullptr},
        {&D::movesCtrl, "40", 0, 2, pasted, "32768", "32768"},
    };
    Open(tournament); // every field editable
    for (const Case& c : cases)
    {
        wxTextCtrl* field = dialog->*c.field;
        SCOPED_TRACE(std::string(c.how == typed ? "typed \"" : "pasted \"") + c.input + "\" into \"" + c.before + "\"");
        field->ChangeValue(c.before);
        field->SetSelection(c.from, c.to);
        if (c.how == typed)
        {
            // The validator decides; a key it passes on, the field itself types.
            wxKeyEvent event(wxEVT_CHAR);
            event.m_uniChar = static_cast<wxChar>(c.input[0]);
            event.m_keyCode = c.input[0];
            event.SetEventObject(field);
            field->GetValidator()->ProcessEvent(event);
            EXPECT_EQ(c.after != nullptr, event.GetSkipped());
        }
        else
        {
            ASSERT_TRUE(wxTheClipboard->Open());
            wxTheClipboard->SetData(new wxTextDataObject(c.input));
            wxTheClipboard->Close();
            field->Paste();
            dmPumpEvents();
            EXPECT_EQ(c.after ? c.after : c.before, field->GetValue());
        }
    }
    // What Shift types is checked like any character: "+" and "_" are refused, a digit (on a French
    // keyboard) is typed.
    for (const char key : {'+', '_', '5'})
    {
        dialog->whiteMoveNumCtrl->ChangeValue("1");
        dialog->whiteMoveNumCtrl->SetInsertionPointEnd();
        wxKeyEvent event(wxEVT_CHAR);
        event.m_uniChar = static_cast<wxChar>(key);
        event.m_keyCode = key;
        event.m_shiftDown = true;
        dialog->whiteMoveNumCtrl->GetValidator()->ProcessEvent(event);
        EXPECT_EQ(key == '5', event.GetSkipped()) << key;
    }
    // Keys that type nothing go to the field.
    for (const int key : {WXK_BACK, WXK_DELETE, WXK_LEFT})
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.m_uniChar = key == WXK_LEFT ? static_cast<wxChar>(WXK_NONE) : static_cast<wxChar>(key);
        dialog->whiteMoveNumCtrl->GetValidator()->ProcessEvent(event);
        EXPECT_TRUE(event.GetSkipped()) << key;
    }
}

// The fields read the way atoi reads, but a number too large for a millisecond count stops at the
// 32-bit limits instead of wrapping round.
TEST_F(SettingsDialogTest, TypedTextReadsAsItsLeadingNumberSaturated)
{
    using Field = wxTextCtrl* dmSettingsDialog::*;
    using Read = int (*)(const dmSettings&);
    const Read whiteMove = [](const dmSettings& s) { return s.game.moveNumber[dmSide::White]; };
    const Read blackMove = [](const dmSettings& s) { return s.game.moveNumber[dmSide::Black]; };
    const Read duration = [](const dmSettings& s) { return s.presets.Single(dmMode::AddAfter).duration; };
    const Read whiteStart = [](const dmSettings& s) {
        return s.presets.Single(dmMode::AddAfter).startTime[dmSide::White].GetMilliseconds();
    };
    const Read blackNow = [](const dmSettings& s) { return s.game.time[dmSide::Black].GetMilliseconds(); };
    const Read whiteNow = [](const dmSettings& s) { return s.game.time[dmSide::White].GetMilliseconds(); };
    struct Case
    {
        Field field;
        const char* text;
        Read read;
        int expected;
    };
    // Text the validators would have refused (set here without them) is brought into each field's
    // range: a move number is at least 1, an amount at most an hour, a part of a time two digits.
    const Case cases[] = {
        {&dmSettingsDialog::whiteMoveNumCtrl, "", whiteMove, 1},
        {&dmSettingsDialog::whiteMoveNumCtrl, "1,5", whiteMove, 1},
        {&dmSettingsDialog::blackMoveNumCtrl, "-3", blackMove, 1},
        {&dmSettingsDialog::blackMoveNumCtrl, "12-4", blackMove, 12},
        {&dmSettingsDialog::whiteMoveNumCtrl, "99999999999", whiteMove, 9999},
        {&dmSettingsDialog::whiteMoveNumCtrl, "-99999999999", whiteMove, 1},
        {&dmSettingsDialog::incrementCtrl, "1,5", duration, 1000},
        {&dmSettingsDialog::incrementCtrl, "", duration, 0},
        {&dmSettingsDialog::incrementCtrl, "-3", duration, 0},
        {&dmSettingsDialog::incrementCtrl, "2147484", duration, 3600000},
        {&dmSettingsDialog::incrementCtrl, "-99999999999", duration, 0},
        {&dmSettingsDialog::whiteStartHoursCtrl, "99999999", whiteStart, 99 * 3600000 + 5 * 60000},
        {&dmSettingsDialog::whiteStartHoursCtrl, "100", whiteStart, 99 * 3600000 + 5 * 60000},
        {&dmSettingsDialog::whiteCurrentMinutesCtrl, "99999", whiteNow, 99 * 60000},
        {&dmSettingsDialog::blackCurrentHoursCtrl, "-99999999", blackNow, 60000},
        {&dmSettingsDialog::whiteCurrentMinutesCtrl, "90", whiteNow, 90 * 60000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("typed \"") + c.text + "\"");
        settings = dmSettings{};
        Open(Single(dmMode::AddAfter));
        (dialog->*c.field)->ChangeValue(c.text);
        ReadBack();
        EXPECT_EQ(c.expected, c.read(settings));
    }

    // Every part at its most still passes no time beyond what the faces show, 99:59:59.9.
    Open(Single(dmMode::AddAfter));
    for (wxTextCtrl* part : {dialog->whiteCurrentHoursCtrl, dialog->whiteCurrentMinutesCtrl, dialog->whiteCurrentSecondsCtrl})
        part->ChangeValue("99");
    ReadBack();
    EXPECT_EQ(dmMaxClockMs, settings.game.time[dmSide::White].GetMilliseconds());
}

// Twelve fields, four times of three parts each: every field shows, and reads back into, its own part
// of its own time, with all twelve holding different numbers so that two crossed fields show.
TEST_F(SettingsDialogTest, EachTimeFieldShowsAndSetsItsOwnPartOfItsOwnTime)
{
    using Field = wxTextCtrl* dmSettingsDialog::*;
    using TimeOf = dmTime& (*)(dmSettings&);
    struct Time
    {
        Field fields[3]; // hours, minutes, seconds
        TimeOf time;
        int shown[3];
        int typed[3];
    };
    using D = dmSettingsDialog;
    const Time times[] = {
        {{&D::whiteStartHoursCtrl, &D::whiteStartMinutesCtrl, &D::whiteStartSecondsCtrl},
         [](dmSettings& s) -> dmTime& { return s.presets.Single(dmMode::AddAfter).startTime[dmSide::White]; },
         {1, 2, 3},
         {21, 22, 23}},
        {{&D::blackStartHoursCtrl, &D::blackStartMinutesCtrl, &D::blackStartSecondsCtrl},
         [](dmSettings& s) -> dmTime& { return s.presets.Single(dmMode::AddAfter).startTime[dmSide::Black]; },
         {4, 5, 6},
         {24, 25, 26}},
        {{&D::whiteCurrentHoursCtrl, &D::whiteCurrentMinutesCtrl, &D::whiteCurrentSecondsCtrl},
         [](dmSettings& s) -> dmTime& { return s.game.time[dmSide::White]; }, {7, 8, 9}, {27, 28, 29}},
        {{&D::blackCurrentHoursCtrl, &D::blackCurrentMinutesCtrl, &D::blackCurrentSecondsCtrl},
         [](dmSettings& s) -> dmTime& { return s.game.time[dmSide::Black]; }, {10, 11, 12}, {30, 31, 32}},
    };
    for (const Time& t : times)
        t.time(settings) = dmTime(t.shown[0], t.shown[1], t.shown[2], 0);
    Open({false, dmMode::AddAfter});

    for (const Time& t : times)
        for (int part = 0; part < 3; ++part)
        {
            EXPECT_EQ(wxString::Format("%d", t.shown[part]), (dialog->*t.fields[part])->GetValue());
            (dialog->*t.fields[part])->ChangeValue(wxString::Format("%d", t.typed[part]));
        }
    ReadBack();
    for (const Time& t : times)
    {
        const dmTime typed(t.typed[0], t.typed[1], t.typed[2], 0);
        EXPECT_EQ(typed.GetMilliseconds(), t.time(settings).GetMilliseconds()) << "typed " << t.typed[0];
    }
}

// The fields show no tenths. A time whose fields are left as they were comes back to the
// millisecond; a time set by hand keeps the remaining time's tenths (a start time has none).
TEST_F(SettingsDialogTest, TimesLeftAsTheyWereComeBackExactlyAndSetOnesTakeTheFields)
{
    dmSetting& preset = settings.presets.Single(dmMode::AddAfter);
    settings.game.time = {dmTime(299765), dmTime(-1500)}; // White: 4 min 59.765 s
    preset.startTime = {dmTime(299700), dmTime(299700)};
    Open(Single(dmMode::AddAfter));
    EXPECT_EQ("0", dialog->whiteCurrentHoursCtrl->GetValue());
    EXPECT_EQ("4", dialog->whiteCurrentMinutesCtrl->GetValue());
    EXPECT_EQ("59", dialog->whiteCurrentSecondsCtrl->GetValue());

    ReadBack();
    EXPECT_EQ(299765, settings.game.time[dmSide::White].GetMilliseconds());
    EXPECT_EQ(-1500, settings.game.time[dmSide::Black].GetMilliseconds());
    EXPECT_EQ(299700, preset.startTime[dmSide::White].GetMilliseconds());

    dialog->whiteCurrentSecondsCtrl->ChangeValue("30");
    dialog->blackCurrentSecondsCtrl->ChangeValue("5");
    dialog->whiteStartMinutesCtrl->ChangeValue("3");
    ReadBack();
    EXPECT_EQ(4 * 60000 + 30700, settings.game.time[dmSide::White].GetMilliseconds());
    EXPECT_EQ(5000, settings.game.time[dmSide::Black].GetMilliseconds());
    EXPECT_EQ(3 * 60000 + 59000, preset.startTime[dmSide::White].GetMilliseconds());
    EXPECT_EQ(299700, preset.startTime[dmSide::Black].GetMilliseconds());
}

// OK with nothing touched changes nothing: not a clock, not a move number, not an amount kept in
// milliseconds, and the file holds what it held.
TEST_F(SettingsDialogTest, OkWithNothingChangedKeepsEveryValueExactly)
{
    for (const dmPresetChoice& choice : {Single(dmMode::Delay), tournament})
    {
        SCOPED_TRACE(choice.tournament ? "tournament" : "delay");
        settings = dmSettings{};
        settings.choice = choice;
        settings.game.time = {dmTime(3599876), dmTime(3598765)};
        settings.game.moveNumber = {7, 7};
        settings.game.state = dmControlState::Paused;
        dmSetting& shown = settings.presets.Record(choice, 1);
        shown.duration = 1500;
        shown.startTime = {dmTime(299765), dmTime(61)};
        const dmSettings before = settings;
        Open(choice);
        Click(dialog->okButton);
        ExpectSameContents(before, settings);

        ASSERT_TRUE(dmConfigFile::Installed()->WaitForWrites());
        dmConfigFile written(configPath);
        EXPECT_EQ(3599876, written.ReadLong("/TimerState/WhiteCurrentTime", 0));
        EXPECT_EQ(3598765, written.ReadLong("/TimerState/BlackCurrentTime", 0));
    }
}

// Reset to start times changes the game state; every way of cancelling puts all of it back and
// leaves the configuration file as it was.
TEST_F(SettingsDialogTest, CancellingAfterAResetRestoresEverythingAndWritesNothing)
{
    enum class Close
    {
        cancelButton,
        escape,
        closeBox
    };
    for (Close how : {Close::cancelButton, Close::escape, Close::closeBox})
    {
        SCOPED_TRACE("closed by way " + std::to_string(static_cast<int>(how)));
        settings.choice = tournament;
        dmSavedGame& game = settings.game;
        game.period = 2;
        game.time = {dmTime(0, 10, 0, 3), dmTime(0, 20, 0, 0)};
        game.moveNumber = {15, 14};
        game.toMove = dmSide::Black;
        game.state = dmControlState::Paused;
        game.whitePosition = dmPosition::Right;
        ASSERT_TRUE(Store().SaveAndWait(settings));
        const std::string fileBefore = FileBytes(configPath);
        ASSERT_FALSE(fileBefore.empty());
        const dmSettings before = settings;

        const int result = RunModal([&] {
            dialog->whiteStartMinutesCtrl->ChangeValue("33");
            dialog->whitesSideBox->SetSelection(0);
            Click(dialog->resetButton);
            EXPECT_TRUE(settings.choice.tournament);
            EXPECT_EQ(1, dialog->shownPeriod);
            EXPECT_EQ(1, game.period);
            EXPECT_EQ(2 * 3600000, game.time[dmSide::White].GetMilliseconds());
            EXPECT_EQ(2 * 3600000, game.time[dmSide::Black].GetMilliseconds());
            EXPECT_EQ(1, game.moveNumber[dmSide::White]);
            EXPECT_EQ(1, game.moveNumber[dmSide::Black]);
            EXPECT_EQ(dmSide::White, game.toMove);
            EXPECT_EQ(dmControlState::Stopped, game.state);
            EXPECT_EQ("2", dialog->whiteCurrentHoursCtrl->GetValue());
            EXPECT_EQ("1", dialog->blackMoveNumCtrl->GetValue());
            EXPECT_EQ(33 * 60000 + 3600000, settings.presets.Period(2).startTime[dmSide::White].GetMilliseconds());

            switch (how)
            {
            case Close::cancelButton:
                Click(dialog->cancelButton);
                break;
            case Close::escape:
            {
                wxKeyEvent escape(wxEVT_CHAR_HOOK);
                escape.m_keyCode = WXK_ESCAPE;
                escape.SetEventObject(dialog->whiteStartMinutesCtrl);
                dialog->whiteStartMinutesCtrl->ProcessWindowEvent(escape);
                break;
            }
            case Close::closeBox:
                dialog->Close();
                break;
            }
        });
        EXPECT_EQ(wxID_CANCEL, result);
        EXPECT_FALSE(dialog->IsShown());
        ExpectSameContents(before, settings);
        EXPECT_EQ(fileBefore, FileBytes(configPath));
    }
}

TEST_F(SettingsDialogTest, OkWritesThePresetsAndTheClockStateToTheFile)
{
    const int result = RunModal([&] {
        dialog->whiteStartMinutesCtrl->ChangeValue("7");
        dialog->blackMoveNumCtrl->ChangeValue("9");
        dialog->whitesSideBox->SetSelection(1);
        Click(dialog->okButton);
    });
    EXPECT_EQ(wxID_OK, result);
    EXPECT_EQ(dmPosition::Right, settings.game.whitePosition);

    // Written on the configuration file's thread: OK does not wait for the disk.
    ASSERT_TRUE(dmConfigFile::Installed()->WaitForWrites());
    dmConfigFile written(configPath);
    EXPECT_EQ(7 * 60000, written.ReadLong("/UserIncrement/WhiteStartTime", 0));
    EXPECT_EQ(9, written.ReadLong("/TimerState/BlackMoveNum", 0));
    EXPECT_EQ(1, written.ReadLong("/TimerState/WhitesSide", 0));
    EXPECT_EQ("UserIncrement", written.Read("/TimerState/CurrentSetting", ""));
    for (const char* group : dmSettingsStore::groupNames)
        EXPECT_TRUE(written.HasGroup(group)) << group;
}

// OK on a file that is never replaced (one over the size bound here) says why, and the dialog
// stays open with what was entered. Cancel then puts back the settings as they were, in the
// configuration too, so that nothing cancelled is kept. (A write that fails on the disk is told
// in the main window: OK does not wait for the disk.)
TEST_F(SettingsDialogTest, OkThatCannotSaveSaysWhyAndKeepsTheDialogOpen)
{
    std::vector<wxString> messages;
    dialog->messageSink = [&](const wxString& text) { messages.push_back(text); };
    {
        std::ofstream oversized(configPath.utf8_string(), std::ios::binary);
        oversized << "[UserIncrement]\nWhiteStartTime=300000\n#" << std::string(dmConfigFile::maxFileSize, 'x') << "\n";
    }
    delete wxConfigBase::Set(new dmConfigFile(configPath));
    settings = Store().Load();
    const dmSettings before = settings;
    const int result = RunModal([&] {
        dialog->whiteStartMinutesCtrl->ChangeValue("7");
        Click(dialog->okButton);
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_EQ(messages, std::vector<wxString>{"Not saved: the file is larger than 64 KiB, and it is left as it is (" +
                                                  configPath + ")"});
        EXPECT_EQ("7", dialog->whiteStartMinutesCtrl->GetValue());
        EXPECT_EQ(7 * 60000, settings.presets.Single(dmMode::AddAfter).startTime[dmSide::White].GetMilliseconds());
        Click(dialog->cancelButton);
    });
    EXPECT_EQ(wxID_CANCEL, result);
    ExpectSameContents(before, settings);
    EXPECT_EQ(before.presets.Single(dmMode::AddAfter).startTime[dmSide::White].GetMilliseconds(),
              Store().Load().presets.Single(dmMode::AddAfter).startTime[dmSide::White].GetMilliseconds());
}

// The constraints are applied at the built size and again on every resize; the dialog is no
// smaller than built.
TEST_F(SettingsDialogTest, LayoutFollowsTheConstraintsAtAnySize)
{
    dialog->Show();
    for (const wxSize size : {wxSize(620, 600), wxSize(800, 700), wxSize(500, 500)})
    {
        SCOPED_TRACE(wxString::Format("%d x %d", size.x, size.y).utf8_string());
        dialog->SetSize(size);
        dmPumpEvents();
        EXPECT_GE(dialog->GetSize().x, 620);
        EXPECT_GE(dialog->GetSize().y, 600);
        const wxSize client = dialog->GetClientSize();
        const wxRect panel = dialog->panel->GetRect();
        EXPECT_EQ(wxRect(5, 2, client.x, client.y), panel);

        EXPECT_EQ(wxRect(10, 5, panel.width * 50 / 100, panel.height * 10 / 100), dialog->programTypeBox->GetRect());
        const wxRect sideBox = dialog->whitesSideBox->GetRect();
        const wxRect cancel = dialog->cancelButton->GetRect();
        const wxRect ok = dialog->okButton->GetRect();
        EXPECT_EQ(sideBox.x + sideBox.width, cancel.x + cancel.width);
        EXPECT_EQ(ok.x + ok.width + 10, cancel.x);
        EXPECT_EQ(cancel.y, ok.y);
        EXPECT_EQ(dialog->addControlButton->GetSize().x, ok.width);

        // Every field holds its widest value whole, borders included, and no field or label runs
        // into the next one.
        const auto holds = [](wxTextCtrl* field, const wxString& widest) {
            return field->GetSize().x >= field->GetSizeFromTextSize(field->GetTextExtent(widest)).x;
        };
        for (wxTextCtrl* field :
             {dialog->whiteStartHoursCtrl, dialog->whiteStartMinutesCtrl, dialog->whiteStartSecondsCtrl,
              dialog->blackStartHoursCtrl, dialog->blackStartMinutesCtrl, dialog->blackStartSecondsCtrl,
              dialog->whiteCurrentHoursCtrl, dialog->whiteCurrentMinutesCtrl, dialog->whiteCurrentSecondsCtrl,
              dialog->blackCurrentHoursCtrl, dialog->blackCurrentMinutesCtrl, dialog->blackCurrentSecondsCtrl,
              dialog->whiteMoveNumCtrl, dialog->blackMoveNumCtrl, dialog->incrementCtrl})
            EXPECT_TRUE(holds(field, "000")) << field->GetSize().x;
        EXPECT_TRUE(holds(dialog->movesCtrl, "00000"));
        const std::vector<std::vector<wxWindow*>> rows = {
            {dialog->startTimeLabel, dialog->whiteStartHoursCtrl, dialog->whiteStartMinutesCtrl,
             dialog->whiteStartSecondsCtrl, dialog->blackStartHoursCtrl, dialog->blackStartMinutesCtrl,
             dialog->blackStartSecondsCtrl},
            {dialog->currentTimeLabel, dialog->whiteCurrentHoursCtrl, dialog->whiteCurrentMinutesCtrl,
             dialog->whiteCurrentSecondsCtrl, dialog->blackCurrentHoursCtrl, dialog->blackCurrentMinutesCtrl,
             dialog->blackCurrentSecondsCtrl},
            {dialog->incrementLabel, dialog->incrementCtrl, dialog->movesLabel, dialog->movesCtrl},
        };
        for (const auto& row : rows)
            for (size_t i = 1; i < row.size(); ++i)
                EXPECT_LT(row[i - 1]->GetRect().GetRight(), row[i]->GetRect().GetLeft()) << row[i]->GetLabel();
        EXPECT_LE(dialog->movesCtrl->GetRect().GetRight(), client.x);
        // The radio boxes hold their rows whole, and the buttons below them are still in the window.
        for (wxRadioBox* box : {dialog->programTypeBox, dialog->controlTypeBox, dialog->whitesSideBox})
            EXPECT_GE(box->GetSize().y, box->GetBestSize().y) << box->GetLabel();
        EXPECT_LT(dialog->whitesSideBox->GetRect().GetBottom(), dialog->whiteLabel->GetRect().GetTop());
        EXPECT_LE(panel.y + dialog->okButton->GetRect().GetBottom(), client.y);

        // A relabelled label keeps the size the constraints gave it.
        const wxSize incrementLabel = dialog->incrementLabel->GetSize();
        Choose(dialog->controlTypeBox, 0);
        EXPECT_EQ(incrementLabel, dialog->incrementLabel->GetSize());
        Choose(dialog->controlTypeBox, 1);
    }
    dialog->Hide();
}
} // namespace

namespace
{
// Looking at other controls never moves the game; another preset, or another number of controls,
// is another game and starts afresh from the first control's start times. The program decides so
// at the dialog's OK.
TEST_F(ProgramTest, OnlyAnotherPresetOrNumberOfControlsStartsTheGameAfresh)
{
    using Action = std::function<void(dmSettingsDialog&)>;
    struct Case
    {
        const char* what;
        Action act;
        bool afresh;
    };
    const Case cases[] = {
        {"Prev", [](dmSettingsDialog& d) { Click(d.prevButton); }, false},
        {"Next", [](dmSettingsDialog& d) { Click(d.nextButton); }, false},
        {"Prev and Next", [](dmSettingsDialog& d) { Click(d.prevButton); Click(d.nextButton); }, false},
        {"Non-tournament and back",
         [](dmSettingsDialog& d) { Choose(d.programTypeBox, 1); Choose(d.programTypeBox, 0); }, false},
        {"Non-tournament", [](dmSettingsDialog& d) { Choose(d.programTypeBox, 1); }, true},
        {"a third control removed", [](dmSettingsDialog& d) { Click(d.nextButton); Click(d.delControlButton); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Black to move in the second control of three, paused, White on the right.
        WriteConfig("[TimerState]\nCurrentSetting=Tournament2\nSettingType=0\nControlNum=2\nWhiteCurrentTime=1234500\n"
                    "BlackCurrentTime=2345600\nWhiteMoveNum=45\nBlackMoveNum=44\nWhosTurn=1\nActivityLevel=1\n"
                    "WhitesSide=1\n");
        Start();
        const dmSavedGame inProgress = game().GetSettings().game;
        ASSERT_EQ(inProgress.period, 2);
        frame()->CallAfter([this, &c] {
            dmSettingsDialog& dialog = *frame()->settingsDialog;
            c.act(dialog);
            Click(dialog.okButton);
            if (dialog.IsModal())
            {
                ADD_FAILURE() << "the dialog is still open";
                dialog.EndModal(wxID_CANCEL);
            }
        });
        Key('S');

        const dmSettings played = game().GetSettings();
        const dmSavedGame& after = played.game;
        EXPECT_EQ(after.whitePosition, dmPosition::Right); // the board does not move
        if (c.afresh)
        {
            const dmSetting& first = played.presets.Record(played.choice, 1);
            EXPECT_EQ(after.time, first.startTime);
            EXPECT_EQ(after.moveNumber, (dmPerSide<int>{1, 1}));
            EXPECT_EQ(after.toMove, dmSide::White);
            EXPECT_EQ(after.state, dmControlState::Stopped);
            EXPECT_EQ(after.period, 1);
        }
        else
        {
            EXPECT_EQ(after.period, inProgress.period);
            EXPECT_EQ(after.time, inProgress.time);
            EXPECT_EQ(after.moveNumber, inProgress.moveNumber);
            EXPECT_EQ(after.toMove, inProgress.toMove);
            EXPECT_EQ(after.state, inProgress.state);
        }
        Close();
    }
}
} // namespace

// A game in progress, S, then OK with nothing touched: the clocks keep their milliseconds (the
// dialog shows only whole seconds), the file holds them, and the game's log notes no correction.
TEST_F(ProgramTest, SettingsLeftUntouchedAreNoCorrection)
{
    WriteConfig("[TimerState]\nCurrentSetting=UserStandard\nWhiteCurrentTime=3599876\nBlackCurrentTime=3598765\n"
                "WhiteMoveNum=7\nBlackMoveNum=7\nActivityLevel=1\nWhosTurn=0\n");
    Start();
    Ctrl(); // White's move 7 goes on
    Pass(1234);
    frame()->CallAfter([this] {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        frame()->settingsDialog->GetEventHandler()->ProcessEvent(ok);
    });
    Key('S');
    EXPECT_EQ(white(), 3599876 - 1234);
    EXPECT_EQ(black(), 3598765);
    EXPECT_EQ(game().GetWhiteClock().GetMoveNumber(), 7);
    const std::vector<dmLogEntry>& entries = game().GetShownLog().entries;
    ASSERT_FALSE(entries.empty());
    for (const dmLogEntry& entry : entries)
        EXPECT_NE(entry.kind, dmLogKind::Correction);
    dmConfigFile written(configPath);
    EXPECT_EQ(3599876 - 1234, written.ReadLong("/TimerState/WhiteCurrentTime", 0));
    EXPECT_EQ(3598765, written.ReadLong("/TimerState/BlackCurrentTime", 0));
}

namespace
{
// Before OK the dialog's line tells what OK will make of the game, and OK then does that: the game
// goes on, corrected or not, or a new one starts from the start times and what was typed for the
// old one is said to be lost. The line is kept up as the controls change (a field typed into tells
// it as the toolkit's typing does).
TEST_F(ProgramTest, TheOutcomeLineTellsWhatOkThenDoesToTheGame)
{
    // White 0:04:10 and Black 0:04:40 in move 7 of the add-after preset (5 min), paused; or the
    // tournament's first control (2 h) in move 3.
    const std::string addAfter = "[TimerState]\nCurrentSetting=UserIncrement\nSettingType=1\nWhiteCurrentTime=250000\n"
                                 "BlackCurrentTime=280000\nWhiteMoveNum=7\nBlackMoveNum=7\nActivityLevel=1\nWhosTurn=0\n";
    const std::string tournament = "[TimerState]\nCurrentSetting=Tournament1\nSettingType=0\nControlNum=1\n"
                                   "WhiteCurrentTime=7000000\nBlackCurrentTime=7100000\nWhiteMoveNum=3\n"
                                   "BlackMoveNum=3\nActivityLevel=1\nWhosTurn=0\n";
    const std::string byoyomi = "[TimerState]\nCurrentSetting=UserByoyomi\nSettingType=1\nWhiteCurrentTime=250000\n"
                                "BlackCurrentTime=280000\nWhiteMoveNum=7\nBlackMoveNum=7\nActivityLevel=1\nWhosTurn=0\n";
    const char* const goesOn = "OK goes on with the game in progress.";
    const char* const goesOnLater = "OK goes on with the game in progress; the new start times count from the next game.";
    const char* const corrects = "OK corrects the game in progress.";
    const char* const correctsLater = "OK corrects the game in progress; the new start times count from the next game.";
    const char* const newGame = "OK starts a new game from the start times.";
    const char* const typedLost =
        "OK starts a new game from the start times: the remaining times and move numbers typed here are not kept.";

    using Action = std::function<void(dmSettingsDialog&)>;
    const Action whiteTypedSeven = [](dmSettingsDialog& d) {
        d.whiteCurrentHoursCtrl->SetValue("0");
        d.whiteCurrentMinutesCtrl->SetValue("7");
        d.whiteCurrentSecondsCtrl->SetValue("0");
    };
    const Action standard = [](dmSettingsDialog& d) { Choose(d.controlTypeBox, 0); };
    struct Case
    {
        const char* what;
        const std::string& config;
        Action act;
        const char* line;
        int whiteAfter; // White's clock after OK
    };
    const Case cases[] = {
        {"nothing", addAfter, [](dmSettingsDialog&) {}, goesOn, 250000},
        {"White's time typed", addAfter, whiteTypedSeven, corrects, 7 * 60000},
        {"a move number typed", addAfter, [](dmSettingsDialog& d) { d.blackMoveNumCtrl->SetValue("9"); }, corrects,
         250000},
        {"a start time typed", addAfter, [](dmSettingsDialog& d) { d.whiteStartMinutesCtrl->SetValue("9"); },
         goesOnLater, 250000},
        {"a start time and White's time typed", addAfter,
         [&](dmSettingsDialog& d) { d.blackStartMinutesCtrl->SetValue("9"); whiteTypedSeven(d); }, correctsLater,
         7 * 60000},
        {"White's side changed", addAfter, [](dmSettingsDialog& d) { Choose(d.whitesSideBox, 1); }, goesOn, 250000},
        {"Standard chosen", addAfter, standard, newGame, 3600000},
        {"Standard chosen, then White's time typed", addAfter, [&](dmSettingsDialog& d) { standard(d); whiteTypedSeven(d); },
         typedLost, 3600000},
        {"White's time typed, then Standard chosen", addAfter, [&](dmSettingsDialog& d) { whiteTypedSeven(d); standard(d); },
         typedLost, 3600000},
        {"Standard chosen and Add After again", addAfter,
         [](dmSettingsDialog& d) { Choose(d.controlTypeBox, 0); Choose(d.controlTypeBox, 1); }, goesOn, 250000},
        {"Byo-yomi chosen", addAfter,
         [](dmSettingsDialog& d) { Choose(d.controlTypeBox, static_cast<int>(dmModeRow(dmMode::Byoyomi))); }, newGame,
         600000},
        {"the periods of the byo-yomi in play typed", byoyomi, [](dmSettingsDialog& d) { d.countCtrl->SetValue("3"); },
         goesOn, 250000},
        {"Tournament chosen", addAfter, [](dmSettingsDialog& d) { Choose(d.programTypeBox, 0); }, newGame, 7200000},
        {"Reset to start times", addAfter, [](dmSettingsDialog& d) { Click(d.resetButton); }, newGame, 300000},
        {"White's time typed after Reset", addAfter, [&](dmSettingsDialog& d) { Click(d.resetButton); whiteTypedSeven(d); },
         corrects, 7 * 60000},
        {"a start time of the control to come", tournament,
         [](dmSettingsDialog& d) { Click(d.nextButton); d.whiteStartMinutesCtrl->SetValue("30"); }, goesOn, 7000000},
        {"a start time of the control in play", tournament,
         [](dmSettingsDialog& d) { d.whiteStartMinutesCtrl->SetValue("30"); }, goesOnLater, 7000000},
        {"the third control removed", tournament,
         [](dmSettingsDialog& d) { Click(d.nextButton); Click(d.nextButton); Click(d.delControlButton); }, newGame,
         7200000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteConfig(c.config);
        Start();
        frame()->CallAfter([this, &c, newGame, typedLost] {
            dmSettingsDialog& dialog = *frame()->settingsDialog;
            c.act(dialog);
            EXPECT_EQ(c.line, dialog.outcomeLabel->GetLabel());
            // A game that ends is told in another colour than the rest of the dialog.
            const bool ends = std::string(c.line) == newGame || std::string(c.line) == typedLost;
            EXPECT_EQ(ends, dialog.outcomeLabel->GetForegroundColour() != dialog.panel->GetForegroundColour());
            Click(dialog.okButton);
            if (dialog.IsModal())
            {
                ADD_FAILURE() << "the dialog is still open";
                dialog.EndModal(wxID_CANCEL);
            }
        });
        Key('S');
        EXPECT_EQ(white(), c.whiteAfter);
        Close();
    }
}
} // namespace

// A gong's time for each move is all the time its first move has too: the dialog asks for it once,
// in the amount's field, and the game starts with it on both clocks. The other modes ask for their
// start times.
TEST_F(SettingsDialogTest, GongAsksOnceForItsTimePerMove)
{
    const std::vector<wxWindow*> startRow = {
        dialog->startTimeLabel, dialog->whiteStartHoursCtrl, dialog->whiteStartMinutesCtrl,
        dialog->whiteStartSecondsCtrl, dialog->blackStartHoursCtrl, dialog->blackStartMinutesCtrl,
        dialog->blackStartSecondsCtrl, dialog->whiteStartHoursUnit, dialog->blackStartSecondsUnit};
    const auto startRowShown = [&] {
        for (wxWindow* part : startRow)
            EXPECT_EQ(startRow.front()->IsShown(), part->IsShown());
        return startRow.front()->IsShown();
    };
    Open(Single(dmMode::Gong));
    EXPECT_FALSE(startRowShown());
    EXPECT_TRUE(dialog->incrementCtrl->IsShown() && dialog->incrementCtrl->IsEnabled());
    dialog->incrementCtrl->ChangeValue("30");
    Click(dialog->resetButton);
    EXPECT_EQ(settings.game.time, (dmPerSide<dmTime>{dmTime(30000), dmTime(30000)}));
    EXPECT_EQ("30", dialog->whiteCurrentSecondsCtrl->GetValue());
    EXPECT_EQ("30", dialog->blackCurrentSecondsCtrl->GetValue());

    Choose(dialog->controlTypeBox, 0);
    EXPECT_TRUE(startRowShown());
    // A tournament control in gong asks for its time per move alone as well.
    Choose(dialog->programTypeBox, 0);
    EXPECT_TRUE(startRowShown());
    Choose(dialog->controlTypeBox, 5);
    EXPECT_FALSE(startRowShown());
}

// An overtime mode asks for its count in the moves' place, with its own label, field and range;
// the count is the record's own, and it is offered only where the control is the last.
TEST_F(SettingsDialogTest, OvertimeModesTakeTheirCountOnTheirOwnField)
{
    const auto rangeOf = [](wxTextCtrl* field) { return static_cast<dmRangeValidator*>(field->GetValidator())->GetRange(); };
    EXPECT_EQ(rangeOf(dialog->countCtrl).min, dmBounds::overtimeCount.min);
    EXPECT_EQ(rangeOf(dialog->countCtrl).max, dmBounds::overtimeCount.max);

    Open(Single(dmMode::Byoyomi));
    EXPECT_TRUE(dialog->countCtrl->IsShown() && dialog->countCtrl->IsEnabled());
    EXPECT_FALSE(dialog->movesCtrl->IsShown());
    EXPECT_EQ(dialog->countLabel->GetLabel(), "Num&ber of periods:");
    EXPECT_EQ(dialog->countCtrl->GetValue(), "5");
    EXPECT_EQ(dialog->incrementLabel->GetLabel(), "Length of each per&iod:");
    EXPECT_EQ(dialog->incrementCtrl->GetValue(), "30");
    dialog->countCtrl->ChangeValue("3");
    dialog->incrementCtrl->ChangeValue("20");

    // Another mode keeps what was typed for this one, and shows its own count.
    Choose(dialog->controlTypeBox, static_cast<int>(dmModeRow(dmMode::Canadian)));
    EXPECT_EQ(settings.presets.Single(dmMode::Byoyomi).overtimeCount, 3);
    EXPECT_EQ(settings.presets.Single(dmMode::Byoyomi).duration, 20000);
    EXPECT_EQ(dialog->countLabel->GetLabel(), "Moves in each &block:");
    EXPECT_EQ(dialog->countCtrl->GetValue(), "20");
    EXPECT_EQ(dialog->incrementCtrl->GetValue(), "300");
    Choose(dialog->controlTypeBox, static_cast<int>(dmModeRow(dmMode::Delay)));
    EXPECT_FALSE(dialog->countCtrl->IsShown());
    EXPECT_TRUE(dialog->movesCtrl->IsShown());

    // In a tournament only the last control may be an overtime; it takes the mode's count.
    Open({true, dmMode::Standard}, 1);
    const unsigned byoyomi = static_cast<unsigned>(dmModeRow(dmMode::Byoyomi));
    EXPECT_FALSE(dialog->controlTypeBox->IsItemEnabled(byoyomi));
    Click(dialog->nextButton);
    Click(dialog->nextButton);
    ASSERT_EQ(dialog->shownPeriod, 3);
    EXPECT_TRUE(dialog->controlTypeBox->IsItemEnabled(byoyomi));
    Choose(dialog->controlTypeBox, static_cast<int>(byoyomi));
    EXPECT_TRUE(dialog->countCtrl->IsShown());
    EXPECT_EQ(dialog->countCtrl->GetValue(), "5");
    dialog->countCtrl->ChangeValue("8");
    ReadBack();
    EXPECT_EQ(settings.presets.Period(3).mode, dmMode::Byoyomi);
    EXPECT_EQ(settings.presets.Period(3).overtimeCount, 8);
    EXPECT_EQ(settings.presets.Period(3).duration, 10000);
}
