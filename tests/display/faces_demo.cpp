// Two clock faces and the status panel in a window of the main window's size, as the players see
// them during a game: left 1:23:45.6, White, move 12, to move; right 0:00:09.9, Black, move 11.
// scripts/screenshot-faces takes a picture of it. Ends by itself after a minute.
#include <memory>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "display/backbuffer.h"
#include "display/clockface.h"
#include "display/statuspanel.h"
#include "engine/time.h"

namespace
{
class DemoFrame : public wxFrame
{
public:
    DemoFrame() : wxFrame(nullptr, wxID_ANY, "Duomark faces", wxDefaultPosition, wxSize(800, 600))
    {
        SetBackgroundColour(*wxBLACK);
        auto* file = new wxMenu;
        file->Append(wxID_EXIT, "Exit");
        auto* menus = new wxMenuBar;
        menus->Append(file, "File");
        SetMenuBar(menus);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { dmBackBuffer::For(this).Paint(); });
    }

    void ShowGame()
    {
        const wxSize client = GetClientSize();
        left = std::make_unique<dmClockFace>(0, 0, this, client.x, client.y);
        right = std::make_unique<dmClockFace>(1, 1, this, client.x, client.y);
        panel = new dmStatusPanel(this);
        panel->RefreshLegend();
        panel->ShowControlNumber(0);
        panel->ShowControlType(dmMode::AddAfter);
        panel->ShowDuration(10000);
        panel->ShowMoves(32768);

        left->SetShown(1);
        right->SetShown(1);
        left->ShowTime(dmTime(1, 23, 45, 6));
        right->ShowTime(dmTime(0, 0, 9, 9));
        left->ShowMoveNumber(12);
        right->ShowMoveNumber(11);
        right->ShowIdle();
        left->ShowActive();
    }

private:
    std::unique_ptr<dmClockFace> left;
    std::unique_ptr<dmClockFace> right;
    dmStatusPanel* panel = nullptr;
};

class DemoApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new DemoFrame;
        frame->Show();
        // The faces take their layout from the client size, known once the menu bar has its height.
        CallAfter([frame] { frame->ShowGame(); });
        stop.Bind(wxEVT_TIMER, [frame](wxTimerEvent&) { frame->Close(true); });
        stop.StartOnce(60000);
        return true;
    }

private:
    wxTimer stop;
};
} // namespace

wxIMPLEMENT_APP(DemoApp);
