// The settings dialog's controls and where they sit, as one table: a row per control, made in the
// order of the rows. That order is the panel's order of children, so it is also the tab order.
#include <type_traits>
#include <variant>
#include <vector>

#include <wx/button.h>
#include <wx/layout.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "app/rangevalidator.h"
#include "app/settingsdialog.h"
#include "app/toolkitgtk.h"
#include "engine/mode.h"

namespace
{
// The member a row's control is kept in. Its type is the kind of control the row makes.
using Member = std::variant<wxPanel**, wxRadioBox**, wxStaticText**, wxButton**, wxTextCtrl**>;

// What a constraint measures from: the member holding a control of an earlier row, or a window that
// exists before the table is read (the dialog itself).
using Sibling = std::variant<wxWindow*, wxPanel**, wxRadioBox**, wxStaticText**, wxButton**, wxTextCtrl**>;

enum Relation
{
    sameAs,    // the sibling's other edge, moved by the margin
    percentOf, // the percentage of the sibling's other edge or size
    above,     // the sibling relations keep the margin from the sibling's other edge
    below,
    leftOf,
    rightOf,
};

// One edge or size of a control, in a relation to an edge or size of a sibling.
struct Rule
{
    wxEdge edge;
    Relation relation;
    Sibling sibling;
    wxEdge otherEdge;
    int value = 0; // the margin in pixels, or for percentOf the percentage
};

// A field's text, which its validator reads and writes, and the range of the number it holds.
struct Field
{
    wxString* text;
    dmRange range;
};

// A field's text, or the choice a radio box's validator reads and writes.
using Binding = std::variant<std::monostate, Field, int*>;

struct Row
{
    Member member;
    wxWindowID id;
    // A label, a button's caption or a radio box's title, marked for translation and translated when
    // the control is made; or a field's first value, which is not translated.
    const char* text;
    long style;
    Binding boundTo;
    Rule rules[4];
    std::vector<const char*> choices = {}; // a radio box's items, translated like the text
    int columns = 0;                       // a radio box's items in a row; 0: all
};

// A label of the table in the players' language; an empty one stays empty (gettext would give the
// catalog's header for it).
wxString Translated(const char* text)
{
    return *text ? wxGetTranslation(text) : wxString();
}

wxWindow* Resolve(const Sibling& sibling)
{
    return std::visit(
        [](auto target) -> wxWindow* {
            if constexpr (std::is_same_v<decltype(target), wxWindow*>)
                return target;
            else
                return *target;
        },
        sibling);
}

wxIndividualLayoutConstraint& ConstraintOn(wxLayoutConstraints& constraints, wxEdge edge)
{
    switch (edge)
    {
    case wxLeft:
        return constraints.left;
    case wxTop:
        return constraints.top;
    case wxRight:
        return constraints.right;
    case wxBottom:
        return constraints.bottom;
    case wxWidth:
        return constraints.width;
    case wxHeight:
        return constraints.height;
    case wxCentreX:
        return constraints.centreX;
    case wxCentreY:
        return constraints.centreY;
    case wxCentre:
        break;
    }
    wxFAIL_MSG("wxCentre names no single constraint; say wxCentreX or wxCentreY");
    return constraints.centreX;
}

void Apply(const Rule& rule, wxLayoutConstraints& constraints)
{
    wxIndividualLayoutConstraint& constraint = ConstraintOn(constraints, rule.edge);
    // The constraint keeps the sibling's address, so the sibling has to be made by an earlier row.
    wxWindow* sibling = Resolve(rule.sibling);
    wxCHECK_RET(sibling, "a constraint refers to a control that a later row makes");
    switch (rule.relation)
    {
    case sameAs:
        constraint.SameAs(sibling, rule.otherEdge, rule.value);
        break;
    case percentOf:
        constraint.PercentOf(sibling, rule.otherEdge, rule.value);
        break;
    case above:
        constraint.Set(wxAbove, sibling, rule.otherEdge, 0, rule.value);
        break;
    case below:
        constraint.Set(wxBelow, sibling, rule.otherEdge, 0, rule.value);
        break;
    case leftOf:
        constraint.Set(wxLeftOf, sibling, rule.otherEdge, 0, rule.value);
        break;
    case rightOf:
        constraint.Set(wxRightOf, sibling, rule.otherEdge, 0, rule.value);
        break;
    }
}

// Makes a row's control and keeps it in the row's member. The panel is the dialog's only child and
// starts at the dialog's size; every other control is a child of the panel and starts with no size
// (a button with the toolkit's), since the constraints size it.
class Maker
{
public:
    Maker(wxWindow* dialog, wxPanel* panel, const Row& row) : dialog(dialog), panel(panel), row(row) {}

    wxWindow* operator()(wxPanel** member) const
    {
        *member = new wxPanel(dialog, row.id, origin, dialog->GetSize(), row.style);
        (*member)->SetAutoLayout(true);
        (*member)->Centre(wxBOTH);
        return *member;
    }

    wxWindow* operator()(wxRadioBox** member) const
    {
        wxArrayString items;
        for (const char* choice : row.choices)
            items.Add(Translated(choice));
        const wxGenericValidator choice(std::get<int*>(row.boundTo));
        return *member = new wxRadioBox(panel, row.id, Translated(row.text), origin, none, items, row.columns, row.style, choice);
    }

    wxWindow* operator()(wxStaticText** member) const
    {
        return *member = new wxStaticText(panel, row.id, Translated(row.text), origin, none, row.style);
    }

    wxWindow* operator()(wxButton** member) const
    {
        return *member = new wxButton(panel, row.id, Translated(row.text), origin, wxButton::GetDefaultSize(), row.style,
                                      wxDefaultValidator);
    }

    wxWindow* operator()(wxTextCtrl** member) const
    {
        const Field& field = std::get<Field>(row.boundTo);
        return *member = new wxTextCtrl(panel, row.id, row.text, origin, none, row.style,
                                        dmRangeValidator(field.range, field.text));
    }

private:
    const wxPoint origin{0, 0};
    const wxSize none{0, 0};
    wxWindow* dialog;
    wxPanel* panel; // none yet while the first row makes it
    const Row& row;
};
} // namespace

void dmSettingsDialog::CreateControls()
{
    Centre(wxBOTH);
    SetAutoLayout(true);

    std::vector<const char*> modeLabels;
    for (const dmModeInfo& mode : dmModes())
        modeLabels.push_back(mode.dialogLabel);

    // clang-format off
    const Row rows[] = {
        {&panel, wxID_ANY, "", wxTAB_TRAVERSAL | wxNO_BORDER, {},
         {{wxTop, sameAs, this, wxTop, 2}, {wxLeft, sameAs, this, wxLeft, 5},
          {wxWidth, sameAs, this, wxWidth}, {wxHeight, sameAs, this, wxHeight}}},
        {&programTypeBox, idProgramType, wxTRANSLATE("Pro&gram Type"), wxRA_SPECIFY_COLS, &programTypeChoice,
         {{wxTop, sameAs, &panel, wxTop, 5}, {wxLeft, sameAs, &panel, wxLeft, 10},
          {wxWidth, percentOf, &panel, wxWidth, 50}, {wxHeight, percentOf, &panel, wxHeight, radioBoxPercent}},
         {wxTRANSLATE("Tournament"), wxTRANSLATE("Non-tournament")}},
        {&controlNumberLabel, wxID_ANY, "", wxST_NO_AUTORESIZE, {},
         {{wxTop, below, &programTypeBox, wxBottom, 5}, {wxLeft, sameAs, &programTypeBox, wxLeft},
          {wxWidth, percentOf, &panel, wxWidth, 25}, {wxHeight, percentOf, &programTypeBox, wxHeight, 100}}},

        // The four navigation buttons share one line to the right of the control number.
        {&prevButton, idPrev, wxTRANSLATE("&Prev"), 0, {},
         {{wxTop, sameAs, &controlNumberLabel, wxTop}, {wxLeft, rightOf, &controlNumberLabel, wxRight, 5},
          {wxWidth, percentOf, &panel, wxWidth, 13}, {wxHeight, percentOf, &controlNumberLabel, wxHeight, 60}}},
        {&nextButton, idNext, wxTRANSLATE("&Next"), 0, {},
         {{wxTop, sameAs, &controlNumberLabel, wxTop}, {wxLeft, rightOf, &prevButton, wxRight, 10},
          {wxWidth, percentOf, &panel, wxWidth, 13}, {wxHeight, percentOf, &controlNumberLabel, wxHeight, 60}}},
        {&addControlButton, idAddControl, wxTRANSLATE("&Add control"), 0, {},
         {{wxTop, sameAs, &controlNumberLabel, wxTop}, {wxLeft, rightOf, &nextButton, wxRight, 10},
          {wxWidth, percentOf, &panel, wxWidth, 18}, {wxHeight, percentOf, &controlNumberLabel, wxHeight, 60}}},
        {&delControlButton, idDelControl, wxTRANSLATE("D&el. control"), 0, {},
         {{wxTop, sameAs, &controlNumberLabel, wxTop}, {wxLeft, rightOf, &addControlButton, wxRight, 10},
          {wxWidth, percentOf, &panel, wxWidth, 18}, {wxHeight, percentOf, &controlNumberLabel, wxHeight, 60}}},

        {&controlTypeBox, idControlType, wxTRANSLATE("Con&trol Type"), wxRA_SPECIFY_COLS, &controlTypeChoice,
         {{wxTop, below, &controlNumberLabel, wxBottom}, {wxLeft, sameAs, &controlNumberLabel, wxLeft},
          {wxRight, sameAs, &delControlButton, wxRight}, {wxHeight, percentOf, &panel, wxHeight, radioBoxPercent}},
         // The modes do not fit on one line of the dialog's width: rows of five, as many as the
         // modes need (HeightenRadioBoxes).
         modeLabels, 5},
        {&whitesSideBox, idWhitesSide, wxTRANSLATE("&White's side"), wxRA_SPECIFY_COLS, &whitesSideChoice,
         {{wxTop, below, &controlTypeBox, wxBottom, 5}, {wxLeft, sameAs, &controlNumberLabel, wxLeft},
          {wxRight, sameAs, &controlTypeBox, wxRight}, {wxHeight, percentOf, &panel, wxHeight, radioBoxPercent}},
         {wxTRANSLATE("Left"), wxTRANSLATE("Right")}},

        {&whiteLabel, wxID_ANY, wxTRANSLATE("White"), wxALIGN_CENTRE, {},
         {{wxTop, below, &whitesSideBox, wxBottom, 5}, {wxCentreX, percentOf, &whitesSideBox, wxWidth, 38},
          {wxWidth, sameAs, &prevButton, wxWidth}, {wxHeight, percentOf, &panel, wxHeight, 5}}},
        {&blackLabel, wxID_ANY, wxTRANSLATE("Black"), wxALIGN_CENTRE, {},
         {{wxTop, below, &whitesSideBox, wxBottom, 5}, {wxCentreX, percentOf, &whitesSideBox, wxWidth, 75},
          {wxWidth, sameAs, &prevButton, wxWidth}, {wxHeight, sameAs, &whiteLabel, wxHeight}}},

        // White's start row, each unit label 2 px under its field with the field's left edge and size.
        {&startTimeLabel, wxID_ANY, wxTRANSLATE("&Start time:"), wxALIGN_RIGHT, {},
         {{wxTop, below, &whiteLabel, wxBottom}, {wxLeft, sameAs, &whitesSideBox, wxLeft},
          {wxWidth, sameAs, &prevButton, wxWidth}, {wxHeight, percentOf, &controlNumberLabel, wxHeight, 86}}},
        // The two hours fields' widths are at least this share of the panel's (WidenFields).
        {&whiteStartHoursCtrl, wxID_ANY, "00", 0, Field{&whiteStartTexts.hours, dmBounds::hours},
         {{wxTop, sameAs, &startTimeLabel, wxTop}, {wxLeft, rightOf, &startTimeLabel, wxRight, 55},
          {wxWidth, percentOf, &panel, wxWidth, fieldPercent}, {wxHeight, percentOf, &panel, wxHeight, 4}}},
        // TRANSLATORS: the unit under a field of hours.
        {&whiteStartHoursUnit, wxID_ANY, wxTRANSLATE("Hr."), 0, {},
         {{wxTop, below, &whiteStartHoursCtrl, wxBottom, 2}, {wxLeft, sameAs, &whiteStartHoursCtrl, wxLeft},
          {wxWidth, sameAs, &whiteStartHoursCtrl, wxWidth}, {wxHeight, sameAs, &whiteStartHoursCtrl, wxHeight}}},
        {&whiteStartMinutesCtrl, wxID_ANY, "00", 0, Field{&whiteStartTexts.minutes, dmBounds::minutes},
         {{wxTop, sameAs, &startTimeLabel, wxTop}, {wxLeft, rightOf, &whiteStartHoursCtrl, wxRight, 10},
          {wxWidth, sameAs, &whiteStartHoursCtrl, wxWidth}, {wxHeight, percentOf, &panel, wxHeight, 4}}},
        // TRANSLATORS: the unit under a field of minutes.
        {&whiteStartMinutesUnit, wxID_ANY, wxTRANSLATE("Min."), 0, {},
         {{wxTop, below, &whiteStartMinutesCtrl, wxBottom, 2}, {wxLeft, sameAs, &whiteStartMinutesCtrl, wxLeft},
          {wxWidth, sameAs, &whiteStartMinutesCtrl, wxWidth}, {wxHeight, sameAs, &whiteStartMinutesCtrl, wxHeight}}},
        {&whiteStartSecondsCtrl, wxID_ANY, "00", 0, Field{&whiteStartTexts.seconds, dmBounds::seconds},
         {{wxTop, sameAs, &startTimeLabel, wxTop}, {wxLeft, rightOf, &whiteStartMinutesCtrl, wxRight, 10},
          {wxWidth, sameAs, &whiteStartMinutesCtrl, wxWidth}, {wxHeight, percentOf, &panel, wxHeight, 4}}},
        // TRANSLATORS: the unit under a field of seconds.
        {&whiteStartSecondsUnit, wxID_ANY, wxTRANSLATE("Sec."), 0, {},
         {{wxTop, below, &whiteStartSecondsCtrl, wxBottom, 2}, {wxLeft, sameAs, &whiteStartSecondsCtrl, wxLeft},
          {wxWidth, sameAs, &whiteStartSecondsCtrl, wxWidth}, {wxHeight, sameAs, &whiteStartSecondsCtrl, wxHeight}}},

        // Black's start row hangs from its unit labels, which are centred under the wxTRANSLATE("Black") heading.
        {&blackStartMinutesUnit, wxID_ANY, wxTRANSLATE("Min."), 0, {},
         {{wxTop, sameAs, &whiteStartMinutesUnit, wxTop}, {wxCentreX, sameAs, &blackLabel, wxCentreX},
          {wxWidth, sameAs, &whiteStartMinutesUnit, wxWidth}, {wxHeight, sameAs, &whiteStartMinutesUnit, wxHeight}}},
        {&blackStartHoursUnit, wxID_ANY, wxTRANSLATE("Hr."), 0, {},
         {{wxTop, sameAs, &blackStartMinutesUnit, wxTop}, {wxRight, leftOf, &blackStartMinutesUnit, wxLeft, 10},
          {wxWidth, sameAs, &blackStartMinutesUnit, wxWidth}, {wxHeight, sameAs, &blackStartMinutesUnit, wxHeight}}},
        {&blackStartSecondsUnit, wxID_ANY, wxTRANSLATE("Sec."), 0, {},
         {{wxTop, sameAs, &blackStartMinutesUnit, wxTop}, {wxLeft, rightOf, &blackStartMinutesUnit, wxRight, 10},
          {wxWidth, sameAs, &blackStartMinutesUnit, wxWidth}, {wxHeight, sameAs, &blackStartMinutesUnit, wxHeight}}},
        {&blackStartHoursCtrl, wxID_ANY, "00", 0, Field{&blackStartTexts.hours, dmBounds::hours},
         {{wxTop, sameAs, &whiteStartHoursCtrl, wxTop}, {wxLeft, sameAs, &blackStartHoursUnit, wxLeft},
          {wxWidth, sameAs, &whiteStartHoursCtrl, wxWidth}, {wxHeight, sameAs, &whiteStartHoursCtrl, wxHeight}}},
        {&blackStartMinutesCtrl, wxID_ANY, "00", 0, Field{&blackStartTexts.minutes, dmBounds::minutes},
         {{wxTop, sameAs, &whiteStartHoursCtrl, wxTop}, {wxLeft, sameAs, &blackStartMinutesUnit, wxLeft},
          {wxWidth, sameAs, &whiteStartMinutesCtrl, wxWidth}, {wxHeight, sameAs, &whiteStartMinutesCtrl, wxHeight}}},
        {&blackStartSecondsCtrl, wxID_ANY, "00", 0, Field{&blackStartTexts.seconds, dmBounds::seconds},
         {{wxTop, sameAs, &whiteStartHoursCtrl, wxTop}, {wxLeft, sameAs, &blackStartSecondsUnit, wxLeft},
          {wxWidth, sameAs, &blackStartSecondsUnit, wxWidth}, {wxHeight, sameAs, &blackStartSecondsUnit, wxHeight}}},

        // White's current row, laid out like White's start row.
        {&currentTimeLabel, wxID_ANY, wxTRANSLATE("C&urrent time remaining:"), wxALIGN_RIGHT, {},
         {{wxTop, below, &startTimeLabel, wxBottom, 10}, {wxLeft, sameAs, &startTimeLabel, wxLeft},
          {wxWidth, sameAs, &startTimeLabel, wxWidth}, {wxHeight, sameAs, &startTimeLabel, wxHeight}}},
        {&whiteCurrentHoursCtrl, wxID_ANY, "00", 0, Field{&whiteCurrentTexts.hours, dmBounds::hours},
         {{wxTop, sameAs, &currentTimeLabel, wxTop}, {wxLeft, rightOf, &currentTimeLabel, wxRight, 55},
          {wxWidth, percentOf, &panel, wxWidth, fieldPercent}, {wxHeight, percentOf, &panel, wxHeight, 4}}},
        {&whiteCurrentHoursUnit, wxID_ANY, wxTRANSLATE("Hr."), 0, {},
         {{wxTop, below, &whiteCurrentHoursCtrl, wxBottom, 2}, {wxLeft, sameAs, &whiteCurrentHoursCtrl, wxLeft},
          {wxWidth, sameAs, &whiteCurrentHoursCtrl, wxWidth}, {wxHeight, sameAs, &whiteCurrentHoursCtrl, wxHeight}}},
        {&whiteCurrentMinutesCtrl, wxID_ANY, "00", 0, Field{&whiteCurrentTexts.minutes, dmBounds::minutes},
         {{wxTop, sameAs, &currentTimeLabel, wxTop}, {wxLeft, rightOf, &whiteCurrentHoursCtrl, wxRight, 10},
          {wxWidth, sameAs, &whiteCurrentHoursCtrl, wxWidth}, {wxHeight, percentOf, &panel, wxHeight, 4}}},
        {&whiteCurrentMinutesUnit, wxID_ANY, wxTRANSLATE("Min."), 0, {},
         {{wxTop, below, &whiteCurrentMinutesCtrl, wxBottom, 2}, {wxLeft, sameAs, &whiteCurrentMinutesCtrl, wxLeft},
          {wxWidth, sameAs, &whiteCurrentMinutesCtrl, wxWidth}, {wxHeight, sameAs, &whiteCurrentMinutesCtrl, wxHeight}}},
        {&whiteCurrentSecondsCtrl, wxID_ANY, "00", 0, Field{&whiteCurrentTexts.seconds, dmBounds::seconds},
         {{wxTop, sameAs, &currentTimeLabel, wxTop}, {wxLeft, rightOf, &whiteCurrentMinutesCtrl, wxRight, 10},
          {wxWidth, sameAs, &whiteCurrentMinutesCtrl, wxWidth}, {wxHeight, percentOf, &panel, wxHeight, 4}}},
        {&whiteCurrentSecondsUnit, wxID_ANY, wxTRANSLATE("Sec."), 0, {},
         {{wxTop, below, &whiteCurrentSecondsCtrl, wxBottom, 2}, {wxLeft, sameAs, &whiteCurrentSecondsCtrl, wxLeft},
          {wxWidth, sameAs, &whiteCurrentSecondsCtrl, wxWidth}, {wxHeight, sameAs, &whiteCurrentSecondsCtrl, wxHeight}}},

        // Black's current row lines up with Black's start row, its seconds placed like White's.
        {&blackCurrentHoursCtrl, wxID_ANY, "00", 0, Field{&blackCurrentTexts.hours, dmBounds::hours},
         {{wxTop, sameAs, &currentTimeLabel, wxTop}, {wxLeft, sameAs, &blackStartHoursCtrl, wxLeft},
          {wxWidth, sameAs, &blackStartHoursCtrl, wxWidth}, {wxHeight, sameAs, &blackStartHoursCtrl, wxHeight}}},
        {&blackCurrentHoursUnit, wxID_ANY, wxTRANSLATE("Hr."), 0, {},
         {{wxTop, below, &blackCurrentHoursCtrl, wxBottom, 2}, {wxLeft, sameAs, &blackCurrentHoursCtrl, wxLeft},
          {wxWidth, sameAs, &blackCurrentHoursCtrl, wxWidth}, {wxHeight, sameAs, &blackCurrentHoursCtrl, wxHeight}}},
        {&blackCurrentMinutesCtrl, wxID_ANY, "00", 0, Field{&blackCurrentTexts.minutes, dmBounds::minutes},
         {{wxTop, sameAs, &currentTimeLabel, wxTop}, {wxLeft, sameAs, &blackStartMinutesCtrl, wxLeft},
          {wxWidth, sameAs, &blackStartMinutesCtrl, wxWidth}, {wxHeight, sameAs, &blackStartMinutesCtrl, wxHeight}}},
        {&blackCurrentMinutesUnit, wxID_ANY, wxTRANSLATE("Min."), 0, {},
         {{wxTop, below, &blackCurrentMinutesCtrl, wxBottom, 2}, {wxLeft, sameAs, &blackCurrentMinutesCtrl, wxLeft},
          {wxWidth, sameAs, &blackCurrentMinutesCtrl, wxWidth}, {wxHeight, sameAs, &blackCurrentMinutesCtrl, wxHeight}}},
        {&blackCurrentSecondsCtrl, wxID_ANY, "00", 0, Field{&blackCurrentTexts.seconds, dmBounds::seconds},
         {{wxTop, sameAs, &currentTimeLabel, wxTop}, {wxLeft, rightOf, &blackCurrentMinutesCtrl, wxRight, 10},
          {wxWidth, sameAs, &blackCurrentMinutesCtrl, wxWidth}, {wxHeight, percentOf, &panel, wxHeight, 4}}},
        {&blackCurrentSecondsUnit, wxID_ANY, wxTRANSLATE("Sec."), 0, {},
         {{wxTop, below, &blackCurrentSecondsCtrl, wxBottom, 2}, {wxLeft, sameAs, &blackCurrentSecondsCtrl, wxLeft},
          {wxWidth, sameAs, &blackCurrentSecondsCtrl, wxWidth}, {wxHeight, sameAs, &blackCurrentSecondsCtrl, wxHeight}}},

        {&moveNumberLabel, wxID_ANY, wxTRANSLATE("Current &move #:"), wxALIGN_RIGHT, {},
         {{wxTop, below, &currentTimeLabel, wxBottom, 10}, {wxLeft, sameAs, &currentTimeLabel, wxLeft},
          {wxWidth, sameAs, &currentTimeLabel, wxWidth}, {wxHeight, sameAs, &currentTimeLabel, wxHeight}}},
        {&whiteMoveNumCtrl, wxID_ANY, "1", 0, Field{&whiteMoveNumText, dmBounds::moveNumber},
         {{wxTop, sameAs, &moveNumberLabel, wxTop}, {wxCentreX, sameAs, &whiteCurrentMinutesCtrl, wxCentreX},
          {wxWidth, sameAs, &whiteCurrentHoursCtrl, wxWidth}, {wxHeight, percentOf, &panel, wxHeight, 4}}},
        {&blackMoveNumCtrl, wxID_ANY, "1", 0, Field{&blackMoveNumText, dmBounds::moveNumber},
         {{wxTop, sameAs, &moveNumberLabel, wxTop}, {wxCentreX, sameAs, &blackLabel, wxCentreX},
          {wxWidth, sameAs, &whiteCurrentHoursCtrl, wxWidth}, {wxHeight, percentOf, &panel, wxHeight, 4}}},

        {&bothSidesLabel, wxID_ANY, wxTRANSLATE("White and Black"), wxALIGN_CENTRE, {},
         {{wxTop, below, &blackMoveNumCtrl, wxBottom, 6}, {wxCentreX, percentOf, &panel, wxWidth, 50},
          {wxWidth, percentOf, &panel, wxWidth, 35}, {wxHeight, percentOf, &panel, wxHeight, 3}}},
        {&incrementLabel, wxID_ANY, wxTRANSLATE("&Increment to be added after each move:"), wxALIGN_RIGHT | wxST_NO_AUTORESIZE, {},
         {{wxTop, below, &bothSidesLabel, wxBottom, 6}, {wxLeft, sameAs, &moveNumberLabel, wxCentreX},
          {wxWidth, percentOf, &panel, wxWidth, 27}, {wxHeight, sameAs, &moveNumberLabel, wxHeight}}},
        {&incrementCtrl, wxID_ANY, "10", 0, Field{&incrementSecondsText, dmBounds::amountSeconds},
         {{wxTop, sameAs, &incrementLabel, wxTop}, {wxLeft, sameAs, &whiteCurrentSecondsCtrl, wxLeft},
          {wxWidth, sameAs, &whiteMoveNumCtrl, wxWidth}, {wxHeight, sameAs, &whiteMoveNumCtrl, wxHeight}}},
        // Between the increment's field and the moves' field, which stands under Black's seconds.
        {&movesLabel, wxID_ANY, wxTRANSLATE("Mo&ves required to make control:"), wxALIGN_RIGHT | wxST_NO_AUTORESIZE, {},
         {{wxTop, below, &bothSidesLabel, wxBottom, 6}, {wxLeft, rightOf, &incrementCtrl, wxRight, 10},
          {wxRight, leftOf, &blackCurrentSecondsCtrl, wxLeft, 10}, {wxHeight, sameAs, &incrementLabel, wxHeight}}},
        {&movesCtrl, idMoves, "40", 0, Field{&movesRequiredText, dmBounds::movesRequired},
         {{wxTop, sameAs, &movesLabel, wxTop}, {wxLeft, sameAs, &blackCurrentSecondsCtrl, wxLeft},
          {wxWidth, percentOf, &blackCurrentMinutesCtrl, wxWidth, 200},
          {wxHeight, sameAs, &blackCurrentMinutesCtrl, wxHeight}}},
        // An overtime's count takes the moves' place, where a control has no moves to make.
        {&countLabel, wxID_ANY, wxTRANSLATE("Num&ber of periods:"), wxALIGN_RIGHT | wxST_NO_AUTORESIZE, {},
         {{wxTop, sameAs, &movesLabel, wxTop}, {wxLeft, sameAs, &movesLabel, wxLeft},
          {wxRight, sameAs, &movesLabel, wxRight}, {wxHeight, sameAs, &movesLabel, wxHeight}}},
        {&countCtrl, wxID_ANY, "5", 0, Field{&overtimeCountText, dmBounds::overtimeCount},
         {{wxTop, sameAs, &movesCtrl, wxTop}, {wxLeft, sameAs, &movesCtrl, wxLeft},
          {wxWidth, sameAs, &movesCtrl, wxWidth}, {wxHeight, sameAs, &movesCtrl, wxHeight}}},
        {&incrementUnit, wxID_ANY, wxTRANSLATE("Sec."), 0, {},
         {{wxTop, below, &incrementCtrl, wxBottom, 2}, {wxLeft, sameAs, &incrementCtrl, wxLeft},
          {wxWidth, percentOf, &panel, wxWidth, 10}, {wxHeight, sameAs, &whiteStartHoursUnit, wxHeight}}},

        // What OK will make of the game, across the dialog just above the buttons.
        {&outcomeLabel, wxID_ANY, "", wxST_NO_AUTORESIZE, {},
         {{wxTop, below, &incrementUnit, wxBottom}, {wxLeft, sameAs, &whitesSideBox, wxLeft},
          {wxRight, sameAs, &whitesSideBox, wxRight}, {wxHeight, percentOf, &panel, wxHeight, 5}}},

        // Reset and Defaults from the left; OK and Cancel end under the radio boxes' right edge.
        {&resetButton, idReset, wxTRANSLATE("&Reset to start times"), 0, {},
         {{wxTop, below, &outcomeLabel, wxBottom}, {wxLeft, sameAs, &incrementLabel, wxLeft},
          {wxWidth, percentOf, &panel, wxWidth, 28}, {wxHeight, percentOf, &controlNumberLabel, wxHeight, 60}}},
        {&cancelButton, wxID_CANCEL, wxTRANSLATE("&Cancel"), 0, {},
         {{wxTop, sameAs, &resetButton, wxTop}, {wxRight, sameAs, &whitesSideBox, wxRight},
          {wxWidth, sameAs, &addControlButton, wxWidth}, {wxHeight, percentOf, &controlNumberLabel, wxHeight, 60}}},
        {&okButton, wxID_OK, wxTRANSLATE("&OK"), 0, {},
         {{wxTop, sameAs, &resetButton, wxTop}, {wxRight, leftOf, &cancelButton, wxLeft, 10},
          {wxWidth, sameAs, &addControlButton, wxWidth}, {wxHeight, percentOf, &controlNumberLabel, wxHeight, 60}}},
        {&defaultsButton, idDefaults, wxTRANSLATE("&Defaults"), 0, {},
         {{wxTop, sameAs, &resetButton, wxTop}, {wxLeft, rightOf, &resetButton, wxRight, 10},
          {wxWidth, sameAs, &addControlButton, wxWidth}, {wxHeight, percentOf, &controlNumberLabel, wxHeight, 60}}},
    };
    // clang-format on

    for (const Row& row : rows)
    {
        wxWindow* control = std::visit(Maker(this, panel, row), row.member);
        auto* constraints = new wxLayoutConstraints;
        for (const Rule& rule : row.rules)
            Apply(rule, *constraints);
        control->SetConstraints(constraints);
    }
    wxDialog::Layout();
    WidenFields();
    panel->Layout();
    // Measured now, while every radio box has the font it was made with.
    radioBoxFits = {dmRadioBoxFit(*programTypeBox), dmRadioBoxFit(*controlTypeBox), dmRadioBoxFit(*whitesSideBox)};
    for (wxRadioBox* box : {programTypeBox, controlTypeBox, whitesSideBox})
        dmRadioBoxKeys(*box);
    LayOutPanel();
}
