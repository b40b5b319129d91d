#pragma once

#include <functional>

#include <wx/frame.h>

class wxHtmlWindow;

// The help page, in a window of its own; at most one is open at a time.
class dmHelpFrame : public wxFrame
{
public:
    // `closed` is called when a player closes the window.
    dmHelpFrame(wxWindow* mainWindow, std::function<void()> closed);

    void OnClose(wxCloseEvent& event);

private:
    // The window as large as its page, within the screen's work area; a scroll bar for the rest.
    void FitToPage(wxWindow* mainWindow);

    std::function<void()> closed;
    wxHtmlWindow* helpHtml;

    wxDECLARE_EVENT_TABLE();
};
