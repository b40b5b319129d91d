#include "app/gamelogchart.h"

#include <algorithm>
#include <limits>

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/settings.h>

namespace
{
// Margins of the plot in the client area: room for the figures above, the time scale on the left
// (at least this much, and as much as its widest label takes) and the move numbers below.
constexpr int leastMarginLeft = 70;
constexpr int marginRight = 20;
constexpr int marginTop = 50;
constexpr int marginBottom = 36;
constexpr int gap = 16; // between the lines' area and the bars'
constexpr int labelGap = 6; // between a time label and the plot, and between two move numbers
constexpr int edge = 8;     // between the window's left edge and the widest time label

const wxColour background(0, 0, 0);
const wxColour gridColour(70, 70, 70);
const wxColour textColour(190, 190, 190);
const wxColour periodColour(230, 230, 0);
const wxColour whiteBar(140, 140, 140);
const wxColour blackBar(150, 82, 0);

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

wxString SideName(dmSide side)
{
    return side == dmSide::White ? _("White") : _("Black");
}
} // namespace

dmGameLogChart::dmGameLogChart(wxWindow* parent)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    // The font the chart draws with, so that the window measures its labels as they are drawn.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    Bind(wxEVT_PAINT, &dmGameLogChart::OnPaint, this);
    Bind(wxEVT_MOTION, &dmGameLogChart::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &dmGameLogChart::OnMouse, this);
}

void dmGameLogChart::SetLog(const dmGameLog& log)
{
    moves.clear();
    periodStarts.clear();
    periodNumbers.clear();
    mostLeft = 1000;
    mostTook = 1000;
    for (const dmLogEntry& entry : log.entries)
    {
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
    // The time scale's labels are drawn right-aligned before the plot; the widest decides where
    // it begins (ten hours and more take another digit).
    const auto room = [this](long long ms) {
        return GetTextExtent(ClockText(static_cast<int>(ms))).x + labelGap + edge;
    };
    marginLeft = std::max(leastMarginLeft, room(mostTook));
    for (int step = 1; step <= 3; ++step)
        marginLeft = std::max(marginLeft, room(static_cast<long long>(mostLeft) * step / 3));
    if (selected >= static_cast<long>(moves.size()))
    {
        selected = -1;
        figures.clear();
    }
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
    const int left = std::clamp(moves[index].leftMs[side], 0, mostLeft);
    const int y = plot.GetBottom() - static_cast<int>(static_cast<long long>(left) * (plot.height - 1) / mostLeft);
    return {X(index, plot), y};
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

    // The legend, top right, and the figures of the move pointed at, top left.
    int x = size.x - marginRight;
    for (dmSide side : {dmSide::Black, dmSide::White})
    {
        const wxString name = SideName(side);
        const wxSize extent = dc.GetTextExtent(name);
        x -= extent.x;
        dc.DrawText(name, x, 8);
        x -= 30;
        dc.SetPen(wxPen(side == dmSide::White ? WhiteLine() : BlackLine(), 3));
        dc.DrawLine(x, 8 + extent.y / 2, x + 24, 8 + extent.y / 2);
        x -= 16;
    }
    if (moves.empty())
    {
        // TRANSLATORS: in the game log's chart before the first move of any game.
        dc.DrawText(_("No moves yet."), plot.x, plot.y);
        return;
    }
    dc.DrawText(figures, plot.x, 8);

    // The time scale (zero, the most and two steps between) and the bars' most, and the move
    // numbers of White's moves below the bars.
    dc.SetPen(wxPen(gridColour, 1));
    for (int step = 0; step <= 3; ++step)
    {
        const int y = plot.GetBottom() - (plot.height - 1) * step / 3;
        dc.DrawLine(plot.x, y, plot.GetRight(), y);
    }
    dc.DrawLine(bars.x, bars.GetBottom(), bars.GetRight(), bars.GetBottom());
    std::vector<Label> times;
    std::vector<Label> numbers;
    AxisLabels(dc, size, times, numbers);
    for (const std::vector<Label>* labels : {&times, &numbers})
        for (const Label& label : *labels)
            dc.DrawText(label.text, label.rect.GetPosition());

    // The bars of the time each move took, in the colour of its side.
    const double slot = static_cast<double>(plot.width) / static_cast<double>(moves.size());
    const int barWidth = std::max(1, std::min(24, static_cast<int>(slot * 0.7)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (size_t i = 0; i < moves.size(); ++i)
    {
        const int height = static_cast<int>(static_cast<long long>(std::max(moves[i].tookMs, 0)) * (bars.height - 1) / mostTook);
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

    // The two lines, Black's first so that White's stays seen where they meet.
    for (dmSide side : {dmSide::Black, dmSide::White})
    {
        const wxColour colour = side == dmSide::White ? WhiteLine() : BlackLine();
        dc.SetPen(wxPen(colour, 3));
        dc.SetBrush(wxBrush(colour));
        std::vector<wxPoint> points;
        for (size_t i = 0; i < moves.size(); ++i)
        {
            const int left = std::clamp(moves[i].leftMs[side], 0, mostLeft);
            points.emplace_back(X(i, plot), plot.GetBottom() - static_cast<int>(static_cast<long long>(left) * (plot.height - 1) / mostLeft));
        }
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
    for (int step = 0; step <= 3; ++step)
    {
        const int y = plot.GetBottom() - (plot.height - 1) * step / 3;
        times.push_back(label(ClockText(static_cast<int>(static_cast<long long>(mostLeft) * step / 3)), plot.x - labelGap, y, true));
    }
    times.push_back(label(ClockText(mostTook), bars.x - labelGap, bars.y, false));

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
    if (index >= 0)
    {
        const dmLogEntry& move = moves[static_cast<size_t>(index)];
        // TRANSLATORS: the figures of a move in the game log's chart: the move's number and side,
        // the time it took, both clocks after it, the time control and the time of day, as in
        // "Move 12, Black: 0:15.2 - White 4:32.1, Black 4:40.0 - control 1 - 15:31:02".
        figures = wxString::Format(_("Move %d, %s: %s - White %s, Black %s - control %d - %s"), move.moveNumber,
                                   SideName(move.side), ClockText(move.tookMs), ClockText(move.leftMs[dmSide::White]),
                                   ClockText(move.leftMs[dmSide::Black]), move.period,
                                   wxDateTime(static_cast<time_t>(move.timeOfDayMs / 1000)).Format("%H:%M:%S"));
    }
    Refresh();
}
