#include "app/arbiterframe.h"

#include <algorithm>
#include <cstdlib>

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "engine/mode.h"
#include "engine/timesource.h"

namespace
{
constexpr int refreshMs = 100;

// A clock's time as the view shows it: hours, minutes and seconds, and tenths in the last
// minute (unless `tenths` is false); a fallen flag's time below zero as zero.
wxString TimeText(long long ms, bool tenths = true)
{
    if (ms <= 0)
        return tenths ? "0:00.0" : "0:00";
    if (ms < 60000)
        return tenths ? wxString::Format("0:%02lld.%lld", ms / 1000, ms / 100 % 10)
                      : wxString::Format("0:%02lld", ms / 1000);
    const long long seconds = ms / 1000;
    if (seconds < 3600)
        return wxString::Format("%lld:%02lld", seconds / 60, seconds % 60);
    return wxString::Format("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

wxString SideText(dmSide side)
{
    return side == dmSide::White ? _("White") : _("Black");
}

wxString ModeText(const std::string& wireName)
{
    for (const dmModeInfo& row : dmModes())
        if (wireName == dmWireModeName(row.mode))
            return wxGetTranslation(row.dialogLabel);
    // A mode of a later clock: its name as it came.
    return wxString::FromUTF8(wireName);
}

// The column widths at the view's font, in characters of it.
constexpr int columnChars[dmArbiterFrame::columnCount] = {4, 7, 7, 6, 6, 9, 11};

wxString ColumnHeading(int column)
{
    static const char* const headings[dmArbiterFrame::columnCount] = {
        // TRANSLATORS: the arbiter's view's column headings.
        wxTRANSLATE("Board"), wxTRANSLATE("White"), wxTRANSLATE("Black"), wxTRANSLATE("Moves"),
        wxTRANSLATE("To move"), wxTRANSLATE("Mode"), wxTRANSLATE("State")};
    return wxGetTranslation(headings[column]);
}

wxString Joined(const wxString& a, const wxString& b)
{
    return a.empty() ? b : a + "  " + wxUniChar(0x00B7) + "  " + b;
}
} // namespace

dmHallList::dmHallList(dmArbiterFrame* view_, wxWindow* parent, int slice_)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES),
      view(view_), slice(slice_), reader(GetTargetWindow())
{
    const int charWidth = GetCharWidth();
    for (int column = 0; column < dmArbiterFrame::columnCount; ++column)
        AppendColumn(ColumnHeading(column),
                     column == dmArbiterFrame::boardColumn ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                     columnChars[column] * charWidth + 12);
    Bind(wxEVT_LIST_ITEM_FOCUSED, &dmHallList::OnCurrentRow, this);
    // The screen reader arrives at the list with the focus, and hears of its current row then.
    GetTargetWindow()->Bind(wxEVT_SET_FOCUS, &dmHallList::OnCurrentRow, this);
    GetTargetWindow()->Bind(wxEVT_CHAR, &dmHallList::OnChar, this);
}

dmHallList::~dmHallList()
{
    // The list's own destructor destroys the rows' window, which tells of its focus and its row as
    // it goes, when this part of the list is gone.
    Unbind(wxEVT_LIST_ITEM_FOCUSED, &dmHallList::OnCurrentRow, this);
    GetTargetWindow()->Unbind(wxEVT_SET_FOCUS, &dmHallList::OnCurrentRow, this);
    GetTargetWindow()->Unbind(wxEVT_CHAR, &dmHallList::OnChar, this);
}

wxString dmHallList::OnGetItemText(long item, long column) const
{
    return view->CellText(slice, item, static_cast<int>(column));
}

wxItemAttr* dmHallList::OnGetItemAttr(long item) const
{
    return view->RowAttr(slice, item);
}

void dmHallList::NameRows(bool all, const std::vector<long>& redrawn)
{
    const long count = GetItemCount();
    const long top = count > 0 ? std::max(0L, GetTopItem()) : 0;
    // The last row may show in part.
    const long onScreen = std::clamp(count - top, 0L, static_cast<long>(GetCountPerPage()) + 1);
    const bool moved = top != namedTop || static_cast<std::size_t>(onScreen) != reader.GetCount();
    namedTop = top;
    reader.SetCount(static_cast<std::size_t>(onScreen));
    if (onScreen == 0)
        return;
    // The rows' rectangles in the window that draws them, below the headings.
    wxRect first;
    GetItemRect(top, first);
    first.Offset(-GetTargetWindow()->GetPosition());
    for (long slot = 0; slot < onScreen; ++slot)
    {
        const long row = top + slot;
        if (all || moved || std::binary_search(redrawn.begin(), redrawn.end(), row))
        {
            wxRect rect = first;
            rect.y += static_cast<int>(slot) * first.height;
            reader.SetRow(static_cast<std::size_t>(slot), rect, view->RowName(slice, row));
        }
    }
}

void dmHallList::OnChar(wxKeyEvent& event)
{
    // The boards go on in the next list to the right: the arrow keys go on into it, and back.
    const int key = event.GetKeyCode();
    if (!event.HasAnyModifiers() && (key == WXK_DOWN || key == WXK_UP))
    {
        const long current = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        const bool down = key == WXK_DOWN;
        if (current == (down ? GetItemCount() - 1 : 0) && view->MoveInto(slice + (down ? 1 : -1), down))
            return;
    }
    event.Skip();
}

void dmHallList::OnCurrentRow(wxEvent& event)
{
    event.Skip();
    ShowCurrentSoon();
}

void dmHallList::ShowCurrentSoon()
{
    // After the list has scrolled to its new current row (it tells of the row first), and once for
    // a focus and a row that come together.
    if (showing)
        return;
    showing = true;
    CallAfter(&dmHallList::ShowCurrent);
}

void dmHallList::ShowCurrent()
{
    showing = false;
    NameRows(false, {});
    const long current = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (current >= namedTop && static_cast<std::size_t>(current - namedTop) < reader.GetCount())
        reader.ShowCurrent(static_cast<std::size_t>(current - namedTop));
}

dmArbiterFrame::dmArbiterFrame(const dmBroadcastOptions& options, bool subscribe)
    : wxFrame(nullptr, wxID_ANY,
              // TRANSLATORS: the arbiter's view's title; %s is the event's name.
              wxString::Format(_("Arbiter View: %s"), wxString::FromUTF8(options.event)), wxDefaultPosition,
              wxSize(1000, 700)),
      hall(options.event), ticker(this)
{
    panel = new wxPanel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    summary = new wxStaticText(panel, wxID_ANY, "");
    column->Add(summary, 0, wxALL | wxEXPAND, 4);
    column->Add(new wxBoxSizer(wxHORIZONTAL), 1, wxEXPAND);
    panel->SetSizer(column);
    // The view's font is a little smaller than the desktop's, so that 200 boards fit on a full HD
    // screen.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(std::max(7, font.GetPointSize() - 2));
    panel->SetFont(font);
    lostAttr.SetTextColour(wxColour(128, 128, 128));
    lowAttr.SetTextColour(wxColour(200, 0, 0));
    flagAttr.SetTextColour(*wxWHITE);
    flagAttr.SetBackgroundColour(wxColour(200, 0, 0));
    Bind(wxEVT_TIMER, &dmArbiterFrame::OnTimer, this);
    Bind(wxEVT_SIZE, &dmArbiterFrame::OnSize, this);
    FitLists();
    if (subscribe)
        dmWithPassword(secrets, options, [this](const dmBroadcastOptions& login) { Subscribe(login); });
    if (const char* path = std::getenv("DUOMARK_HALL_TRACE"); path && *path)
        trace = std::fopen(path, "w");
    ticker.Start(refreshMs);
    Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
}

void dmArbiterFrame::Subscribe(const dmBroadcastOptions& options)
{
    wxWeakRef<dmArbiterFrame> self(this);
    subscriber = std::make_unique<dmHallSubscriber>(
        options,
        [self] {
            if (self)
                self->TakeWaiting();
        },
        [self](dmLink link, const wxString& why) {
            if (self)
                self->ShowLink(link, why);
        });
}

dmArbiterFrame::~dmArbiterFrame()
{
    ticker.Stop();
    if (trace)
        std::fclose(trace);
}

void dmArbiterFrame::Take(const std::string& topic, const std::string& payload, bool retained)
{
    if (!hall.Take(topic, payload, dmWallClockMs(), dmTimeSource::Steady().NowMs(), retained))
        return;
    const auto read = dmReadTopic(topic);
    changed.push_back(read->board);
    if (trace && read->kind == dmTopicKind::State)
        tracedStamps.push_back(hall.Boards().at(read->board).state.timeStampMs);
}

void dmArbiterFrame::TakeWaiting()
{
    if (!subscriber)
        return;
    droppedUnread += subscriber->Take(
        [this](const dmHallSubscriber::Message& message) { Take(message.topic, message.payload, message.retained); });
    Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
}

void dmArbiterFrame::ShowLink(dmLink link_, const wxString& why)
{
    link = link_;
    linkWhy = why;
    ShowSummary();
}

void dmArbiterFrame::ShowSummary()
{
    const wxString text = GetSummary();
    if (text == summary->GetLabel())
        return;
    summary->SetLabel(text);
    dmSetAccessibleStatus(summary, text);
}

void dmArbiterFrame::OnTimer(wxTimerEvent&)
{
    TakeWaiting();
    Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
}

void dmArbiterFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    CallAfter([this] { FitLists(); });
}

void dmArbiterFrame::OnColumnClick(wxListEvent& event)
{
    switch (event.GetColumn())
    {
    case whiteColumn:
        SetOrder(Order::WhiteTime);
        break;
    case blackColumn:
        SetOrder(Order::BlackTime);
        break;
    case toMoveColumn:
        SetOrder(Order::ToMoveTime);
        break;
    default:
        SetOrder(Order::Board);
        break;
    }
}

bool dmArbiterFrame::MoveInto(int slice, bool first)
{
    if (slice < 0 || static_cast<std::size_t>(slice) >= lists.size())
        return false;
    dmHallList* list = lists[static_cast<std::size_t>(slice)];
    if (list->GetItemCount() == 0)
        return false;
    const long row = first ? 0 : list->GetItemCount() - 1;
    list->SetFocus();
    list->SetItemState(row, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    list->EnsureVisible(row);
    return true;
}

void dmArbiterFrame::SetOrder(Order newOrder)
{
    sortedBy = newOrder;
    Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
}

void dmArbiterFrame::FitLists()
{
    if (!panel)
        return;
    int width = 0;
    for (int chars : columnChars)
        width += chars;
    width = width * panel->GetCharWidth() + columnCount * 12 + 24;
    const auto wanted = static_cast<std::size_t>(std::max(1, panel->GetClientSize().x / std::max(1, width)));
    if (wanted == lists.size())
        return;
    wxSizer* row = panel->GetSizer()->GetItem(1)->GetSizer();
    for (dmHallList* list : lists)
    {
        row->Detach(list);
        list->Destroy();
    }
    lists.clear();
    for (std::size_t slice = 0; slice < wanted; ++slice)
    {
        auto* list = new dmHallList(this, panel, static_cast<int>(slice));
        list->Bind(wxEVT_LIST_COL_CLICK, &dmArbiterFrame::OnColumnClick, this);
        row->Add(list, 1, wxEXPAND | wxALL, 2);
        lists.push_back(list);
    }
    panel->Layout();
    Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
}

long dmArbiterFrame::RowsPerList() const
{
    const auto count = static_cast<long>(lists.size());
    return count == 0 ? 0 : (static_cast<long>(order.size()) + count - 1) / count;
}

const dmHall::Board* dmArbiterFrame::RowBoard(int slice, long row) const
{
    const long index = slice * RowsPerList() + row;
    if (row < 0 || index < 0 || index >= static_cast<long>(order.size()))
        return nullptr;
    return &hall.Boards().at(order[static_cast<std::size_t>(index)]);
}

void dmArbiterFrame::Refresh(long long, long long monotonicNowMs)
{
    nowMonotonicMs = monotonicNowMs;
    const std::vector<int> before = std::move(order);
    order.clear();
    lostCount = 0;
    for (const auto& [number, board] : hall.Boards())
        if (board.haveState)
        {
            order.push_back(number);
            lostCount += hall.IsLost(board, nowMonotonicMs) ? 1 : 0;
        }
    if (sortedBy != Order::Board)
    {
        const auto left = [&](int number) {
            const dmHall::Board& board = hall.Boards().at(number);
            const dmSide side = sortedBy == Order::WhiteTime   ? dmSide::White
                                : sortedBy == Order::BlackTime ? dmSide::Black
                                                               : board.state.toMove;
            return hall.RemainingNow(board, side, nowMonotonicMs);
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return left(a) < left(b); });
    }
    // Most clocks show whole seconds: every row is drawn again once a second, and in between only
    // the rows that heard something new or show tenths (a running side under a minute).
    const long long second = monotonicNowMs / 1000;
    const bool all = order != before || second != drawnSecond;
    drawnSecond = second;
    const long rows = RowsPerList();
    const wxWindow* focus = wxWindow::FindFocus();
    std::vector<long> redrawn;
    for (std::size_t slice = 0; slice < lists.size(); ++slice)
    {
        dmHallList* list = lists[slice];
        const long shown = std::clamp(static_cast<long>(order.size()) - static_cast<long>(slice) * rows, 0L, rows);
        if (list->GetItemCount() != shown)
            list->SetItemCount(shown);
        redrawn.clear();
        if (shown > 0 && all)
            list->RefreshItems(0, shown - 1);
        else
            for (long row = 0; row < shown; ++row)
            {
                const int number = order[static_cast<std::size_t>(static_cast<long>(slice) * rows + row)];
                const dmHall::Board& board = hall.Boards().at(number);
                const bool tenths = board.state.run == dmControlState::Running &&
                                    hall.RemainingNow(board, board.state.toMove, nowMonotonicMs) < 60000;
                if (tenths || std::find(changed.begin(), changed.end(), number) != changed.end())
                {
                    list->RefreshItem(row);
                    redrawn.push_back(row);
                }
            }
        list->NameRows(all, redrawn);
        // A list that had the focus while it was empty has no current row for the arrow keys to
        // move from.
        if (shown > 0 && focus == list->GetTargetWindow() &&
            list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) < 0)
            list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    }
    changed.clear();
    ShowSummary();
    if (trace && !tracedStamps.empty())
    {
        // Drawn: the lists paint what they were told to refresh before the loop takes anything
        // else.
        for (wxWindow* list : lists)
            list->Update();
        const long long drawn = dmWallClockMs();
        for (long long stamp : tracedStamps)
            std::fprintf(trace, "%lld %lld\n", stamp, drawn);
        std::fflush(trace);
        tracedStamps.clear();
    }
}

wxString dmArbiterFrame::GetSummary() const
{
    // TRANSLATORS: the arbiter's view's line over its rows.
    wxString text = wxString::Format(wxPLURAL("%zu board", "%zu boards", order.size()), order.size());
    if (lostCount > 0)
        // TRANSLATORS: the arbiter's view: of the boards, so many whose clocks have gone silent or
        // offline.
        text = Joined(text, wxString::Format(wxPLURAL("%zu lost", "%zu lost", lostCount), lostCount));
    const std::size_t dropped = Dropped();
    if (dropped > 0)
        // TRANSLATORS: messages from the network that the arbiter's view could not use.
        text = Joined(text,
                      wxString::Format(wxPLURAL("%zu message dropped", "%zu messages dropped", dropped), dropped));
    if (link == dmLink::Connecting)
        text = Joined(text, _("connecting to the broker"));
    else if (link == dmLink::Lost)
        text = Joined(text, _("no link to the broker") + (linkWhy.empty() ? wxString() : ": " + linkWhy));
    return text;
}

wxString dmArbiterFrame::CellText(int slice, long row, int column) const
{
    const dmHall::Board* board = RowBoard(slice, row);
    if (!board)
        return "";
    const dmBoardState& state = board->state;
    switch (column)
    {
    case boardColumn:
        return wxString::Format("%d", order[static_cast<std::size_t>(slice * RowsPerList() + row)]);
    case whiteColumn:
        return TimeText(hall.RemainingNow(*board, dmSide::White, nowMonotonicMs));
    case blackColumn:
        return TimeText(hall.RemainingNow(*board, dmSide::Black, nowMonotonicMs));
    case movesColumn:
        return wxString::Format("%d / %d", state.sides[dmSide::White].moveNumber, state.sides[dmSide::Black].moveNumber);
    case toMoveColumn:
        return SideText(state.toMove);
    case modeColumn:
        if (state.periodCount > 1)
            return wxString::Format("%s %d/%d", ModeText(state.mode), state.period, state.periodCount);
        return ModeText(state.mode);
    case stateColumn:
        if (!state.fallen.empty())
        {
            if (state.fallen.size() > 1 && state.fellFirst)
                // TRANSLATORS: the arbiter's view: both flags fell; %s is the side whose fell first.
                return wxString::Format(_("both flags, %s first"), SideText(*state.fellFirst));
            // TRANSLATORS: the arbiter's view: %s is the side whose flag fell.
            return wxString::Format(_("%s's flag fell"), SideText(state.fallen.front()));
        }
        if (hall.IsLost(*board, nowMonotonicMs))
            // TRANSLATORS: the arbiter's view: the board's clock has gone silent or offline.
            return _("lost");
        switch (state.run)
        {
        case dmControlState::Running:
            return _("running");
        case dmControlState::Paused:
            return _("paused");
        case dmControlState::Stopped:
            return _("not started");
        }
        return "";
    default:
        return "";
    }
}

wxString dmArbiterFrame::RowName(int slice, long row) const
{
    const dmHall::Board* board = RowBoard(slice, row);
    if (!board)
        return "";
    wxString name;
    for (int column = 0; column < columnCount; ++column)
    {
        // Tenths would rename a row ten times a second.
        const bool time = column == whiteColumn || column == blackColumn;
        const dmSide side = column == whiteColumn ? dmSide::White : dmSide::Black;
        const wxString text = time ? TimeText(hall.RemainingNow(*board, side, nowMonotonicMs), false)
                                   : CellText(slice, row, column);
        if (column > 0)
            name << ", ";
        // TRANSLATORS: a cell of a row of the arbiter's view as a screen reader says it: its
        // column's heading, then its text ("White 4:59", "State running").
        name << wxString::Format(_("%s %s"), ColumnHeading(column), text);
    }
    return name;
}

wxItemAttr* dmArbiterFrame::RowAttr(int slice, long row) const
{
    const dmHall::Board* board = RowBoard(slice, row);
    if (!board)
        return nullptr;
    if (!board->state.fallen.empty())
        return &flagAttr;
    if (hall.IsLost(*board, nowMonotonicMs))
        return &lostAttr;
    if (board->state.run != dmControlState::Stopped &&
        hall.RemainingNow(*board, board->state.toMove, nowMonotonicMs) < lowTimeMs)
        return &lowAttr;
    return nullptr;
}
