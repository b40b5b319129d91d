/*
 * Moves settings between a dmSettingsStore and the controls of a wxWidgets dialog in two stages:
 * FillFields and ReadFields copy between the store and the member strings, and the panel's
 * transfers copy between those strings and the controls. A handler that keeps what was typed
 * therefore transfers from the window before it calls ReadFields. The fields stand for the record
 * store->current points to, so ShowSetting writes the old record back before it selects another.
 * The Update methods then fit labels, buttons and enabled states to the record shown. Edits reach
 * the store while the dialog is open; SaveAll keeps them, and copying the snapshot back undoes
 * them.
 */
#include "settings/settingsdialog.h"

#include <initializer_list>

#include <wx/button.h>
#include <wx/layout.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include "engine/saturate.h"
#include "settings/settingsstore.h"

namespace
{
// The event table below ties these ids to their handlers, so each must stay unique within the
// dialog. idMoves and idWhitesSide have no handler: their values are picked up by the next
// transfer from the window.
enum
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

// The control type codes, in the order of the Control Type box.
enum
{
    // The selected index of the box is stored as the code without any mapping, so these values and
    // the box's list of names must change together. SyncChoices also relies on typeStandard being
    // the lowest code and typeGong the highest.
    typeStandard = 0,
    typeAddAfter = 1,
    typeAddBefore = 2,
    typeBronstein = 3,
    typeHourglass = 4,
    typeGong = 5,
};

// Gives a window its layout constraints. SetConstraints hands the object over to the window, which
// deletes it, so there is no delete here. setRelations runs before this returns, which is why the
// callers' lambdas may capture locals by reference.
template <typename SetRelations>
void Constrain(wxWindow* window, SetRelations setRelations)
{
    auto* constraints = new wxLayoutConstraints;
    setRelations(*constraints);
    window->SetConstraints(constraints);
}

// Plain digits without padding, so 5 becomes "5", not the "05" that the initial "00" of the fields
// might suggest.
wxString Decimal(int value)
{
    return wxString::Format("%d", value);
}

// atoi's reading of a field, without its undefined behaviour on long digit strings.
int Number(const wxString& text)
{
    return dmParseInt(text.utf8_string());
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
wxEND_EVENT_TABLE()
// clang-format on

dmSettingsDialog::dmSettingsDialog(wxWindow* parent, dmSettingsStore* store_)
{
    // The base class was default-constructed, so no window exists until this call. CreateControls
    // needs one to centre and to be the parent of the panel, and so has to come later.
    Create(parent, wxID_ANY, "Settings", wxPoint(0, 0), wxSize(620, 600), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
           "dialog");
    store = store_;
    snapshot = std::make_unique<dmSettingsStore>();
    // FillFields follows store->current, so the store must already have a current record when it
    // is passed in. Only the member strings and choices are filled here; the controls get their
    // values from the transfer in OnInitDialog.
    FillFields();
    SyncChoices();
    CreateControls();
}

// Defined here because the header only forward-declares dmSettingsStore, and the unique_ptr
// holding the snapshot needs the complete type to delete it.
dmSettingsDialog::~dmSettingsDialog() = default;

// The shown test comes first because the base call is what walks the child controls. Returning
// false while hidden also tells wxWidgets that no further idle events are wanted.
bool dmSettingsDialog::SendIdleEvents(wxIdleEvent& event)
{
    return IsShown() && wxDialog::SendIdleEvents(event);
}

// Builds the panel and its controls and places them by constraints relative to each other.
// Constrain runs each lambda at once, so a control must be created before another one's
// constraints name it; moving a block up can hand a null pointer to the layout. Creation order is
// also the order in which Tab visits the controls.
void dmSettingsDialog::CreateControls()
{
    Centre(wxBOTH);
    SetAutoLayout(true);

    // Position and size are only placeholders for the constructors; the constraints set the real
    // ones when Layout runs.
    const wxPoint origin(0, 0);
    const wxSize none(0, 0);
    const wxSize buttonSize = wxButton::GetDefaultSize();
    // This helper and the next three read the panel member when they are called, not when they are
    // defined, so none of them may be used before the panel is created below.
    auto label = [&](const wxString& text, long style = 0) {
        return new wxStaticText(panel, wxID_ANY, text, origin, none, style);
    };
    auto button = [&](wxWindowID id, const wxString& text) {
        return new wxButton(panel, id, text, origin, buttonSize, 0, wxDefaultValidator);
    };
    // The toolkit's numeric filter also lets through the letters of an exponent and a plus sign; the
    // fields take digits, ",", "-" and "." only.
    auto field = [&](const wxString& text, wxString* boundTo, wxWindowID id = wxID_ANY) {
        // The validator keeps the pointer to the bound string and copies text both ways during the
        // panel's transfers, so the string has to be a member, not a local. The control clones the
        // validator it is given, so this local one may go out of scope.
        wxTextValidator numeric(wxFILTER_NUMERIC | wxFILTER_EXCLUDE_CHAR_LIST, boundTo);
        numeric.SetCharExcludes("eE+");
        return new wxTextCtrl(panel, id, text, origin, none, 0, numeric);
    };
    // The generic validator copies the index of the selected button to and from the bound int.
    // That int must be a valid index before each transfer to the window, which SyncChoices sees
    // to.
    auto radioBox = [&](wxWindowID id, const wxString& title, std::initializer_list<const char*> choices,
                        int* boundTo) {
        wxArrayString items;
        for (const char* choice : choices)
            items.Add(choice);
        return new wxRadioBox(panel, id, title, origin, none, items, 0, wxRA_SPECIFY_COLS, wxGenericValidator(boundTo));
    };

    // The other controls are children of this panel, not of the dialog. For this reason the
    // handlers call the transfers on the panel, and sizes given as a percentage mostly refer to
    // it.
    panel = new wxPanel(this, wxID_ANY, origin, wxSize(620, 600), wxTAB_TRAVERSAL | wxNO_BORDER);
    panel->SetAutoLayout(true);
    Constrain(panel, [&](wxLayoutConstraints& c) {
        c.top.SameAs(this, wxTop, 2);
        c.left.SameAs(this, wxLeft, 5);
        c.width.SameAs(this, wxWidth, 0);
        c.height.SameAs(this, wxHeight, 0);
    });
    panel->Centre(wxBOTH);

    programTypeBox = radioBox(idProgramType, "Program Type", {"Tournament", "Non-tournament"}, &programTypeChoice);
    Constrain(programTypeBox, [&](wxLayoutConstraints& c) {
        c.top.SameAs(panel, wxTop, 5);
        c.left.SameAs(panel, wxLeft, 10);
        c.width.PercentOf(panel, wxWidth, 50);
        c.height.PercentOf(panel, wxHeight, 10);
    });

    // UpdateControlNumber replaces this text later. Without wxST_NO_AUTORESIZE the label would
    // then shrink or grow to its new text, and the buttons placed to the right of it depend on its
    // width.
    controlNumberLabel = label("Time control # of ", wxST_NO_AUTORESIZE);
    Constrain(controlNumberLabel, [&](wxLayoutConstraints& c) {
        c.top.Below(programTypeBox, 5);
        c.left.SameAs(programTypeBox, wxLeft, 0);
        c.width.PercentOf(panel, wxWidth, 25);
        c.height.PercentOf(programTypeBox, wxHeight, 100);
    });

    // The four navigation buttons share one line to the right of the control number.
    struct NavigationButton
    {
        // The address of the member to fill, so that the loop can both create the button and store
        // it where the handlers look for it.
        wxButton** member;
        wxWindowID id;
        const char* text;
        int widthPercent;
    };
    const NavigationButton navigation[] = {
        {&prevButton, idPrev, "&Prev", 13},
        {&nextButton, idNext, "&Next", 13},
        {&addControlButton, idAddControl, "&Add control", 18},
        {&delControlButton, idDelControl, "&Del. control", 18},
    };
    // Each button hangs on the right edge of the one before it, starting from the label. Label and
    // buttons take 25 + 13 + 13 + 18 + 18 = 87 percent of the panel's width. In a panel 620 px
    // wide that is about 539 px, and with 35 px of gaps and the left margin of 10 the row ends
    // near 584.
    wxWindow* leftNeighbour = controlNumberLabel;
    for (const NavigationButton& b : navigation)
    {
        *b.member = button(b.id, b.text);
        Constrain(*b.member, [&](wxLayoutConstraints& c) {
            c.top.SameAs(controlNumberLabel, wxTop, 0);
            c.left.RightOf(leftNeighbour, leftNeighbour == controlNumberLabel ? 5 : 10);
            c.width.PercentOf(panel, wxWidth, b.widthPercent);
            c.height.PercentOf(controlNumberLabel, wxHeight, 60);
        });
        leftNeighbour = *b.member;
    }

    controlTypeBox = radioBox(idControlType, "Control Type",
                              {"Standard", "Add After", "Add Before", "Bronstein", "Hourglass", "Gong"},
                              &controlTypeChoice);
    Constrain(controlTypeBox, [&](wxLayoutConstraints& c) {
        c.top.Below(controlNumberLabel, 0);
        c.left.SameAs(controlNumberLabel, wxLeft, 0);
        // The right edge follows the last navigation button, and White's side box follows this one
        // in turn, so a change to the button widths moves the right edge of both boxes and of the
        // Cancel button.
        c.right.SameAs(delControlButton, wxRight, 0);
        c.height.SameAs(programTypeBox, wxHeight, 0);
    });

    whitesSideBox = radioBox(idWhitesSide, "White's side", {"Left", "Right"}, &whitesSideChoice);
    Constrain(whitesSideBox, [&](wxLayoutConstraints& c) {
        c.top.Below(controlTypeBox, 5);
        c.left.SameAs(controlNumberLabel, wxLeft, 0);
        c.right.SameAs(controlTypeBox, wxRight, 0);
        c.height.SameAs(controlTypeBox, wxHeight, 0);
    });

    whiteLabel = label("White", wxALIGN_CENTRE);
    Constrain(whiteLabel, [&](wxLayoutConstraints& c) {
        c.top.Below(whitesSideBox, 5);
        // A percentage of a width is a plain distance, here measured from the left edge of the
        // panel and not from that of the box. With a box 560 px wide, White's heading is centred
        // at about 212 and Black's, with 75 percent, at 420.
        c.centreX.PercentOf(whitesSideBox, wxWidth, 38);
        c.width.SameAs(prevButton, wxWidth, 0);
        c.height.PercentOf(panel, wxHeight, 5);
    });

    blackLabel = label("Black", wxALIGN_CENTRE);
    Constrain(blackLabel, [&](wxLayoutConstraints& c) {
        c.top.Below(whitesSideBox, 5);
        c.centreX.PercentOf(whitesSideBox, wxWidth, 75);
        c.width.SameAs(prevButton, wxWidth, 0);
        c.height.SameAs(whiteLabel, wxHeight, 0);
    });

    startTimeLabel = label("Start time:", wxALIGN_RIGHT);
    Constrain(startTimeLabel, [&](wxLayoutConstraints& c) {
        c.top.Below(whiteLabel, 0);
        c.left.SameAs(whitesSideBox, wxLeft, 0);
        c.width.SameAs(prevButton, wxWidth, 0);
        // Leaves room for a field with its unit underneath. In a panel 600 px high the control
        // number label is 60 px, so this row gets 51; the field takes 24, the gap 2 and the unit
        // another 24, which makes 50.
        c.height.PercentOf(controlNumberLabel, wxHeight, 86);
    });

    // A unit label sits 2 px under its field, with the field's left edge and size.
    auto unitUnder = [&](wxWindow* unit, wxWindow* fieldAbove) {
        Constrain(unit, [&](wxLayoutConstraints& c) {
            c.top.Below(fieldAbove, 2);
            c.left.SameAs(fieldAbove, wxLeft, 0);
            c.width.SameAs(fieldAbove, wxWidth, 0);
            c.height.SameAs(fieldAbove, wxHeight, 0);
        });
    };

    whiteStartHoursCtrl = field("00", &whiteStartHoursText);
    Constrain(whiteStartHoursCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(startTimeLabel, wxTop, 0);
        c.left.RightOf(startTimeLabel, 55);
        c.width.PercentOf(panel, wxWidth, 5);
        c.height.PercentOf(panel, wxHeight, 4);
    });
    whiteStartHoursUnit = label("Hr.");
    unitUnder(whiteStartHoursUnit, whiteStartHoursCtrl);

    whiteStartMinutesCtrl = field("00", &whiteStartMinutesText);
    Constrain(whiteStartMinutesCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(startTimeLabel, wxTop, 0);
        c.left.RightOf(whiteStartHoursCtrl, 10);
        c.width.SameAs(whiteStartHoursCtrl, wxWidth, 0);
        c.height.PercentOf(panel, wxHeight, 4);
    });
    whiteStartMinutesUnit = label("Min.");
    unitUnder(whiteStartMinutesUnit, whiteStartMinutesCtrl);

    whiteStartSecondsCtrl = field("00", &whiteStartSecondsText);
    Constrain(whiteStartSecondsCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(startTimeLabel, wxTop, 0);
        c.left.RightOf(whiteStartMinutesCtrl, 10);
        c.width.SameAs(whiteStartMinutesCtrl, wxWidth, 0);
        c.height.PercentOf(panel, wxHeight, 4);
    });
    whiteStartSecondsUnit = label("Sec.");
    unitUnder(whiteStartSecondsUnit, whiteStartSecondsCtrl);

    // Black's start row hangs from its unit labels, which are centred under the "Black" heading.
    blackStartMinutesUnit = label("Min.");
    // The minutes unit is placed first and the hours and seconds units hang to its left and right,
    // so the three together are centred. The fields then take their left edges from the units, the
    // reverse of White's row.
    Constrain(blackStartMinutesUnit, [&](wxLayoutConstraints& c) {
        c.top.SameAs(whiteStartMinutesUnit, wxTop, 0);
        c.centreX.SameAs(blackLabel, wxCentreX, 0);
        c.width.SameAs(whiteStartMinutesUnit, wxWidth, 0);
        c.height.SameAs(whiteStartMinutesUnit, wxHeight, 0);
    });
    blackStartHoursUnit = label("Hr.");
    Constrain(blackStartHoursUnit, [&](wxLayoutConstraints& c) {
        c.top.SameAs(blackStartMinutesUnit, wxTop, 0);
        c.right.LeftOf(blackStartMinutesUnit, 10);
        c.width.SameAs(blackStartMinutesUnit, wxWidth, 0);
        c.height.SameAs(blackStartMinutesUnit, wxHeight, 0);
    });
    blackStartSecondsUnit = label("Sec.");
    Constrain(blackStartSecondsUnit, [&](wxLayoutConstraints& c) {
        c.top.SameAs(blackStartMinutesUnit, wxTop, 0);
        c.left.RightOf(blackStartMinutesUnit, 10);
        c.width.SameAs(blackStartMinutesUnit, wxWidth, 0);
        c.height.SameAs(blackStartMinutesUnit, wxHeight, 0);
    });

    blackStartHoursCtrl = field("00", &blackStartHoursText);
    Constrain(blackStartHoursCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(whiteStartHoursCtrl, wxTop, 0);
        c.left.SameAs(blackStartHoursUnit, wxLeft, 0);
        c.width.SameAs(whiteStartHoursCtrl, wxWidth, 0);
        c.height.SameAs(whiteStartHoursCtrl, wxHeight, 0);
    });
    blackStartMinutesCtrl = field("00", &blackStartMinutesText);
    Constrain(blackStartMinutesCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(whiteStartHoursCtrl, wxTop, 0);
        c.left.SameAs(blackStartMinutesUnit, wxLeft, 0);
        c.width.SameAs(whiteStartMinutesCtrl, wxWidth, 0);
        c.height.SameAs(whiteStartMinutesCtrl, wxHeight, 0);
    });
    blackStartSecondsCtrl = field("00", &blackStartSecondsText);
    Constrain(blackStartSecondsCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(whiteStartHoursCtrl, wxTop, 0);
        c.left.SameAs(blackStartSecondsUnit, wxLeft, 0);
        c.width.SameAs(blackStartSecondsUnit, wxWidth, 0);
        c.height.SameAs(blackStartSecondsUnit, wxHeight, 0);
    });

    currentTimeLabel = label("Current time remaining:", wxALIGN_RIGHT);
    Constrain(currentTimeLabel, [&](wxLayoutConstraints& c) {
        c.top.Below(startTimeLabel, 10);
        c.left.SameAs(startTimeLabel, wxLeft, 0);
        c.width.SameAs(startTimeLabel, wxWidth, 0);
        c.height.SameAs(startTimeLabel, wxHeight, 0);
    });

    whiteCurrentHoursCtrl = field("00", &whiteCurrentHoursText);
    Constrain(whiteCurrentHoursCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(currentTimeLabel, wxTop, 0);
        c.left.RightOf(currentTimeLabel, 55);
        c.width.PercentOf(panel, wxWidth, 5);
        c.height.PercentOf(panel, wxHeight, 4);
    });
    whiteCurrentHoursUnit = label("Hr.");
    unitUnder(whiteCurrentHoursUnit, whiteCurrentHoursCtrl);

    whiteCurrentMinutesCtrl = field("00", &whiteCurrentMinutesText);
    Constrain(whiteCurrentMinutesCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(currentTimeLabel, wxTop, 0);
        c.left.RightOf(whiteCurrentHoursCtrl, 10);
        c.width.SameAs(whiteCurrentHoursCtrl, wxWidth, 0);
        c.height.PercentOf(panel, wxHeight, 4);
    });
    whiteCurrentMinutesUnit = label("Min.");
    unitUnder(whiteCurrentMinutesUnit, whiteCurrentMinutesCtrl);

    whiteCurrentSecondsCtrl = field("00", &whiteCurrentSecondsText);
    Constrain(whiteCurrentSecondsCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(currentTimeLabel, wxTop, 0);
        c.left.RightOf(whiteCurrentMinutesCtrl, 10);
        c.width.SameAs(whiteCurrentMinutesCtrl, wxWidth, 0);
        c.height.PercentOf(panel, wxHeight, 4);
    });
    whiteCurrentSecondsUnit = label("Sec.");
    unitUnder(whiteCurrentSecondsUnit, whiteCurrentSecondsCtrl);

    // Black's current row lines up with Black's start row.
    auto alignWithStart = [&](wxWindow* current, wxWindow* start) {
        Constrain(current, [&](wxLayoutConstraints& c) {
            c.top.SameAs(currentTimeLabel, wxTop, 0);
            c.left.SameAs(start, wxLeft, 0);
            c.width.SameAs(start, wxWidth, 0);
            c.height.SameAs(start, wxHeight, 0);
        });
    };

    blackCurrentHoursCtrl = field("00", &blackCurrentHoursText);
    alignWithStart(blackCurrentHoursCtrl, blackStartHoursCtrl);
    blackCurrentHoursUnit = label("Hr.");
    unitUnder(blackCurrentHoursUnit, blackCurrentHoursCtrl);

    blackCurrentMinutesCtrl = field("00", &blackCurrentMinutesText);
    alignWithStart(blackCurrentMinutesCtrl, blackStartMinutesCtrl);
    blackCurrentMinutesUnit = label("Min.");
    unitUnder(blackCurrentMinutesUnit, blackCurrentMinutesCtrl);

    blackCurrentSecondsCtrl = field("00", &blackCurrentSecondsText);
    Constrain(blackCurrentSecondsCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(currentTimeLabel, wxTop, 0);
        c.left.RightOf(blackCurrentMinutesCtrl, 10);
        c.width.SameAs(blackCurrentMinutesCtrl, wxWidth, 0);
        c.height.PercentOf(panel, wxHeight, 4);
    });
    blackCurrentSecondsUnit = label("Sec.");
    unitUnder(blackCurrentSecondsUnit, blackCurrentSecondsCtrl);

    moveNumberLabel = label("Current move #:", wxALIGN_RIGHT);
    Constrain(moveNumberLabel, [&](wxLayoutConstraints& c) {
        c.top.Below(currentTimeLabel, 10);
        c.left.SameAs(currentTimeLabel, wxLeft, 0);
        c.width.SameAs(currentTimeLabel, wxWidth, 0);
        c.height.SameAs(currentTimeLabel, wxHeight, 0);
    });

    whiteMoveNumCtrl = field("1", &whiteMoveNumText);
    Constrain(whiteMoveNumCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(moveNumberLabel, wxTop, 0);
        c.centreX.SameAs(whiteCurrentMinutesCtrl, wxCentreX, 0);
        c.width.SameAs(whiteCurrentHoursCtrl, wxWidth, 0);
        c.height.PercentOf(panel, wxHeight, 4);
    });
    blackMoveNumCtrl = field("1", &blackMoveNumText);
    Constrain(blackMoveNumCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(moveNumberLabel, wxTop, 0);
        c.centreX.SameAs(blackLabel, wxCentreX, 0);
        c.width.SameAs(whiteCurrentHoursCtrl, wxWidth, 0);
        c.height.PercentOf(panel, wxHeight, 4);
    });

    bothSidesLabel = label("White and Black", wxALIGN_CENTRE);
    Constrain(bothSidesLabel, [&](wxLayoutConstraints& c) {
        c.top.Below(blackMoveNumCtrl, 10);
        c.centreX.PercentOf(panel, wxWidth, 50);
        c.width.PercentOf(panel, wxWidth, 35);
        c.height.PercentOf(panel, wxHeight, 3);
    });

    // UpdateIncrementRow changes this text with the control type. The fixed width given below
    // holds only because the label does not resize itself to each new text.
    incrementLabel = label("Increment to be added after each move:", wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    Constrain(incrementLabel, [&](wxLayoutConstraints& c) {
        c.top.Below(bothSidesLabel, 10);
        c.left.SameAs(moveNumberLabel, wxCentreX, 0);
        c.width.PercentOf(panel, wxWidth, 27);
        c.height.SameAs(moveNumberLabel, wxHeight, 0);
    });
    incrementCtrl = field("10", &incrementSecondsText);
    Constrain(incrementCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(incrementLabel, wxTop, 0);
        c.left.SameAs(whiteCurrentSecondsCtrl, wxLeft, 0);
        c.width.SameAs(whiteMoveNumCtrl, wxWidth, 0);
        c.height.SameAs(whiteMoveNumCtrl, wxHeight, 0);
    });

    movesLabel = label("Moves required to make control:", wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    Constrain(movesLabel, [&](wxLayoutConstraints& c) {
        c.top.Below(bothSidesLabel, 10);
        c.left.RightOf(incrementCtrl, 10);
        c.width.SameAs(incrementLabel, wxWidth, 0);
        c.height.SameAs(incrementLabel, wxHeight, 0);
    });
    movesCtrl = field("40", &movesRequiredText, idMoves);
    Constrain(movesCtrl, [&](wxLayoutConstraints& c) {
        c.top.SameAs(movesLabel, wxTop, 0);
        c.left.SameAs(blackCurrentSecondsCtrl, wxLeft, 0);
        // Twice the width of a time field, since UpdateMovesRow can show the five digits of 32767
        // here.
        c.width.PercentOf(blackCurrentMinutesCtrl, wxWidth, 200);
        c.height.SameAs(blackCurrentMinutesCtrl, wxHeight, 0);
    });

    incrementUnit = label("Sec.");
    Constrain(incrementUnit, [&](wxLayoutConstraints& c) {
        c.top.Below(incrementCtrl, 2);
        c.left.SameAs(incrementCtrl, wxLeft, 0);
        c.width.PercentOf(panel, wxWidth, 10);
        c.height.SameAs(whiteStartHoursUnit, wxHeight, 0);
    });

    resetButton = button(idReset, "&Reset to start times");
    Constrain(resetButton, [&](wxLayoutConstraints& c) {
        c.top.Below(movesLabel, 10);
        c.left.SameAs(incrementLabel, wxLeft, 0);
        c.width.PercentOf(panel, wxWidth, 28);
        c.height.PercentOf(controlNumberLabel, wxHeight, 60);
    });
    // The pair is placed from the right edge inwards: OK hangs on the left edge of Cancel, so
    // Cancel is created first.
    cancelButton = button(wxID_CANCEL, "&Cancel");
    Constrain(cancelButton, [&](wxLayoutConstraints& c) {
        c.top.SameAs(resetButton, wxTop, 0);
        c.right.SameAs(whitesSideBox, wxRight, 0);
        c.width.SameAs(addControlButton, wxWidth, 0);
        c.height.PercentOf(controlNumberLabel, wxHeight, 60);
    });
    okButton = button(wxID_OK, "&OK");
    Constrain(okButton, [&](wxLayoutConstraints& c) {
        c.top.SameAs(resetButton, wxTop, 0);
        c.right.LeftOf(cancelButton, 10);
        c.width.SameAs(addControlButton, wxWidth, 0);
        c.height.PercentOf(controlNumberLabel, wxHeight, 60);
    });
    defaultsButton = button(idDefaults, "&Defaults");
    Constrain(defaultsButton, [&](wxLayoutConstraints& c) {
        c.top.SameAs(resetButton, wxTop, 0);
        c.left.RightOf(resetButton, 10);
        c.width.SameAs(addControlButton, wxWidth, 0);
        c.height.PercentOf(controlNumberLabel, wxHeight, 60);
    });

    // Up to here the constraints were only recorded, and this call works out the positions.
    // Automatic layout was switched on above, so resizing the dialog repeats the calculation.
    Layout();
}

// Copies the current record, the remaining times and the move numbers into the bound strings. The
// controls do not change until TransferDataToWindow runs. The start times, increment and required
// moves belong to the record, while the remaining times and move numbers belong to the store and
// stay the same whichever record is shown.
void dmSettingsDialog::FillFields()
{
    const dmSetting& setting = *store->current;
    whiteStartHoursText = Decimal(setting.whiteStartTime.GetHours());
    whiteStartMinutesText = Decimal(setting.whiteStartTime.GetMinutes());
    whiteStartSecondsText = Decimal(setting.whiteStartTime.GetSeconds());
    blackStartHoursText = Decimal(setting.blackStartTime.GetHours());
    blackStartMinutesText = Decimal(setting.blackStartTime.GetMinutes());
    blackStartSecondsText = Decimal(setting.blackStartTime.GetSeconds());
    whiteCurrentHoursText = Decimal(store->whiteCurrentTime.GetHours());
    whiteCurrentMinutesText = Decimal(store->whiteCurrentTime.GetMinutes());
    whiteCurrentSecondsText = Decimal(store->whiteCurrentTime.GetSeconds());
    blackCurrentHoursText = Decimal(store->blackCurrentTime.GetHours());
    blackCurrentMinutesText = Decimal(store->blackCurrentTime.GetMinutes());
    blackCurrentSecondsText = Decimal(store->blackCurrentTime.GetSeconds());
    whiteMoveNumText = Decimal(store->whiteMoveNum);
    blackMoveNumText = Decimal(store->blackMoveNum);
    // The record counts milliseconds and the field whole seconds: 10000 is shown as "10", and
    // ReadFields turns "10" back into 10000.
    incrementSecondsText = Decimal(setting.duration / 1000);
    movesRequiredText = Decimal(setting.movesRequired);
}

// The reverse of FillFields. It reads the strings, not the controls, so the caller transfers from
// the window first; and it writes to store->current, so it must run before Select changes that.
// The control type, program type and White's side are not written here.
void dmSettingsDialog::ReadFields()
{
    dmSetting& setting = *store->current;
    setting.whiteStartTime =
        dmTime(Number(whiteStartHoursText), Number(whiteStartMinutesText), Number(whiteStartSecondsText), 0);
    setting.blackStartTime =
        dmTime(Number(blackStartHoursText), Number(blackStartMinutesText), Number(blackStartSecondsText), 0);
    // The fields show no tenths; the remaining times keep theirs so that an untouched time reads back unchanged.
    store->whiteCurrentTime = dmTime(Number(whiteCurrentHoursText), Number(whiteCurrentMinutesText),
                                     Number(whiteCurrentSecondsText), store->whiteCurrentTime.GetTenths());
    store->blackCurrentTime = dmTime(Number(blackCurrentHoursText), Number(blackCurrentMinutesText),
                                     Number(blackCurrentSecondsText), store->blackCurrentTime.GetTenths());
    setting.movesRequired = Number(movesRequiredText);
    // The product is formed in 64 bits because a long entry can pass the range of int: 3000000
    // seconds make 3000000000 milliseconds, above 2147483647. dmSaturate then brings it back to
    // int.
    setting.duration = dmSaturate(static_cast<long long>(Number(incrementSecondsText)) * 1000);
    store->whiteMoveNum = Number(whiteMoveNumText);
    store->blackMoveNum = Number(blackMoveNumText);
}

// Sets the three ints bound to the radio boxes from the store. The boxes follow at the next
// transfer to the window. The two-way choices fold every nonzero value to 1, as their boxes have
// only the indexes 0 and 1. A control type of 9 would be shown as 0, while the record keeps its 9
// here.
void dmSettingsDialog::SyncChoices()
{
    const dmSetting& setting = *store->current;
    programTypeChoice = setting.settingType != 0 ? 1 : 0;
    // A code from a hand-edited configuration that the box cannot show is shown as Standard, the mode
    // it plays as; the toolkit refuses a selection outside the box.
    controlTypeChoice =
        setting.controlType >= typeStandard && setting.controlType <= typeGong ? setting.controlType : typeStandard;
    whitesSideChoice = store->whitesSide != 0 ? 1 : 0;
}

// Kept apart from ReadFields because the side is a value of the store, not of the record shown.
// whitesSideChoice is current only after a transfer from the window.
void dmSettingsDialog::StoreWhitesSide()
{
    store->whitesSide = whitesSideChoice;
}

// Depends on programTypeChoice, so SyncChoices or the program type handler has to set that first.
// A non-tournament preset has no neighbours to step to, so all four buttons go off.
void dmSettingsDialog::UpdateNavigation()
{
    if (programTypeChoice == 1)
    {
        for (wxButton* b : {prevButton, nextButton, addControlButton, delControlButton})
            b->Disable();
        return;
    }
    const int number = store->controlNum;
    const int count = store->numControls;
    // Only the third control can be deleted, and only while it is shown. At 2 of 3, Prev and Next
    // are on while Add and Del are off; at 2 of 2, only Prev and Add are on.
    delControlButton->Enable(count == 3 && number == 3);
    addControlButton->Enable(count < 3);
    prevButton->Enable(number > 1);
    nextButton->Enable(number < count);
}

// The number comes from the record shown and the total from the store, so this must be called
// again after either changes, as OnAddControl and OnDelControl do once they have set the new
// count.
void dmSettingsDialog::UpdateControlNumber()
{
    controlNumberLabel->SetLabel(
        wxString::Format("Time control # %d of %d", store->current->controlNum, store->numControls));
}

// Goes by controlTypeChoice, not by the record, so that choice must be up to date. The one
// duration value serves as increment, free time or time per move depending on the type, and only
// the label tells them apart. An unknown code leaves the row as it was.
void dmSettingsDialog::UpdateIncrementRow()
{
    wxString text;
    bool hasIncrement = true;
    switch (controlTypeChoice)
    {
    case typeStandard:
    case typeHourglass:
        text = "\n( No increment )";
        hasIncrement = false;
        break;
    case typeAddAfter:
        text = "Increment to be added after each move:";
        break;
    case typeAddBefore:
        text = "Increment to be added before each move:";
        break;
    case typeBronstein:
        text = "Maximum free time:";
        break;
    case typeGong:
        text = "Maximum time for each move:";
        break;
    default:
        return;
    }
    incrementLabel->SetLabel(text);
    // ChangeValue sets the text without sending a text event. The "0" goes into the control only:
    // incrementSecondsText keeps its value, so a later transfer to the window shows that again in
    // the disabled field.
    incrementCtrl->ChangeValue(hasIncrement ? incrementSecondsText : wxString("0"));
    incrementCtrl->Enable(hasIncrement);
    incrementUnit->Enable(hasIncrement);
}

// The last control, and any non-tournament preset, has no number of moves to reach. FillFields
// overwrites movesRequiredText, so this has to run after it and before the transfer to the window.
void dmSettingsDialog::UpdateMovesRow()
{
    if (store->settingType == 1 || store->controlNum == store->numControls)
    {
        movesLabel->SetLabel("(N/A)");
        // Control and string get the same value, so a transfer in either direction leaves 32767 in
        // place. The next ReadFields then writes 32767 into the record shown.
        movesCtrl->ChangeValue("32767");
        movesRequiredText = "32767";
        movesCtrl->Disable();
    }
    else
    {
        movesLabel->SetLabel("Moves required to make control:");
        // Taken from the record rather than from the string, which may still hold the 32767 of a
        // time when this control was the last one.
        movesCtrl->ChangeValue(Decimal(store->current->movesRequired));
        movesRequiredText = movesCtrl->GetValue();
        movesCtrl->Enable();
    }
}

// Switches the fields to another record without losing what was typed in the present one. Passing
// the record already shown is allowed: it is stored and then loaded again.
void dmSettingsDialog::ShowSetting(dmSetting* setting)
{
    panel->TransferDataFromWindow();
    ReadFields();
    StoreWhitesSide();
    // From here on store->current is the new record. ReadFields has to be done by now, or the
    // values typed for the old record would land in the new one.
    store->Select(setting);
    FillFields();
    SyncChoices();
    UpdateNavigation();
    UpdateControlNumber();
    UpdateIncrementRow();
    UpdateMovesRow();
    // Comes last because the steps above leave their results in the strings and choices, and this
    // puts them on the screen.
    panel->TransferDataToWindow();
}

void dmSettingsDialog::ShowUserPreset()
{
    // With no preset for that type the dialog stays on the record it shows. controlTypeChoice is
    // read here before ShowSetting, whose transfer and SyncChoices both set it anew.
    if (dmSetting* preset = store->UserPresetOfType(controlTypeChoice))
        ShowSetting(preset);
}

void dmSettingsDialog::ShowFirstControl()
{
    ShowSetting(store->userTournament1);
}

void dmSettingsDialog::Finish(int returnCode)
{
    // EndModal may only be called while ShowModal is running, hence the test. Either way the
    // return code can be read afterwards and the dialog is not destroyed, so it can be shown
    // again.
    if (IsModal())
    {
        EndModal(returnCode);
        return;
    }
    SetReturnCode(returnCode);
    Hide();
}

// wxWidgets sends this event when the dialog is shown, so each showing starts from the store as it
// is now.
void dmSettingsDialog::OnInitDialog(wxInitDialogEvent&)
{
    // Must come before anything edits the store, since this copy is what OnCancel puts back.
    snapshot->CopyFrom(*store);
    FillFields();
    SyncChoices();
    // Follows FillFields because it may replace movesRequiredText, and precedes the transfer that
    // shows it.
    UpdateMovesRow();
    UpdateNavigation();
    UpdateControlNumber();
    UpdateIncrementRow();
    panel->TransferDataToWindow();
}

// The event is not skipped, so the standard wxDialog handling of the button does not run and the
// transfer has to be made here. The control type needs no step of its own, as OnControlType has
// already written it to the record.
void dmSettingsDialog::OnOK(wxCommandEvent&)
{
    panel->TransferDataFromWindow();
    ReadFields();
    StoreWhitesSide();
    store->SaveAll();
    Finish(wxID_OK);
}

// Undoes every edit since the opening, including those already stored by moving between records.
// OnInitDialog must have run before, as the snapshot holds a freshly constructed store until then.
void dmSettingsDialog::OnCancel(wxCommandEvent&)
{
    store->CopyFrom(*snapshot);
    Finish(wxID_CANCEL);
}

// Steps from 3 to 2 and from 2 to 1; at control 1 nothing happens.
void dmSettingsDialog::OnPrev(wxCommandEvent&)
{
    if (store->current == store->userTournament3)
        ShowSetting(store->userTournament2);
    else if (store->current != store->userTournament1)
        ShowSetting(store->userTournament1);
}

// Steps from 1 to 2, and from any other record to 3. The count is not checked here: with two
// controls it is the disabled button that stops at control 2.
void dmSettingsDialog::OnNext(wxCommandEvent&)
{
    ShowSetting(store->current == store->userTournament1 ? store->userTournament2 : store->userTournament3);
}

void dmSettingsDialog::OnAddControl(wxCommandEvent&)
{
    // Runs while the count is still the old one, so the buttons, the number label and the moves
    // row it sets are corrected below once the count is 3.
    ShowSetting(store->userTournament3);
    delControlButton->Enable();
    addControlButton->Disable();
    nextButton->Disable();
    store->numControls = 3;
    for (dmSetting* control : {store->userTournament1, store->userTournament2, store->userTournament3})
        control->numControls = 3;
    // Has to follow ShowSetting. If control 2 was on screen as the last one, ReadFields has just
    // stored the 32767 of its moves field in it, and now that a third control follows it needs a
    // real number of moves.
    store->userTournament2->movesRequired = 20;
    UpdateControlNumber();
    UpdateMovesRow();
}

// What is typed for control 3 is still stored in its record by ShowSetting, and the record itself
// stays; only the count drops to 2, in the store and in all three records.
void dmSettingsDialog::OnDelControl(wxCommandEvent&)
{
    ShowSetting(store->userTournament2);
    delControlButton->Disable();
    nextButton->Disable();
    addControlButton->Enable();
    store->numControls = 2;
    for (dmSetting* control : {store->userTournament1, store->userTournament2, store->userTournament3})
        control->numControls = 2;
    UpdateControlNumber();
    // Control 2 has become the last one, so its moves field changes to 32767 and is disabled.
    UpdateMovesRow();
}

// Going to non-tournament picks the user preset with the control type now shown, so a Bronstein
// control leads to the Bronstein preset. Going back always starts at the first control.
void dmSettingsDialog::OnProgramType(wxCommandEvent& event)
{
    programTypeChoice = event.GetInt();
    if (programTypeChoice == 1)
        ShowUserPreset();
    else
        ShowFirstControl();
    // The transfer at the end of ShowSetting fills the increment field from its string, so this is
    // called again to show "0" for a type without increment. It also covers the case in which no
    // preset was found and ShowSetting did not run.
    UpdateIncrementRow();
    UpdateMovesRow();
    UpdateNavigation();
}

// The box means two things. In non-tournament mode each type has its own preset, so a new type
// selects another record; in a tournament it changes the type of the control shown and the record
// stays.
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
        dmSetting& setting = *store->current;
        setting.controlType = controlTypeChoice;
        ReadFields();
        FillFields();
        // The types with an increment start at 10 seconds when none is set. Changing from Standard
        // to Add After with a duration of 0 gives 10000, shown as "10". The string is set too,
        // because UpdateIncrementRow shows it and the next ReadFields would otherwise write the 0
        // back.
        if (setting.controlType != typeStandard && setting.controlType != typeHourglass && setting.duration == 0)
        {
            setting.duration = 10000;
            incrementSecondsText = "10";
        }
    }
    UpdateIncrementRow();
}

// There is no transfer from the window first, so text typed but not yet stored is replaced by the
// restored values. The store alone changes here: Cancel can still bring back the snapshot.
void dmSettingsDialog::OnDefaults(wxCommandEvent&)
{
    store->ResetToDefaults();
    FillFields();
    SyncChoices();
    UpdateNavigation();
    UpdateControlNumber();
    UpdateIncrementRow();
    // Restoring a control can change whether it is the last one, so the moves row follows too.
    UpdateMovesRow();
    panel->TransferDataToWindow();
}

// Start times just typed are stored before the reset, so ResetGameState already finds them in the
// store.
void dmSettingsDialog::OnReset(wxCommandEvent&)
{
    panel->TransferDataFromWindow();
    ReadFields();
    // A tournament goes back to its first control before the reset. Other presets have just the
    // one record and stay where they are.
    if (store->current->settingType == 0)
        ShowSetting(store->userTournament1);
    store->ResetGameState();
    // The reset changes the store only, so strings and controls are filled again; otherwise the
    // next ReadFields would put the old clock times back.
    FillFields();
    panel->TransferDataToWindow();
}
