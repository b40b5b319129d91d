#pragma once

#include <cstddef>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxRect;
class wxWindow;

// What a screen reader finds of the clock and of the arbiter's view: the faces, the status panel
// and the view's rows are drawn by us or by the toolkit's generic code, and the toolkit's own
// accessibility layer is not built on GTK, so the names and roles go to GTK's accessibility
// objects (ATK) directly. Where no screen reader listens this costs a string now and then.

// A clock face for the screen reader: a timer over the face's frame, of a widget of its own that
// draws nothing and takes no input (the face's pixels stay the window's).
class dmAccessibleTimer
{
public:
    explicit dmAccessibleTimer(wxWindow* window);
    dmAccessibleTimer(const dmAccessibleTimer&) = delete;
    dmAccessibleTimer& operator=(const dmAccessibleTimer&) = delete;

    // Where the face is, in the window's client area.
    void SetRect(const wxRect& rect);
    // Whose clock and its time, in words; the bus hears of it only when it changes.
    void SetName(const wxString& name);
    const wxString& GetName() const { return name; }

private:
    wxWindow* stand = nullptr; // a child of the window, destroyed with it
    wxString name;
};

// Rows that a window draws itself (the toolkit's generic list on GTK draws its rows with wx, so
// the screen reader finds none), for the screen reader: the window is a list, and each row on the
// screen an item of it, named in words, over where the row is drawn. Only the rows on the screen
// have an item, so a long list costs no more than a screenful.
class dmAccessibleRows
{
public:
    // `window` draws the rows and takes the keys that move among them.
    explicit dmAccessibleRows(wxWindow* window);
    dmAccessibleRows(const dmAccessibleRows&) = delete;
    dmAccessibleRows& operator=(const dmAccessibleRows&) = delete;

    // As many items as rows on the screen: the first ones kept, the rest made or dropped.
    void SetCount(std::size_t count);
    std::size_t GetCount() const { return rows.size(); }
    // Where item `slot`'s row is in the window, and the row in words; the bus hears of either only
    // when it changes.
    void SetRow(std::size_t slot, const wxRect& rect, const wxString& name);
    const wxString& GetName(std::size_t slot) const { return rows.at(slot).name; }
    // The keys have moved the list's current row to item `slot`: the screen reader says it, and
    // follows its name from then on.
    void ShowCurrent(std::size_t slot) const;

private:
    struct Row
    {
        wxWindow* stand; // a child of the window, destroyed with it
        wxRect rect;
        wxString name;
    };
    wxWindow* window;
    std::vector<Row> rows;
};

// A panel of ours as a status bar named with what it shows.
void dmSetAccessibleStatus(wxWindow* panel, const wxString& name);

// Whether the window is one of the timers' widgets: it covers the face but draws nothing, so
// what is drawn under it may go straight to the screen.
bool dmDrawsNothing(const wxWindow* window);

// A control's name for the screen reader, where the labels around it say what it holds only to
// the eye (the toolkit ties no label to a text field); `label`, where given, is said to label it.
// Mnemonics and a trailing colon are left out of the name.
void dmSetAccessibleName(wxWindow* control, const wxString& name, wxWindow* label = nullptr);
