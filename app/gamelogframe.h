#pragma once

#include <functional>

#include <wx/frame.h>

class dmGameLogChart;
struct dmGameLog;

// The game log's window: the chart of the game in play, or of the last game, in a window of its
// own beside the clocks; at most one is open at a time. The players' keys (and the pause) pressed
// while it has the focus go to the game as if the clocks' window had it.
class dmGameLogFrame : public wxFrame
{
public:
    // `playersKey` takes a key to the game when it is a player's or the pause, and says whether it
    // was; `closed` is called when the window closes.
    dmGameLogFrame(wxWindow* mainWindow, std::function<bool(wxKeyEvent&)> playersKey, std::function<void()> closed);

    void SetLog(const dmGameLog& log);
    dmGameLogChart& GetChart() const { return *chart; }

    // Where a window of that size goes beside the main window's frame on a screen (its work
    // area): right of it where it fits, else left of it, else on the side with more room, as far
    // out as the screen allows; level with its top, and inside the screen.
    static wxRect Beside(const wxRect& mainWindow, wxSize size, const wxRect& screen);

private:
    void OnClose(wxCloseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    std::function<bool(wxKeyEvent&)> playersKey;
    std::function<void()> closed;
    dmGameLogChart* chart;
};
