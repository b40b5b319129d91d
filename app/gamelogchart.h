#pragma once

#include <vector>

#include <wx/colour.h>
#include <wx/window.h>

#include "settings/gamelog.h"

class wxDC;
class wxMouseEvent;
class wxPaintEvent;

// The chart of a game's time log: the time left after each move for both sides as two lines
// against the move number, the time each move took as bars below them, and the start of each
// new period as a dashed line. Pointing at or clicking a move shows its figures above the chart.
// Drawn through the toolkit's graphics context (wxGCDC) in the paint handler, and the same way
// into a bitmap for tests and screenshots.
class dmGameLogChart : public wxWindow
{
public:
    explicit dmGameLogChart(wxWindow* parent);

    void SetLog(const dmGameLog& log);
    // Draws the chart for a client area of that size.
    void Draw(wxDC& dc, const wxSize& size) const;
    // Picks the move under the point of the client area, if any, and shows its figures.
    void PointAt(const wxPoint& point);
    // Picks a move by the keyboard and shows its figures: Left and Right step to the move before
    // and after the one shown (with none shown, to the last and the first), Home and End go to
    // the first and the last. False for any other key.
    bool StepWith(int keyCode);
    // The figures shown, or an empty text.
    const wxString& GetFigures() const { return figures; }
    // The chart's centre of a move (an index into the moves), in the client area.
    wxPoint MovePoint(size_t index, dmSide side) const;

    // A label of the axes, and where it is drawn in the client area.
    struct Label
    {
        wxString text;
        wxRect rect;
    };
    // The labels of the time scale (left of the lines and the bars) and of White's move numbers
    // (below the bars), as Draw puts them with that DC for a client area of that size: the move
    // numbers as many as fit side by side with room between them.
    void AxisLabels(wxDC& dc, const wxSize& size, std::vector<Label>& times, std::vector<Label>& numbers) const;

    static wxColour WhiteLine() { return {255, 255, 255}; }
    static wxColour BlackLine() { return {255, 140, 0}; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    wxRect PlotArea(const wxSize& size) const;
    wxRect BarArea(const wxSize& size) const;
    int X(size_t index, const wxRect& plot) const;
    // Shows the figures of the move at the index, or none for -1.
    void Select(long index);

    std::vector<dmLogEntry> moves;
    std::vector<size_t> periodStarts; // the index of the first move of each later period
    std::vector<int> periodNumbers;
    int marginLeft = 0;  // room for the widest time label, set with the log
    int mostLeft = 1000; // the scale of the lines, ms
    int mostTook = 1000; // the scale of the bars, ms
    long selected = -1;  // the move whose figures are shown
    wxString figures;
};
