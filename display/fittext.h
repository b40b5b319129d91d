#pragma once

#include <functional>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxButton;
class wxDC;
class wxRadioBox;
class wxStaticText;
class wxWindow;

// Texts in the players' language can be longer than the English ones the windows were laid out
// for. A text that does not fit its room is shown whole at a smaller size of its font, never cut:
// the largest size, in whole points, at which it fits. A text that fits (as every English one
// does) keeps its font, so nothing changes where nothing has to.

// How a window lays out its text: on one line, or wrapped at the spaces into lines no wider than
// the room, as a GTK label does.
enum class dmTextFlow
{
    oneLine,
    wrapped,
};

// The smallest size a text is shrunk to; a text that does not fit even then is shown at this size.
constexpr int dmSmallestFitPoints = 6;

// What measures a line of text in a font: a control (which lays out its own text) or the device
// context that draws the text.
class dmTextMeasure
{
public:
    dmTextMeasure(const wxWindow& window);
    dmTextMeasure(wxDC& dc);
    wxSize operator()(const wxString& line, const wxFont& font) const { return measure(line, font); }

private:
    std::function<wxSize(const wxString&, const wxFont&)> measure;
};

// The size of the text in the font: one line, or wrapped at `width`. A wrapped text is as wide as
// its widest line, which may be a word wider than `width`.
wxSize dmTextSize(const dmTextMeasure& measure, const wxString& text, const wxFont& font, dmTextFlow flow, int width);

// Whether the text in the font fits the room.
bool dmTextFits(const dmTextMeasure& measure, const wxString& text, const wxFont& font, dmTextFlow flow,
                const wxSize& room);

// The font for the text in the room: `font` when the text fits it, else the largest smaller size.
wxFont dmFittingFont(const dmTextMeasure& measure, const wxString& text, const wxFont& font, dmTextFlow flow,
                     const wxSize& room);

// The controls of a dialog. Each gets the largest size of `font` (the font it would have, its
// parent's), at most `font` itself, at which its text fits its room.

// A static text: its client area, the text laid out as `flow` says.
bool dmLabelFits(const wxStaticText& label, dmTextFlow flow);
void dmFitLabel(wxStaticText& label, const wxFont& font, dmTextFlow flow);

// A button: one line, inside a margin on each side that keeps the text off the button's border.
constexpr int dmButtonTextMargin = 8;
bool dmButtonFits(const wxButton& button);
void dmFitButton(wxButton& button, const wxFont& font);

// A radio box with its items on one line: their texts have the box's width less what the box adds
// to them (a button and spacing for each item, the frame). The toolkit measures that overhead only
// for the font the box has when it is laid out, so it is taken once, before the font changes.
class dmRadioBoxFit
{
public:
    explicit dmRadioBoxFit(wxRadioBox& box);
    bool Fits() const;
    void Fit(const wxFont& font);
    wxRadioBox& Box() const { return *box; }
    int Overhead() const { return overhead; }

private:
    bool FitsIn(const wxFont& font) const;
    // The room the items' texts take at that font, row by row.
    int ItemsWidth(const wxFont& font) const;

    wxRadioBox* box; // owned by its parent
    int overhead;
};
