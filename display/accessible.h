#pragma once

#include <wx/string.h>

class wxRect;
class wxWindow;

// What a screen reader finds of the clock: the faces and the status panel are drawn by us, and
// the toolkit's own accessibility layer is not built on GTK, so the names and roles go to GTK's
// accessibility objects (ATK) directly. Where no screen reader listens this costs a string now
// and then.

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

// A panel of ours as a status bar named with what it shows.
void dmSetAccessibleStatus(wxWindow* panel, const wxString& name);

// Whether the window is one of the timers' widgets: it covers the face but draws nothing, so
// what is drawn under it may go straight to the screen.
bool dmDrawsNothing(const wxWindow* window);

// A control's name for the screen reader, where the labels around it say what it holds only to
// the eye (the toolkit ties no label to a text field); `label`, where given, is said to label it.
// Mnemonics and a trailing colon are left out of the name.
void dmSetAccessibleName(wxWindow* control, const wxString& name, wxWindow* label = nullptr);
