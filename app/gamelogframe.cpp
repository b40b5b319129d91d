#include "app/gamelogframe.h"

#include <algorithm>
#include <utility>

#include <wx/display.h>
#include <wx/intl.h>

#include "app/gamelogchart.h"
#include "data/appicon.h"

dmGameLogFrame::dmGameLogFrame(wxWindow* mainWindow, std::function<bool(wxKeyEvent&)> playersKey_,
                               std::function<void()> closed_)
    : playersKey(std::move(playersKey_)), closed(std::move(closed_))
{
    // TRANSLATORS: the title of the window with the chart of the game's times.
    // Beside the clocks on their screen, so that it covers neither them nor a far corner.
    const int display = wxDisplay::GetFromWindow(mainWindow);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0U : static_cast<unsigned>(display)).GetClientArea();
    const wxRect place = Beside(mainWindow->GetScreenRect(), wxSize(760, 480), screen);
    Create(mainWindow, wxID_ANY, _("Game Log"), place.GetPosition(), place.GetSize(), wxDEFAULT_FRAME_STYLE, "gamelog");
    SetIcons(dmAppIcons());
    chart = new dmGameLogChart(this);
    Bind(wxEVT_CLOSE_WINDOW, &dmGameLogFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &dmGameLogFrame::OnKeyDown, this);
}

wxRect dmGameLogFrame::Beside(const wxRect& mainWindow, wxSize size, const wxRect& screen)
{
    constexpr int apart = 8;
    size.x = std::min(size.x, screen.width);
    size.y = std::min(size.y, screen.height);
    const int roomRight = screen.GetRight() - mainWindow.GetRight() - apart;
    const int roomLeft = mainWindow.x - screen.x - apart;
    int x = 0;
    if (roomRight >= size.x || (roomLeft < size.x && roomRight >= roomLeft))
        x = mainWindow.GetRight() + 1 + apart;
    else
        x = mainWindow.x - apart - size.x;
    x = std::clamp(x, screen.x, screen.GetRight() + 1 - size.x);
    const int y = std::clamp(mainWindow.y, screen.y, screen.GetBottom() + 1 - size.y);
    return {wxPoint(x, y), size};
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
