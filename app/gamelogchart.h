#pragma once

#include <vector>

#include <wx/colour.h>
#include <wx/window.h>

#include "settings/gamelog.h"

class wxDC;
class wxMouseEvent;
class wxPaintEvent;

// The chart of a game's time log: the time left after each move for both sides as two lines
// against the move number, the time each move took as bars below them on a scale of their own,
// the start of each new period as a dashed line and each pause as a mark at the move it came in.
// The scales are marked at round times. Pointing at or clicking a move shows its figures above
// the chart and, pointing, in a tooltip that names each figure.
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
    // The same, a figure to a line with its name, as the tooltip shows them.
    const wxString& GetFigureLines() const { return figureLines; }
    // The chart's centre of a move (an index into the moves), in the client area.
    wxPoint MovePoint(size_t index, dmSide side) const;

    // A label of the axes, and where it is drawn in the client area.
    struct Label
    {
        wxString text;
        wxRect rect;
    };
    // The labels of the time scales (left of the lines, from zero up, then left of the bars, from
    // their first mark up) and of White's move numbers (below the bars), as Draw puts them with
    // that DC for a client area of that size: the move numbers as many as fit side by side with
    // room between them.
    void AxisLabels(wxDC& dc, const wxSize& size, std::vector<Label>& times, std::vector<Label>& numbers) const;
    // The titles of the axes: the lines' time, the bars' time and the move numbers.
    std::vector<Label> AxisTitles(wxDC& dc, const wxSize& size) const;
    // The step between two marks of a time scale that reaches `most` in at most `marks` steps: a
    // round time (1 s, 2 s, 5 s, 10 s, 15 s, 30 s, 1:00, 2:00, 5:00 ... 1:00:00, 2:00:00 ...).
    static int RoundStep(int most, int marks);

    static wxColour WhiteLine() { return {255, 255, 255}; }
    static wxColour BlackLine() { return {255, 140, 0}; }
    static wxColour PauseMark() { return {90, 160, 255}; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    wxRect PlotArea(const wxSize& size) const;
    wxRect BarArea(const wxSize& size) const;
    int X(size_t index, const wxRect& plot) const;
    // The height of a time on a scale whose top is `top`, in an area `height` pixels high.
    static int Height(long long ms, int top, int height);
    // Shows the figures of the move at the index, or none for -1.
    void Select(long index);

    std::vector<dmLogEntry> moves;
    std::vector<size_t> periodStarts; // the index of the first move of each later period
    std::vector<int> periodNumbers;
    struct Pause
    {
        size_t move;      // the index of the move it came in: the move after it
        long long length; // ms; -1 when not known
    };
    std::vector<Pause> pauses;
    int marginLeft = 0; // room for the widest time label and title, set with the log
    int marginTop = 0;  // room for the figures and the lines' title, set with the font
    int gap = 0;        // between the lines' area and the bars', room for the bars' title
    int stepLeft = 1000; // the lines' scale: its marks, and its top (a whole number of marks), ms
    int topLeft = 1000;
    int stepTook = 1000; // the bars' scale likewise
    int topTook = 1000;
    long selected = -1; // the move whose figures are shown
    wxString figures;
    wxString figureLines;
};
