// The naive way to show tenths, to compare the running clock with: the floor program's frame and
// menu bar, and a 100 ms timer that has the toolkit repaint a small rectangle showing a new tenth
// each time (no back buffer, no direct path to the screen, no aim at the tenth's boundary).
#include <wx/app.h>
#include <wx/colour.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

namespace
{
// About the tenths digit's size on an 800 x 600 face, clear of the band where the floor's first
// picture is looked for.
const wxRect digit(24, 24, 40, 64);

class TenthsFrame : public wxFrame
{
public:
    TenthsFrame()
        : wxFrame(nullptr, wxID_ANY, "Duomark tenths", wxPoint(50, 50), wxSize(800, 600),
                  wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER)
    {
        SetBackgroundColour(wxTheColourDatabase->Find("BLACK"));
        auto* fileMenu = new wxMenu;
        fileMenu->Append(wxID_EXIT, "E&xit");
        auto* settingsMenu = new wxMenu;
        settingsMenu->Append(wxID_HIGHEST + 1, "&Settings...");
        settingsMenu->Append(wxID_HIGHEST + 2, "&Pause");
        auto* viewMenu = new wxMenu;
        viewMenu->Append(wxID_HIGHEST + 3, "&Full Screen\tF11");
        auto* menuBar = new wxMenuBar;
        menuBar->Append(fileMenu, "&File");
        menuBar->Append(settingsMenu, "&Settings");
        menuBar->Append(viewMenu, "&View");
        SetMenuBar(menuBar);
        Bind(wxEVT_PAINT, &TenthsFrame::OnPaint, this);
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            tenth = (tenth + 9) % 10;
            RefreshRect(digit, false);
        });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
            timer.Stop();
            Destroy();
        });
        timer.Start(100, wxTIMER_CONTINUOUS);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBrush(wxBrush(wxTheColourDatabase->Find("BLACK")));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(digit);
        dc.SetTextForeground(wxTheColourDatabase->Find("GREEN"));
        dc.SetFont(wxFontInfo(40).Family(wxFONTFAMILY_TELETYPE));
        dc.DrawText(wxString::Format("%d", tenth), digit.GetPosition());
    }

    wxTimer timer;
    int tenth = 0;
};

class TenthsApp : public wxApp
{
public:
    bool OnInit() override
    {
        (new TenthsFrame)->Show(true);
        return true;
    }
};
} // namespace

wxIMPLEMENT_APP(TenthsApp);
