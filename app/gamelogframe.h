#pragma once

#include <wx/frame.h>

class dmFrame;
class dmGameLogChart;
struct dmGameLog;

// The game log's window: the chart of the game in play, or of the last game, in a window of its
// own beside the clocks; at most one is open at a time. The players' keys pressed while it has
// the focus go to the game as if the clocks' window had it.
class dmGameLogFrame : public wxFrame
{
public:
    explicit dmGameLogFrame(dmFrame* mainWindow);

    void SetLog(const dmGameLog& log);
    dmGameLogChart& GetChart() const { return *chart; }

private:
    void OnClose(wxCloseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    dmFrame* mainWindow;
    dmGameLogChart* chart;
};
