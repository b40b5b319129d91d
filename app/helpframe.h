#pragma once

#include <wx/frame.h>

class wxHtmlWindow;

// The help page, in a window of its own; at most one is open at a time.
class dmHelpFrame : public wxFrame
{
public:
    explicit dmHelpFrame(wxWindow* mainWindow);

    void OnClose(wxCloseEvent& event);

private:
    wxHtmlWindow* helpHtml;

    wxDECLARE_EVENT_TABLE();
};
