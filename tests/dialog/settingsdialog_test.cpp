// The settings dialog in a real window: its handlers driven through its event table, the store and
// the configuration file checked afterwards.
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "settings/configfile.h"
#include "settings/settingsdialog.h"
#include "settings/settingsstore.h"
#include "tests/common/guitest.h"

namespace
{
using Record = dmSetting* dmSettingsStore::*;
// Pointers to members, so one table reaches the matching record in whichever store it is applied
// to: store.*userRecords[i]. The position in this table is what identifies a record across two
// stores.
const Record userRecords[] = {
    &dmSettingsStore::userStandard,    &dmSettingsStore::userIncrement,   &dmSettingsStore::userIncrementBefore,
    &dmSettingsStore::userBronstein,   &dmSettingsStore::userHourglass,   &dmSettingsStore::userGong,
    &dmSettingsStore::userTournament1, &dmSettingsStore::userTournament2, &dmSettingsStore::userTournament3,
};

// The current pointer leads to a record of its own store, so two stores with equal contents still
// hold different addresses. Turning the pointer into a position in userRecords makes the choice
// comparable.
int CurrentIndex(const dmSettingsStore& store)
{
    for (size_t i = 0; i < std::size(userRecords); ++i)
        if (store.current == store.*userRecords[i])
            return static_cast<int>(i);
    // No user record is current. The value lies outside the table, so it cannot be mistaken for a
    // position.
    return -1;
}

// Everything Cancel has to put back: the game state, the choice of record and the nine user records.
void ExpectSameContents(const dmSettingsStore& expected, const dmSettingsStore& actual)
{
    EXPECT_EQ(CurrentIndex(expected), CurrentIndex(actual));
    EXPECT_EQ(expected.whiteCurrentTime.GetMilliseconds(), actual.whiteCurrentTime.GetMilliseconds());
    EXPECT_EQ(expected.blackCurrentTime.GetMilliseconds(), actual.blackCurrentTime.GetMilliseconds());
    EXPECT_EQ(expected.whiteMoveNum, actual.whiteMoveNum);
    EXPECT_EQ(expected.blackMoveNum, actual.blackMoveNum);
    EXPECT_EQ(expected.whosTurn, actual.whosTurn);
    EXPECT_EQ(expected.activityLevel, actual.activityLevel);
    EXPECT_EQ(expected.whitesSide, actual.whitesSide);
    EXPECT_EQ(expected.settingType, actual.settingType);
    EXPECT_EQ(expected.controlNum, actual.controlNum);
    EXPECT_EQ(expected.numControls, actual.numControls);
    // The records are compared field by field through their pointers, because the two stores keep
    // separate objects. The trace adds the record's position to a failure, which would otherwise
    // not tell which of the nine differs.
    for (size_t i = 0; i < std::size(userRecords); ++i)
    {
        SCOPED_TRACE("user record " + std::to_string(i));
        const dmSetting& a = *(expected.*userRecords[i]);
        const dmSetting& b = *(actual.*userRecords[i]);
        EXPECT_EQ(a.controlNum, b.controlNum);
        EXPECT_EQ(a.numControls, b.numControls);
        EXPECT_EQ(a.controlType, b.controlType);
        EXPECT_EQ(a.duration, b.duration);
        EXPECT_EQ(a.whiteStartTime.GetMilliseconds(), b.whiteStartTime.GetMilliseconds());
        EXPECT_EQ(a.blackStartTime.GetMilliseconds(), b.blackStartTime.GetMilliseconds());
        EXPECT_EQ(a.movesRequired, b.movesRequired);
    }
}

// Reads in binary so that a comparison is of exact bytes. A file that cannot be opened gives an
// empty string, not an error, so a caller comparing two readings has to make sure first that there
// was something to read.
std::string FileBytes(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A toolkit assertion (a selection outside a radio box, say) would otherwise pop up a message box.
void FailOnAssert(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg)
{
    // Records a failure without leaving the test, so the steps after the assertion still run and
    // one test can report several of them.
    ADD_FAILURE() << "toolkit assertion at " << file << ":" << line << ": " << cond << " " << msg;
}

// A click as the toolkit delivers it: from the button, up through the panel to the dialog.
void Click(wxButton* button)
{
    // An event sent by hand would reach the handler even when the button is disabled, which a
    // user's click cannot do, so that is ruled out first. The assertion leaves this function
    // alone: the test goes on without the click.
    ASSERT_TRUE(button->IsEnabled()) << button->GetLabel() << " cannot be clicked";
    // The id is what the dialog's event table matches on, and a command event climbs from child to
    // parent until a handler takes it.
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// A choice made in a radio box: the box shows it, then tells the dialog.
void Choose(wxRadioBox* box, int item)
{
    // SetSelection changes the box without sending an event, so the event that a user's choice
    // would cause is made by hand below. Tests that call SetSelection alone rely on this silence:
    // the dialog then learns of the choice when it next reads its controls.
    box->SetSelection(item);
    wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
    event.SetInt(item);
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
}

// Gives each test a dialog of its own, a fresh store and a configuration file in a temporary
// folder. Tests either call Open and drive the hidden dialog directly, or go through RunModal when
// the way it closes matters. What was typed is checked in the store, and what was saved is checked
// in the file.
class SettingsDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before the dialog is built, so that an assertion raised while building it
        // counts as a test failure too.
        previousAssertHandler = wxSetAssertHandler(FailOnAssert);
        // CreateTempFileName also creates the file, which reserves a unique name. The file is
        // removed and a folder takes over its name, so the configuration and whatever is written
        // beside it can be deleted together.
        folder = wxFileName::CreateTempFileName("dmdialog");
        wxRemoveFile(folder);
        ASSERT_TRUE(wxFileName::Mkdir(folder));
        configPath = folder + "/duomark";
        // The configuration is global to the toolkit. It is replaced before the dialog exists, so
        // nothing the dialog does can reach the user's own file, and the old one is kept for
        // TearDown to put back.
        previousConfig = wxConfigBase::Set(new dmConfigFile(configPath));
        dialog = new dmSettingsDialog(nullptr, &store);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse. The dialog goes first, as it works on the store and the
        // configuration; the configuration object goes before the folder holding its file; the
        // assertion handler goes last, so that trouble during the cleanup is still reported.
        delete dialog;
        delete wxConfigBase::Set(previousConfig);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        wxSetAssertHandler(previousAssertHandler);
    }

    // The dialog as it opens on whatever the store holds.
    void Open(Record record)
    {
        // The record has to be selected before InitDialog, which sends the event that fills the
        // controls from the store. ShowModal sends the same event, so the hidden dialog ends up
        // with the contents a user would see.
        store.Select(store.*record);
        dialog->InitDialog();
    }

    // Opens the dialog modally, runs the actions inside its loop and returns how it ended.
    int RunModal(const std::function<void()>& actions)
    {
        // ShowModal does not return until the dialog is closed, so the actions are queued
        // beforehand and run once its loop handles pending events.
        dialog->CallAfter([this, actions] {
            actions();
            // Actions that fail to close the dialog would leave the loop running and the test
            // hanging. It is ended here with wxID_NONE, which matches neither OK nor Cancel, so
            // the caller's check of the result fails as well.
            if (dialog->IsModal())
            {
                ADD_FAILURE() << "the dialog is still open";
                dialog->EndModal(wxID_NONE);
            }
        });
        return dialog->ShowModal();
    }

    // Takes the typed text into the store without pressing a button: the validators of the panel's
    // controls run first, then the dialog reads its fields. This lets a test look at the reading
    // by itself, with no closing or saving involved.
    void ReadBack()
    {
        dialog->panel->TransferDataFromWindow();
        dialog->ReadFields();
    }

    wxAssertHandler_t previousAssertHandler = nullptr;
    wxString folder;
    wxString configPath;
    // The configuration that was global before the test; it may be null, and TearDown hands it
    // back as it was.
    wxConfigBase* previousConfig = nullptr;
    dmSettingsStore store;
    // Has no parent window that would delete it, so the fixture owns it and TearDown deletes it.
    dmSettingsDialog* dialog = nullptr;
};

// The dialog is examined just as its constructor leaves it: neither Open nor ShowModal has run.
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
    // A window lists its children in the order they were created, which is also the order Tab
    // follows. Creating a control in another place therefore changes the keyboard navigation and
    // fails here, as does adding one without listing it. Black's start row has its own order, with
    // the units ahead of the fields.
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
        d.incrementLabel, d.incrementCtrl, d.movesLabel, d.movesCtrl, d.incrementUnit, d.resetButton,
        d.cancelButton, d.okButton, d.defaultsButton,
    };
    const wxWindowList& children = d.panel->GetChildren();
    // Fatal, because the loop below steps through the array once per child and would run past its
    // end if there were more children than entries.
    ASSERT_EQ(std::size(tabOrder), children.size());
    size_t i = 0;
    for (const wxWindow* child : children)
        EXPECT_EQ(tabOrder[i++], child) << "control " << i;
}

// One dialog is opened on three records in turn, so a label or an enabled state left over from the
// previous opening would show up as a difference.
TEST_F(SettingsDialogTest, OpeningShowsTheCurrentSettingAndTheGameState)
{
    struct Case
    {
        Record record;
        int programType;
        int controlType;
        const char* controlNumber;
        bool next; // Prev, Add and Del. control are disabled on every opening here
        const char* moves;
        bool movesEditable;
        const char* incrementLabel;
        const char* increment;
        bool incrementEditable;
        const char* startHours;
        const char* startMinutes;
    };
    // A single preset counts as control 1 of 1, so its moves field is disabled and shows 32767.
    // Hourglass has no increment, which disables that field too. The first tournament control has
    // others after it, so Next and the moves field are enabled.
    const Case cases[] = {
        {&dmSettingsStore::userBronstein, 1, 3, "Time control # 1 of 1", false, "32767", false, "Maximum free time:",
         "10", true, "0", "5"},
        {&dmSettingsStore::userHourglass, 1, 4, "Time control # 1 of 1", false, "32767", false, "\n( No increment )",
         "0", false, "0", "1"},
        {&dmSettingsStore::userTournament1, 0, 1, "Time control # 1 of 3", true, "40", true,
         "Increment to be added after each move:", "10", true, "2", "0"},
    };
    // The hours, minutes and seconds differ from one another and between the sides, so a field
    // filled from the wrong unit or the wrong player is noticed.
    store.whiteCurrentTime = dmTime(1, 2, 3, 4);
    store.blackCurrentTime = dmTime(0, 45, 6, 0);
    store.whiteMoveNum = 17;
    store.blackMoveNum = 16;
    store.whitesSide = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.controlNumber + std::string(" ") + c.incrementLabel);
        Open(c.record);
        dmSettingsDialog& d = *dialog;
        EXPECT_EQ(c.programType, d.programTypeBox->GetSelection());
        EXPECT_EQ(c.controlType, d.controlTypeBox->GetSelection());
        EXPECT_EQ(1, d.whitesSideBox->GetSelection());
        EXPECT_EQ(c.controlNumber, d.controlNumberLabel->GetLabel());
        EXPECT_FALSE(d.prevButton->IsEnabled());
        EXPECT_EQ(c.next, d.nextButton->IsEnabled());
        // Add is off on all three openings for two reasons: a single preset has no further
        // controls, and the tournament already has its three. Del. control is off in the
        // tournament because the first control is shown, not the third.
        EXPECT_FALSE(d.addControlButton->IsEnabled());
        EXPECT_FALSE(d.delControlButton->IsEnabled());
        EXPECT_EQ(c.moves, d.movesCtrl->GetValue());
        EXPECT_EQ(c.movesEditable, d.movesCtrl->IsEnabled());
        EXPECT_EQ(c.movesEditable ? "Moves required to make control:" : "(N/A)", d.movesLabel->GetLabel());
        EXPECT_EQ(c.incrementLabel, d.incrementLabel->GetLabel());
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

// The tournament's navigation, walked with the buttons through both numbers of controls.
TEST_F(SettingsDialogTest, NavigationFollowsTheControlShownAndTheNumberOfControls)
{
    using Button = wxButton* dmSettingsDialog::*;
    // The buttons are named by pointer to member because the table is built without reference to a
    // particular dialog; the loop applies them to the fixture's one.
    struct Step
    {
        Button press; // nullptr: the opening
        int control;
        int count;
        bool prev, next, add, del;
        bool movesEditable;
    };
    // Each row holds the state after its press and depends on the rows before it. Prev needs a
    // control before the one shown, Next one after it, Add a count of two, and Del. control the
    // third control on show. The moves can be edited exactly when Next is enabled, since the last
    // control has no moves to make. Pressing Add on control 1 of 2 jumps straight to control 3.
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
    };
    const Record controls[] = {&dmSettingsStore::userTournament1, &dmSettingsStore::userTournament2,
                               &dmSettingsStore::userTournament3};
    Open(&dmSettingsStore::userTournament1);
    int stepNumber = 0;
    for (const Step& s : walk)
    {
        SCOPED_TRACE("step " + std::to_string(stepNumber++));
        // The first row checks the opening itself, so nothing is pressed.
        if (s.press)
            Click(dialog->*s.press);
        dmSettingsDialog& d = *dialog;
        EXPECT_EQ(store.*controls[s.control - 1], store.current);
        EXPECT_EQ(s.count, store.numControls);
        EXPECT_EQ(wxString::Format("Time control # %d of %d", s.control, s.count), d.controlNumberLabel->GetLabel());
        EXPECT_EQ(s.prev, d.prevButton->IsEnabled());
        EXPECT_EQ(s.next, d.nextButton->IsEnabled());
        EXPECT_EQ(s.add, d.addControlButton->IsEnabled());
        EXPECT_EQ(s.del, d.delControlButton->IsEnabled());
        EXPECT_EQ(s.movesEditable, d.movesCtrl->IsEnabled());
        EXPECT_EQ(s.movesEditable ? "Moves required to make control:" : "(N/A)", d.movesLabel->GetLabel());
        // The last control shows 32767 whichever control that is: the third of three, or the
        // second once the third has been deleted.
        if (!s.movesEditable)
        {
            EXPECT_EQ("32767", d.movesCtrl->GetValue());
        }
        // The count is stored in each tournament record as well as in the store, and adding or
        // deleting has to change all of them, including the records not on show.
        for (Record control : controls)
            EXPECT_EQ(s.count, (store.*control)->numControls);
    }
}

// Deleting the third control takes it out of the count but keeps its record, so adding it again
// shows the values it had, including those typed just before the deletion.
TEST_F(SettingsDialogTest, AddControlBringsBackTheThirdControlAndSetsTwentyMovesForTheSecond)
{
    // Differs from the 20 expected at the end, which shows that Add sets the second control's
    // moves anew and does not bring back what they were.
    store.userTournament2->movesRequired = 35;
    Open(&dmSettingsStore::userTournament3);
    // ChangeValue sends no event, so the store knows nothing of these values until Del. control
    // reads the fields. Without that reading they would be lost when control 2 is shown.
    dialog->whiteStartMinutesCtrl->ChangeValue("45");
    dialog->blackStartHoursCtrl->ChangeValue("0");
    dialog->incrementCtrl->ChangeValue("7");

    Click(dialog->delControlButton);
    EXPECT_EQ(store.userTournament2, store.current);
    EXPECT_EQ("1", dialog->whiteStartHoursCtrl->GetValue()); // control 2's own hour

    Click(dialog->addControlButton);
    EXPECT_EQ(store.userTournament3, store.current);
    EXPECT_EQ("45", dialog->whiteStartMinutesCtrl->GetValue());
    EXPECT_EQ("0", dialog->blackStartHoursCtrl->GetValue());
    EXPECT_EQ("7", dialog->incrementCtrl->GetValue());
    // 45 minutes are 2,700,000 ms and 7 seconds are 7000 ms: the record itself holds the typed
    // values, not just the fields.
    EXPECT_EQ(45 * 60000, store.userTournament3->whiteStartTime.GetMilliseconds());
    EXPECT_EQ(7000, store.userTournament3->duration);
    EXPECT_EQ(20, store.userTournament2->movesRequired);
}

// In a tournament a change of mode alters the record on show, where in a single game it moves to
// another record. An increment of zero makes no sense outside Standard, so the change fills one
// in.
TEST_F(SettingsDialogTest, TournamentControlGetsTenSecondsWhenItLeavesStandardAndNoneWhenItReturns)
{
    store.userTournament1->controlType = 0;
    store.userTournament1->duration = 0;
    Open(&dmSettingsStore::userTournament1);
    EXPECT_EQ("\n( No increment )", dialog->incrementLabel->GetLabel());
    EXPECT_FALSE(dialog->incrementCtrl->IsEnabled());

    // The duration is 0, so the new mode gets 10 seconds, stored as 10000 ms.
    Choose(dialog->controlTypeBox, 3);
    EXPECT_EQ("Maximum free time:", dialog->incrementLabel->GetLabel());
    EXPECT_EQ("10", dialog->incrementCtrl->GetValue());
    EXPECT_TRUE(dialog->incrementCtrl->IsEnabled());
    EXPECT_EQ(3, store.userTournament1->controlType);
    EXPECT_EQ(10000, store.userTournament1->duration);

    Choose(dialog->controlTypeBox, 0);
    EXPECT_EQ("\n( No increment )", dialog->incrementLabel->GetLabel());
    EXPECT_EQ("0", dialog->incrementCtrl->GetValue());
    EXPECT_FALSE(dialog->incrementCtrl->IsEnabled());
    EXPECT_FALSE(dialog->incrementUnit->IsEnabled());

    // OK reads the fields once more, and that must not bring an increment back. The dialog was not
    // shown modally here, so its outcome is taken from the return code.
    Click(dialog->okButton);
    EXPECT_EQ(wxID_OK, dialog->GetReturnCode());
    EXPECT_EQ(0, store.userTournament1->controlType);
    EXPECT_EQ(0, store.userTournament1->duration);
}

// Changing the mode of a tournament control reads the fields first, so a typed increment counts.
TEST_F(SettingsDialogTest, TournamentModeChangeKeepsWhatWasTyped)
{
    Open(&dmSettingsStore::userTournament1);
    dialog->incrementCtrl->ChangeValue("3");
    dialog->whiteStartHoursCtrl->ChangeValue("4");
    // The typed 3 is already in the record when the mode changes. As it is not zero it stays, as
    // 3000 ms, and is not replaced by the 10 seconds.
    Choose(dialog->controlTypeBox, 5);
    EXPECT_EQ("Maximum time for each move:", dialog->incrementLabel->GetLabel());
    EXPECT_EQ("3", dialog->incrementCtrl->GetValue());
    EXPECT_EQ(3000, store.userTournament1->duration);
    EXPECT_EQ(4 * 3600000, store.userTournament1->whiteStartTime.GetMilliseconds());

    // A typed zero is replaced by 10 seconds even between two modes that both have an increment:
    // the zero decides, not the mode that was left.
    dialog->incrementCtrl->ChangeValue("0");
    Choose(dialog->controlTypeBox, 2);
    EXPECT_EQ("10", dialog->incrementCtrl->GetValue());
    EXPECT_EQ(10000, store.userTournament1->duration);
}

// In a single game each mode has a record of its own. Choosing a mode reads the fields into the
// record being left, then shows the other, while the clocks and move numbers belong to the store
// and stay the same.
TEST_F(SettingsDialogTest, SingleModeSwitchingKeepsEachPresetsOwnEditsAndTheClocks)
{
    store.whiteCurrentTime = dmTime(0, 3, 0, 0);
    store.whiteMoveNum = 12;
    Open(&dmSettingsStore::userIncrement);
    dialog->whiteStartMinutesCtrl->ChangeValue("7");
    dialog->incrementCtrl->ChangeValue("4");

    Choose(dialog->controlTypeBox, 0);
    EXPECT_EQ(store.userStandard, store.current);
    EXPECT_EQ("1", dialog->whiteStartHoursCtrl->GetValue());
    EXPECT_EQ("0", dialog->whiteStartMinutesCtrl->GetValue());
    EXPECT_EQ("0", dialog->incrementCtrl->GetValue());
    // The edits went to the increment record, although the fields now show Standard's one hour: 7
    // minutes are 420,000 ms and 4 seconds are 4000 ms.
    EXPECT_EQ(7 * 60000, store.userIncrement->whiteStartTime.GetMilliseconds());
    EXPECT_EQ(4000, store.userIncrement->duration);
    EXPECT_EQ("3", dialog->whiteCurrentMinutesCtrl->GetValue());
    EXPECT_EQ(3 * 60000, store.whiteCurrentTime.GetMilliseconds());
    EXPECT_EQ(12, store.whiteMoveNum);

    Choose(dialog->controlTypeBox, 1);
    EXPECT_EQ(store.userIncrement, store.current);
    EXPECT_EQ("7", dialog->whiteStartMinutesCtrl->GetValue());
    EXPECT_EQ("4", dialog->incrementCtrl->GetValue());
    // Standard's record still has its hour, so the 7 minutes typed for the other mode did not
    // spill into it on either switch.
    EXPECT_EQ(3600000, store.userStandard->whiteStartTime.GetMilliseconds());
}

TEST_F(SettingsDialogTest, ProgramTypeGoesToThePresetOfTheControlsModeAndBackToControlOne)
{
    // Control 2 gets a mode different from control 1's, so that arriving at the Gong preset proves
    // the mode was taken from the control on show and not from the first one.
    store.userTournament2->controlType = 5;
    Open(&dmSettingsStore::userTournament1);
    Click(dialog->nextButton);

    Choose(dialog->programTypeBox, 1);
    EXPECT_EQ(store.userGong, store.current);
    EXPECT_EQ(1, store.settingType);
    EXPECT_EQ(5, dialog->controlTypeBox->GetSelection());
    EXPECT_EQ("Time control # 1 of 1", dialog->controlNumberLabel->GetLabel());
    for (wxButton* b : {dialog->prevButton, dialog->nextButton, dialog->addControlButton, dialog->delControlButton})
        EXPECT_FALSE(b->IsEnabled());
    EXPECT_EQ("(N/A)", dialog->movesLabel->GetLabel());

    // Going back does not return to control 2, where the tournament was left; it starts again at
    // control 1, with that control's mode and its 40 moves.
    Choose(dialog->programTypeBox, 0);
    EXPECT_EQ(store.userTournament1, store.current);
    EXPECT_EQ(0, store.settingType);
    EXPECT_EQ(1, dialog->controlTypeBox->GetSelection());
    EXPECT_EQ("Time control # 1 of 3", dialog->controlNumberLabel->GetLabel());
    EXPECT_TRUE(dialog->nextButton->IsEnabled());
    EXPECT_EQ("40", dialog->movesCtrl->GetValue());
}

// Defaults works on the record and refills the controls from the store without reading them first.
// The game state is not part of a record, so it is shown again as the store has it.
TEST_F(SettingsDialogTest, DefaultsRestoresTheShownSettingAndDropsWhatWasTyped)
{
    store.userBronstein->whiteStartTime = dmTime(0, 9, 0, 0);
    store.userBronstein->duration = 20000;
    store.whiteMoveNum = 8;
    Open(&dmSettingsStore::userBronstein);
    // Neither typed value may survive: the 44 gives way to the preset's 5 minutes, and the 30 to
    // the 8 moves still in the store.
    dialog->blackStartMinutesCtrl->ChangeValue("44");
    dialog->whiteMoveNumCtrl->ChangeValue("30");

    Click(dialog->defaultsButton);
    EXPECT_EQ("5", dialog->whiteStartMinutesCtrl->GetValue());
    EXPECT_EQ("5", dialog->blackStartMinutesCtrl->GetValue());
    EXPECT_EQ("10", dialog->incrementCtrl->GetValue());
    EXPECT_EQ("8", dialog->whiteMoveNumCtrl->GetValue());
    EXPECT_EQ(5 * 60000, store.userBronstein->whiteStartTime.GetMilliseconds());
    EXPECT_EQ(10000, store.userBronstein->duration);
    EXPECT_EQ(8, store.whiteMoveNum);
}

// After Del. control, Defaults on control 2 brings back its three controls, so it is no longer the
// last one and its moves become editable again.
TEST_F(SettingsDialogTest, DefaultsOnASecondControlOfTwoReopensItsMovesRow)
{
    Open(&dmSettingsStore::userTournament3);
    Click(dialog->delControlButton);
    // Confirms the starting point: without the disabled moves row, the checks after Defaults would
    // prove nothing.
    ASSERT_EQ("(N/A)", dialog->movesLabel->GetLabel());

    Click(dialog->defaultsButton);
    EXPECT_EQ(3, store.numControls);
    EXPECT_EQ("Time control # 2 of 3", dialog->controlNumberLabel->GetLabel());
    EXPECT_EQ("Moves required to make control:", dialog->movesLabel->GetLabel());
    EXPECT_EQ("20", dialog->movesCtrl->GetValue());
    EXPECT_TRUE(dialog->movesCtrl->IsEnabled());
    EXPECT_TRUE(dialog->nextButton->IsEnabled());
}

// The keys go straight to the validators, so neither keyboard focus nor a visible window is
// needed.
TEST_F(SettingsDialogTest, FieldsAcceptOnlyNumericKeys)
{
    struct Key
    {
        int code;
        bool accepted;
    };
    // The comma, minus and point pass along with the digits, and so does Backspace, without which
    // a field could not be corrected. A plus sign or an exponent's e is refused.
    const Key keys[] = {{'0', true}, {'7', true}, {',', true}, {'-', true},     {'.', true},
                        {WXK_BACK, true}, {'a', false}, {'Z', false}, {' ', false}, {'/', false}, {'e', false}, {'+', false}};
    for (wxTextCtrl* field : {dialog->whiteStartHoursCtrl, dialog->incrementCtrl, dialog->movesCtrl})
    {
        wxValidator* validator = field->GetValidator();
        ASSERT_NE(nullptr, validator);
        for (const Key& k : keys)
        {
            wxKeyEvent event(wxEVT_CHAR);
            event.m_keyCode = k.code;
            event.m_uniChar = static_cast<wxChar>(k.code);
            event.SetEventObject(field);
            validator->ProcessEvent(event);
            // A validator lets a key through by leaving the event skipped, so that the control
            // still handles it; a refused key is not skipped and goes no further.
            EXPECT_EQ(k.accepted, event.GetSkipped()) << "key " << k.code;
        }
    }
    const auto* textValidator = dynamic_cast<wxTextValidator*>(dialog->whiteMoveNumCtrl->GetValidator());
    ASSERT_NE(nullptr, textValidator);
    // IsValid returns an error message, empty when the text is accepted. It looks at the
    // characters and not at the number they form, so "-1,5" passes here although reading stops at
    // the comma.
    EXPECT_FALSE(textValidator->IsValid("12a").empty());
    EXPECT_TRUE(textValidator->IsValid("-1,5").empty());
}

// The fields read the way atoi reads, but a number too large for a millisecond count stops at the
// 32-bit limits instead of wrapping round.
TEST_F(SettingsDialogTest, TypedTextReadsAsItsLeadingNumberSaturated)
{
    using Field = wxTextCtrl* dmSettingsDialog::*;
    using Read = int (*)(const dmSettingsStore&);
    // These lambdas capture nothing, which lets them convert to the plain function pointers the
    // table holds.
    const Read whiteMove = [](const dmSettingsStore& s) { return s.whiteMoveNum; };
    const Read blackMove = [](const dmSettingsStore& s) { return s.blackMoveNum; };
    const Read duration = [](const dmSettingsStore& s) { return s.current->duration; };
    const Read whiteStart = [](const dmSettingsStore& s) { return s.current->whiteStartTime.GetMilliseconds(); };
    const Read blackNow = [](const dmSettingsStore& s) { return s.blackCurrentTime.GetMilliseconds(); };
    const Read whiteNow = [](const dmSettingsStore& s) { return s.whiteCurrentTime.GetMilliseconds(); };
    struct Case
    {
        Field field;
        const char* text;
        Read read;
        int expected;
    };
    // Reading stops at the first character that cannot continue the number: "12-4" gives 12 and an
    // empty field 0. Saturation applies after the conversion to milliseconds: 2147484 seconds
    // would be 2,147,484,000, just above the limit of 2,147,483,647. A unit may exceed its usual
    // range, so 90 minutes count as 5,400,000 ms.
    const Case cases[] = {
        {&dmSettingsDialog::whiteMoveNumCtrl, "", whiteMove, 0},
        {&dmSettingsDialog::whiteMoveNumCtrl, "1,5", whiteMove, 1},
        {&dmSettingsDialog::blackMoveNumCtrl, "-3", blackMove, -3},
        {&dmSettingsDialog::blackMoveNumCtrl, "12-4", blackMove, 12},
        {&dmSettingsDialog::whiteMoveNumCtrl, "99999999999", whiteMove, INT_MAX},
        {&dmSettingsDialog::whiteMoveNumCtrl, "-99999999999", whiteMove, INT_MIN},
        {&dmSettingsDialog::incrementCtrl, "1,5", duration, 1000},
        {&dmSettingsDialog::incrementCtrl, "", duration, 0},
        {&dmSettingsDialog::incrementCtrl, "-3", duration, -3000},
        {&dmSettingsDialog::incrementCtrl, "2147484", duration, INT_MAX},
        {&dmSettingsDialog::incrementCtrl, "-99999999999", duration, INT_MIN},
        {&dmSettingsDialog::whiteStartHoursCtrl, "99999999", whiteStart, INT_MAX},
        {&dmSettingsDialog::blackCurrentHoursCtrl, "-99999999", blackNow, INT_MIN},
        {&dmSettingsDialog::whiteCurrentMinutesCtrl, "90", whiteNow, 90 * 60000},
    };
    dmSettingsStore pristine;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("typed \"") + c.text + "\"");
        // Each case starts from the same contents, or the extreme values read in one case would be
        // shown and read back in the next. Open comes after the copy so that the fields are filled
        // from the restored store.
        store.CopyFrom(pristine);
        Open(&dmSettingsStore::userIncrement);
        (dialog->*c.field)->ChangeValue(c.text);
        ReadBack();
        EXPECT_EQ(c.expected, c.read(store));
    }
}

// The fields show whole seconds, so reading them back could cut a running clock by up to a second
// on every OK.
TEST_F(SettingsDialogTest, RemainingTimesKeepTheirTenthsAndStartTimesDropThem)
{
    store.whiteCurrentTime = dmTime(299700); // 4 min 59.7 s
    store.blackCurrentTime = dmTime(-1500);
    store.userIncrement->whiteStartTime = dmTime(299700);
    Open(&dmSettingsStore::userIncrement);
    EXPECT_EQ("0", dialog->whiteCurrentHoursCtrl->GetValue());
    EXPECT_EQ("4", dialog->whiteCurrentMinutesCtrl->GetValue());
    EXPECT_EQ("59", dialog->whiteCurrentSecondsCtrl->GetValue());

    ReadBack();
    // The fields say 4:59, yet the 700 ms beyond that are still there, and a clock below zero
    // keeps its fraction as well. The start time, with the same 299700, comes back as 299000.
    EXPECT_EQ(299700, store.whiteCurrentTime.GetMilliseconds());
    EXPECT_EQ(7, store.whiteCurrentTime.GetTenths());
    EXPECT_EQ(-1500, store.blackCurrentTime.GetMilliseconds());
    EXPECT_EQ(299000, store.userIncrement->whiteStartTime.GetMilliseconds());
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
    // The same dialog and store serve all three rounds, so a copy for Cancel that was kept from an
    // earlier opening would be caught too.
    for (Close how : {Close::cancelButton, Close::escape, Close::closeBox})
    {
        SCOPED_TRACE("closed by way " + std::to_string(static_cast<int>(how)));
        // None of these values is one that the reset leaves behind, so a field that Cancel forgot
        // to restore cannot go unnoticed.
        store.Select(store.userTournament2);
        store.whiteCurrentTime = dmTime(0, 10, 0, 3);
        store.blackCurrentTime = dmTime(0, 20, 0, 0);
        store.whiteMoveNum = 15;
        store.blackMoveNum = 14;
        store.whosTurn = 1;
        store.activityLevel = 1;
        store.whitesSide = 1;
        store.SaveAll();
        // Taken after the save, so there are bytes to compare with; an empty reading would match a
        // missing file at the end.
        const std::string fileBefore = FileBytes(configPath);
        ASSERT_FALSE(fileBefore.empty());
        // A separate store holds the expected contents, since the dialog changes the fixture's
        // store in place.
        dmSettingsStore before;
        before.CopyFrom(store);

        const int result = RunModal([&] {
            dialog->whiteStartMinutesCtrl->ChangeValue("33");
            dialog->whitesSideBox->SetSelection(0);
            // Reset reads the fields before it acts, then returns to the first control and gives
            // both clocks its start time. Two hours are 7,200,000 ms.
            Click(dialog->resetButton);
            EXPECT_EQ(store.userTournament1, store.current);
            EXPECT_EQ(2 * 3600000, store.whiteCurrentTime.GetMilliseconds());
            EXPECT_EQ(2 * 3600000, store.blackCurrentTime.GetMilliseconds());
            EXPECT_EQ(1, store.whiteMoveNum);
            EXPECT_EQ(1, store.blackMoveNum);
            EXPECT_EQ(0, store.whosTurn);
            EXPECT_EQ(0, store.activityLevel);
            EXPECT_EQ("2", dialog->whiteCurrentHoursCtrl->GetValue());
            EXPECT_EQ("1", dialog->blackMoveNumCtrl->GetValue());
            // The typed 33 minutes reached control 2, together with its own hour: 1,980,000 +
            // 3,600,000 ms. Cancel therefore has an edited record to undo, besides the game state.
            EXPECT_EQ(33 * 60000 + 3600000, store.userTournament2->whiteStartTime.GetMilliseconds());

            switch (how)
            {
            case Close::cancelButton:
                Click(dialog->cancelButton);
                break;
            case Close::escape:
            {
                // Sent from a text field, where the focus would be while typing, and passed up to
                // the dialog, which treats Escape as Cancel.
                wxKeyEvent escape(wxEVT_CHAR_HOOK);
                escape.m_keyCode = WXK_ESCAPE;
                escape.SetEventObject(dialog->whiteStartMinutesCtrl);
                dialog->whiteStartMinutesCtrl->ProcessWindowEvent(escape);
                break;
            }
            case Close::closeBox:
                // Sends the close event that the window's close box would cause.
                dialog->Close();
                break;
            }
        });
        EXPECT_EQ(wxID_CANCEL, result);
        EXPECT_FALSE(dialog->IsShown());
        ExpectSameContents(before, store);
        EXPECT_EQ(fileBefore, FileBytes(configPath));
    }
}

// No record is chosen here, so the dialog opens on the one a new store starts with, which the file
// names as UserIncrement below.
TEST_F(SettingsDialogTest, OkWritesThePresetsAndTheClockStateToTheFile)
{
    const int result = RunModal([&] {
        dialog->whiteStartMinutesCtrl->ChangeValue("7");
        dialog->blackMoveNumCtrl->ChangeValue("9");
        dialog->whitesSideBox->SetSelection(1);
        Click(dialog->okButton);
    });
    EXPECT_EQ(wxID_OK, result);
    EXPECT_EQ(1, store.whitesSide);

    // A second configuration object reads the file from disk, so values that OK had left in the
    // memory of the first would not be found. The defaults given to the reads differ from the
    // expected values, so a missing entry fails.
    dmConfigFile written(configPath);
    EXPECT_EQ(7 * 60000, written.ReadLong("/UserIncrement/WhiteStartTime", 0));
    EXPECT_EQ(9, written.ReadLong("/TimerState/BlackMoveNum", 0));
    EXPECT_EQ(1, written.ReadLong("/TimerState/WhitesSide", 0));
    EXPECT_EQ("UserIncrement", written.Read("/TimerState/CurrentSetting", ""));
    // OK writes every group, not just those holding a changed value.
    for (const char* group : dmSettingsStore::groupNames)
        EXPECT_TRUE(written.HasGroup(group)) << group;
}

// The constraints are applied at the built size and again on every resize.
TEST_F(SettingsDialogTest, LayoutFollowsTheConstraintsAtAnySize)
{
    dialog->Show();
    for (const wxSize size : {wxSize(620, 600), wxSize(800, 700), wxSize(500, 500)})
    {
        SCOPED_TRACE(wxString::Format("%d x %d", size.x, size.y).utf8_string());
        dialog->SetSize(size);
        // The new size takes effect through events, so they have to run before any rectangle is
        // measured.
        dmPumpEvents();
        const wxSize client = dialog->GetClientSize();
        const wxRect panel = dialog->panel->GetRect();
        EXPECT_EQ(wxRect(5, 2, client.x, client.y), panel);

        // Percentages are of the panel's size and round down to whole pixels: a panel of 620 by
        // 600 gives a box of 310 by 60.
        EXPECT_EQ(wxRect(10, 5, panel.width * 50 / 100, panel.height * 10 / 100), dialog->programTypeBox->GetRect());
        const wxRect sideBox = dialog->whitesSideBox->GetRect();
        const wxRect cancel = dialog->cancelButton->GetRect();
        const wxRect ok = dialog->okButton->GetRect();
        // The buttons are placed from right to left: Cancel ends where the side box ends, and OK
        // ends 10 pixels before Cancel begins.
        EXPECT_EQ(sideBox.x + sideBox.width, cancel.x + cancel.width);
        EXPECT_EQ(ok.x + ok.width + 10, cancel.x);
        EXPECT_EQ(cancel.y, ok.y);
        EXPECT_EQ(dialog->addControlButton->GetSize().x, ok.width);

        // A relabelled label keeps the size the constraints gave it.
        const wxSize incrementLabel = dialog->incrementLabel->GetSize();
        // This changes the increment label's text, and a static text may resize itself to fit a
        // new label, which would undo the layout.
        Choose(dialog->controlTypeBox, 0);
        EXPECT_EQ(incrementLabel, dialog->incrementLabel->GetSize());
        // Returns to the earlier mode, so that the next size again starts with a change of label.
        Choose(dialog->controlTypeBox, 1);
    }
    dialog->Hide();
}
} // namespace
