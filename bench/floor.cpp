// The cheapest program the toolkit can make that looks like Duomark from outside: an 800 x 600
// black frame at (50, 50) with the same menu bar and a 50 ms timer that does nothing. Whatever
// Duomark costs beyond this program (start-up, memory, processor time) is its own.
#include <wx/app.h>
#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

namespace
{
class IdleTimer : public wxTimer
{
public:
    void Notify() override {}
};

class FloorApp : public wxApp
{
public:
    bool OnInit() override
    {
        // Resizable as Duomark is, so that a window manager can make it full screen as well.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Duomark floor", wxPoint(50, 50), wxSize(800, 600),
                                  wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX |
                                      wxRESIZE_BORDER);
        frame->SetBackgroundColour(wxTheColourDatabase->Find("BLACK"));

        auto* fileMenu = new wxMenu;
        fileMenu->Append(wxID_EXIT, "E&xit");
        auto* settingsMenu = new wxMenu;
        settingsMenu->Append(wxID_HIGHEST + 1, "&Settings...");
        settingsMenu->Append(wxID_HIGHEST + 2, "&Pause");
        settingsMenu->Enable(wxID_HIGHEST + 2, false);
        auto* menuBar = new wxMenuBar;
        menuBar->Append(fileMenu, "&File");
        menuBar->Append(settingsMenu, "&Settings");
        auto* viewMenu = new wxMenu;
        viewMenu->Append(wxID_HIGHEST + 3, "&Full Screen\tF11");
        menuBar->Append(viewMenu, "&View");
        frame->SetMenuBar(menuBar);
        frame->Bind(wxEVT_CLOSE_WINDOW, [this, frame](wxCloseEvent&) {
            timer.Stop();
            frame->Destroy();
        });

        timer.Start(50, wxTIMER_CONTINUOUS);
        frame->Show(true);
        return true;
    }

private:
    IdleTimer timer;
};
} // namespace

wxIMPLEMENT_APP(FloorApp);
