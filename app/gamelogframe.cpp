#include "app/gamelogframe.h"

#include <utility>

#include <wx/intl.h>

#include "app/gamelogchart.h"
#include "data/appicon.h"

dmGameLogFrame::dmGameLogFrame(wxWindow* mainWindow, std::function<bool(wxKeyEvent&)> playersKey_,
                               std::function<void()> closed_)
    : playersKey(std::move(playersKey_)), closed(std::move(closed_))
{
    // TRANSLATORS: the title of the window with the chart of the game's times.
    Create(mainWindow, wxID_ANY, _("Game Log"), wxDefaultPosition, wxSize(760, 480), wxDEFAULT_FRAME_STYLE, "gamelog");
    SetIcons(dmAppIcons());
    chart = new dmGameLogChart(this);
    Bind(wxEVT_CLOSE_WINDOW, &dmGameLogFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &dmGameLogFrame::OnKeyDown, this);
}

void dmGameLogFrame::SetLog(const dmGameLog& log)
{
    chart->SetLog(log);
}

void dmGameLogFrame::OnKeyDown(wxKeyEvent& event)
{
    // Players look at the chart during the game and still press their keys (and P); the main
    // window's other commands stay with the main window.
    if (playersKey(event))
        return;
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
    {
        Close();
        return;
    }
    if (event.GetModifiers() == wxMOD_NONE && chart->StepWith(event.GetKeyCode()))
        return;
    event.Skip();
}

void dmGameLogFrame::OnClose(wxCloseEvent&)
{
    closed();
    Destroy();
}
