#pragma once

#include <functional>

#include <wx/frame.h>

class wxHtmlWindow;

// The help page, in a window of its own; at most one is open at a time. The players' keys (and
// the pause) pressed while it has the focus go to the game; the others scroll the page.
class dmHelpFrame : public wxFrame
{
public:
    // `handOn` takes a key to the game when it is a player's or the pause, and says whether it
    // was; `closed` is called when a player closes the window.
    dmHelpFrame(wxWindow* mainWindow, std::function<bool(wxKeyEvent&)> handOn, std::function<void()> closed);

    void OnClose(wxCloseEvent& event);

private:
    std::function<bool(wxKeyEvent&)> handOn;
    // The window as large as its page, within the screen's work area; a scroll bar for the rest.
    void FitToPage(wxWindow* mainWindow);

    std::function<void()> closed;
    wxHtmlWindow* helpHtml;

    wxDECLARE_EVENT_TABLE();
};
