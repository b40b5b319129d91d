#include "app/gamelogchart.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/settings.h>

namespace
{
// Margins of the plot in the client area: room for the figures and a title above (as the font
// takes), the time scales on the left (at least this much, and as much as its widest label or
// title takes) and the move numbers below.
constexpr int leastMarginLeft = 70;
constexpr int marginRight = 20;
constexpr int marginBottom = 36;
constexpr int figuresTop = 8;
constexpr int labelGap = 6; // between a time label and the plot, and between two move numbers
constexpr int edge = 8;     // between the window's left edge and the widest time label
// At most this many steps of the scales: the lines' and the bars' (whose area is smaller).
constexpr int lineMarks = 5;
constexpr int barMarks = 2;

const wxColour background(0, 0, 0);
const wxColour gridColour(70, 70, 70);
const wxColour textColour(190, 190, 190);
const wxColour periodColour(230, 230, 0);
const wxColour whiteBar(140, 140, 140);
const wxColour blackBar(150, 82, 0);
const wxColour titleColour(140, 140, 140);

// A time as the clock shows it: H:MM:SS.t or M:SS.t.
wxString ClockText(int ms)
{
    const bool negative = ms < 0;
    const long long magnitude = negative ? -static_cast<long long>(ms) : ms;
    const long long tenths = magnitude / 100;
    const long long seconds = tenths / 10;
    wxString text = negative ? "-" : "";
    if (seconds >= 3600)
        text << wxString::Format("%lld:%02lld:%02lld.%lld", seconds / 3600, seconds / 60 % 60, seconds % 60, tenths % 10);
    else
        text << wxString::Format("%lld:%02lld.%lld", seconds / 60, seconds % 60, tenths % 10);
    return text;
}

// A mark of a time scale, a round time: H:MM:SS or M:SS.
wxString MarkText(long long ms)
{
    const long long seconds = ms / 1000;
    if (seconds >= 3600)
        return wxString::Format("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return wxString::Format("%lld:%02lld", seconds / 60, seconds % 60);
}

wxString SideName(dmSide side)
{
    return side == dmSide::White ? _("White") : _("Black");
}

// TRANSLATORS: the title of the game log chart's scale of the time left on the clocks (the lines).
wxString LeftTitle()
{
    return _("Time left");
}

// TRANSLATORS: the title of the game log chart's scale of the time each move took (the bars).
wxString TookTitle()
{
    return _("Time taken");
}

// TRANSLATORS: the title of the game log chart's axis of the move numbers.
wxString MoveTitle()
{
    return _("Move");
}
} // namespace

int dmGameLogChart::RoundStep(int most, int marks)
{
    static constexpr long long second = 1000, minute = 60 * second, hour = 60 * minute;
    static constexpr long long steps[] = {second,     2 * second, 5 * second, 10 * second, 15 * second, 30 * second,
                                          minute,     2 * minute, 5 * minute, 10 * minute, 15 * minute, 30 * minute,
                                          hour,       2 * hour,   5 * hour,   10 * hour,   20 * hour,   50 * hour,
                                          100 * hour, 200 * hour, 500 * hour};
    for (long long step : steps)
        if ((static_cast<long long>(most) + step - 1) / step <= marks)
            return static_cast<int>(step);
    return static_cast<int>(steps[std::size(steps) - 1]);
}

int dmGameLogChart::Height(long long ms, int top, int height)
{
    return static_cast<int>(std::clamp<long long>(ms, 0, top) * (height - 1) / top);
}

dmGameLogChart::dmGameLogChart(wxWindow* parent)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    // The font the chart draws with, so that the window measures its labels as they are drawn.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int line = GetCharHeight();
    // The figures; the lines' title above their scale's top label, which stands half a line out.
    marginTop = figuresTop + line + 4 + line + line / 2 + 2;
    // The lower half of the lines' zero, the bars' title and the upper half of their top label.
    gap = 2 * line + 6;
    Bind(wxEVT_PAINT, &dmGameLogChart::OnPaint, this);
    Bind(wxEVT_MOTION, &dmGameLogChart::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &dmGameLogChart::OnMouse, this);
}

void dmGameLogChart::SetLog(const dmGameLog& log)
{
    moves.clear();
    periodStarts.clear();
    periodNumbers.clear();
    pauses.clear();
    int mostLeft = 1000;
    int mostTook = 1000;
    for (size_t i = 0; i < log.entries.size(); ++i)
    {
        const dmLogEntry& entry = log.entries[i];
        if (entry.kind == dmLogKind::Pause)
            pauses.push_back({moves.size(), log.PauseLengthMs(i)});
        if (entry.kind == dmLogKind::Period)
        {
            periodStarts.push_back(moves.size());
            periodNumbers.push_back(entry.period);
        }
        if (entry.kind != dmLogKind::Move)
            continue;
        moves.push_back(entry);
        mostLeft = std::max({mostLeft, entry.leftMs[dmSide::White], entry.leftMs[dmSide::Black]});
        mostTook = std::max(mostTook, entry.tookMs);
    }
    // Each scale's top is its first mark at or above the most it shows.
    const auto top = [](int most, int step) {
        const long long marks = (most + static_cast<long long>(step) - 1) / step;
        return static_cast<int>(std::min<long long>(std::numeric_limits<int>::max(), marks * step));
    };
    stepLeft = RoundStep(mostLeft, lineMarks);
    topLeft = top(mostLeft, stepLeft);
    stepTook = RoundStep(mostTook, barMarks);
    topTook = top(mostTook, stepTook);
    // The scales' labels and the titles are drawn right-aligned before the plot; the widest
    // decides where it begins (ten hours and more take another digit, a title may be wider).
    const auto room = [this](const wxString& text) { return GetTextExtent(text).x + labelGap + edge; };
    marginLeft = std::max({leastMarginLeft, room(MarkText(topLeft)), room(MarkText(topTook)), room(LeftTitle()),
                           room(TookTitle()), room(MoveTitle())});
    if (selected >= static_cast<long>(moves.size()))
        Select(-1);
    Refresh();
}

wxRect dmGameLogChart::PlotArea(const wxSize& size) const
{
    const int left = std::max(marginLeft, leastMarginLeft);
    const int width = std::max(1, size.x - left - marginRight);
    const int height = std::max(1, (size.y - marginTop - marginBottom - gap) * 3 / 4);
    return {left, marginTop, width, height};
}

wxRect dmGameLogChart::BarArea(const wxSize& size) const
{
    const wxRect plot = PlotArea(size);
    const int top = plot.GetBottom() + gap;
    return {plot.x, top, plot.width, std::max(1, size.y - marginBottom - top)};
}

int dmGameLogChart::X(size_t index, const wxRect& plot) const
{
    // Each move has a slot of its own; its point is in the middle.
    const double slot = static_cast<double>(plot.width) / static_cast<double>(std::max<size_t>(moves.size(), 1));
    return plot.x + static_cast<int>(slot * (static_cast<double>(index) + 0.5));
}

wxPoint dmGameLogChart::MovePoint(size_t index, dmSide side) const
{
    const wxRect plot = PlotArea(GetClientSize());
    return {X(index, plot), plot.GetBottom() - Height(moves[index].leftMs[side], topLeft, plot.height)};
}

void dmGameLogChart::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC paint(this);
    wxGCDC dc(paint);
    Draw(dc, GetClientSize());
}

void dmGameLogChart::Draw(wxDC& dc, const wxSize& size) const
{
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    dc.SetFont(font);
    dc.SetTextForeground(textColour);
    const wxRect plot = PlotArea(size);
    const wxRect bars = BarArea(size);

    // The legend, top right on the row of the lines' title (the figures of the move pointed at,
    // top left, take the whole row above).
    const int legendTop = plot.y - dc.GetCharHeight() / 2 - 2 - dc.GetCharHeight();
    int x = size.x - marginRight;
    for (dmSide side : {dmSide::Black, dmSide::White})
    {
        const wxString name = SideName(side);
        const wxSize extent = dc.GetTextExtent(name);
        x -= extent.x;
        dc.DrawText(name, x, legendTop);
        x -= 30;
        dc.SetPen(wxPen(side == dmSide::White ? WhiteLine() : BlackLine(), 3));
        dc.DrawLine(x, legendTop + extent.y / 2, x + 24, legendTop + extent.y / 2);
        x -= 16;
    }
    if (moves.empty())
    {
        // TRANSLATORS: in the game log's chart before the first move of any game.
        dc.DrawText(_("No moves yet."), plot.x, plot.y);
        return;
    }
    dc.DrawText(figures, plot.x, figuresTop);

    // The two time scales at their round marks, the move numbers of White's moves below the
    // bars, and the titles.
    dc.SetPen(wxPen(gridColour, 1));
    for (long long mark = 0; mark <= topLeft; mark += stepLeft)
    {
        const int y = plot.GetBottom() - Height(mark, topLeft, plot.height);
        dc.DrawLine(plot.x, y, plot.GetRight(), y);
    }
    for (long long mark = 0; mark <= topTook; mark += stepTook)
    {
        const int y = bars.GetBottom() - Height(mark, topTook, bars.height);
        dc.DrawLine(bars.x, y, bars.GetRight(), y);
    }
    std::vector<Label> times;
    std::vector<Label> numbers;
    AxisLabels(dc, size, times, numbers);
    for (const std::vector<Label>* labels : {&times, &numbers})
        for (const Label& label : *labels)
            dc.DrawText(label.text, label.rect.GetPosition());
    dc.SetTextForeground(titleColour);
    for (const Label& title : AxisTitles(dc, size))
        dc.DrawText(title.text, title.rect.GetPosition());

    // The bars of the time each move took, in the colour of its side.
    const double slot = static_cast<double>(plot.width) / static_cast<double>(moves.size());
    const int barWidth = std::max(1, std::min(24, static_cast<int>(slot * 0.7)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (size_t i = 0; i < moves.size(); ++i)
    {
        const int height = Height(moves[i].tookMs, topTook, bars.height);
        dc.SetBrush(wxBrush(moves[i].side == dmSide::White ? whiteBar : blackBar));
        dc.DrawRectangle(X(i, plot) - barWidth / 2, bars.GetBottom() - height, barWidth, std::max(height, 1));
    }

    // Where each later period begins.
    dc.SetTextForeground(periodColour);
    for (size_t p = 0; p < periodStarts.size(); ++p)
    {
        const int at = plot.x + static_cast<int>(slot * static_cast<double>(periodStarts[p]));
        dc.SetPen(wxPen(periodColour, 1, wxPENSTYLE_SHORT_DASH));
        dc.DrawLine(at, plot.y, at, bars.GetBottom());
        // TRANSLATORS: marks where a time control begins in the game log's chart; %d is its number.
        dc.DrawText(wxString::Format(_("Control %d"), periodNumbers[p]), at + 4, plot.y);
    }

    // Each pause as two upright strokes at the top of the bars of the move it came in (the move
    // going on: at the right end).
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(PauseMark()));
    for (const Pause& pause : pauses)
    {
        const int at = std::min(X(pause.move, plot), plot.GetRight() - 4);
        dc.DrawRectangle(at - 4, bars.y, 3, 10);
        dc.DrawRectangle(at + 1, bars.y, 3, 10);
    }

    // The two lines, Black's first so that White's stays seen where they meet.
    for (dmSide side : {dmSide::Black, dmSide::White})
    {
        const wxColour colour = side == dmSide::White ? WhiteLine() : BlackLine();
        dc.SetPen(wxPen(colour, 3));
        dc.SetBrush(wxBrush(colour));
        std::vector<wxPoint> points;
        for (size_t i = 0; i < moves.size(); ++i)
            points.emplace_back(X(i, plot), plot.GetBottom() - Height(moves[i].leftMs[side], topLeft, plot.height));
        if (points.size() > 1)
            dc.DrawLines(static_cast<int>(points.size()), points.data());
        else
            dc.DrawCircle(points.front(), 3);
        if (selected >= 0)
            dc.DrawCircle(points[static_cast<size_t>(selected)], 5);
    }
}

void dmGameLogChart::AxisLabels(wxDC& dc, const wxSize& size, std::vector<Label>& times, std::vector<Label>& numbers) const
{
    times.clear();
    numbers.clear();
    if (moves.empty())
        return;
    const wxRect plot = PlotArea(size);
    const wxRect bars = BarArea(size);
    const auto label = [&dc](const wxString& text, int right, int top, bool centred) {
        const wxSize extent = dc.GetTextExtent(text);
        return Label{text, wxRect(wxPoint(right - extent.x, centred ? top - extent.y / 2 : top), extent)};
    };
    for (long long mark = 0; mark <= topLeft; mark += stepLeft)
        times.push_back(label(MarkText(mark), plot.x - labelGap, plot.GetBottom() - Height(mark, topLeft, plot.height), true));
    for (long long mark = stepTook; mark <= topTook; mark += stepTook)
        times.push_back(label(MarkText(mark), bars.x - labelGap, bars.GetBottom() - Height(mark, topTook, bars.height), true));

    // As many as there is room for, each as wide as its text and clear of the one before.
    int lastRight = std::numeric_limits<int>::min() / 2;
    for (size_t i = 0; i < moves.size(); ++i)
    {
        if (moves[i].side != dmSide::White)
            continue;
        const wxString number = wxString::Format("%d", moves[i].moveNumber);
        const int width = dc.GetTextExtent(number).x;
        Label next = label(number, X(i, plot) + width - width / 2, bars.GetBottom() + 6, false);
        if (next.rect.x < lastRight + labelGap || next.rect.GetRight() >= size.x)
            continue;
        lastRight = next.rect.GetRight() + 1;
        numbers.push_back(std::move(next));
    }
}

std::vector<dmGameLogChart::Label> dmGameLogChart::AxisTitles(wxDC& dc, const wxSize& size) const
{
    if (moves.empty())
        return {};
    const wxRect plot = PlotArea(size);
    const wxRect bars = BarArea(size);
    const int line = dc.GetCharHeight();
    const auto title = [&dc, &plot](const wxString& text, int top) {
        const wxSize extent = dc.GetTextExtent(text);
        return Label{text, wxRect(wxPoint(plot.x - labelGap - extent.x, top), extent)};
    };
    // Each over its scale's top label, and the move numbers' before them.
    return {title(LeftTitle(), plot.y - line / 2 - 2 - line), title(TookTitle(), bars.y - line / 2 - 2 - line),
            title(MoveTitle(), bars.GetBottom() + 6)};
}

void dmGameLogChart::OnMouse(wxMouseEvent& event)
{
    PointAt(event.GetPosition());
    event.Skip();
}

void dmGameLogChart::PointAt(const wxPoint& point)
{
    const wxSize size = GetClientSize();
    const wxRect plot = PlotArea(size);
    long index = -1;
    if (!moves.empty() && point.x >= plot.x && point.x <= plot.GetRight() && point.y >= plot.y && point.y <= BarArea(size).GetBottom())
    {
        const double slot = static_cast<double>(plot.width) / static_cast<double>(moves.size());
        index = std::clamp(static_cast<long>((point.x - plot.x) / slot), 0L, static_cast<long>(moves.size()) - 1);
    }
    Select(index);
}

bool dmGameLogChart::StepWith(int keyCode)
{
    const long last = static_cast<long>(moves.size()) - 1;
    long index = selected;
    switch (keyCode)
    {
    case WXK_LEFT:
        index = selected < 0 ? last : std::max(0L, selected - 1);
        break;
    case WXK_RIGHT:
        index = selected < 0 ? 0 : std::min(last, selected + 1);
        break;
    case WXK_HOME:
        index = 0;
        break;
    case WXK_END:
        index = last;
        break;
    default:
        return false;
    }
    Select(std::min(index, last));
    return true;
}

void dmGameLogChart::Select(long index)
{
    if (index == selected)
        return;
    selected = index;
    figures.clear();
    figureLines.clear();
    if (index >= 0)
    {
        const dmLogEntry& move = moves[static_cast<size_t>(index)];
        long long paused = 0;
        for (const Pause& pause : pauses)
            if (pause.move == static_cast<size_t>(index) && pause.length > 0)
                paused += pause.length;
        std::vector<wxString> lines;
        // TRANSLATORS: the first of the figures of a move in the game log's chart: its number and
        // side, as in "Move 12, Black".
        lines.push_back(wxString::Format(_("Move %d, %s"), move.moveNumber, SideName(move.side)));
        // TRANSLATORS: the time a move took, in the game log's chart.
        lines.push_back(wxString::Format(_("Time taken: %s"), ClockText(move.tookMs)));
        // TRANSLATORS: both clocks after a move, in the game log's chart.
        lines.push_back(wxString::Format(_("Time left: White %s, Black %s"), ClockText(move.leftMs[dmSide::White]),
                                         ClockText(move.leftMs[dmSide::Black])));
        lines.push_back(wxString::Format(_("Control %d"), move.period));
        // TRANSLATORS: the time of day a move ended, in the game log's chart.
        lines.push_back(wxString::Format(_("At %s"), wxDateTime(static_cast<time_t>(move.timeOfDayMs / 1000)).Format("%H:%M:%S")));
        if (paused > 0)
        {
            const int shown = static_cast<int>(std::min<long long>(paused, std::numeric_limits<int>::max()));
            // TRANSLATORS: how long the game was paused during a move, in the game log's chart.
            lines.push_back(wxString::Format(_("Paused: %s"), ClockText(shown)));
        }
        for (const wxString& line : lines)
        {
            figures << (figures.empty() ? "" : " - ") << line;
            figureLines << (figureLines.empty() ? "" : "\n") << line;
        }
    }
    if (figureLines.empty())
        UnsetToolTip();
    else
        SetToolTip(figureLines);
    Refresh();
}
