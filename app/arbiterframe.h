#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include "app/hallsubscriber.h"
#include "app/secretstore.h"
#include "broadcast/hall.h"
#include "display/accessible.h"

class wxStaticText;
class dmArbiterFrame;

// One column of the view's rows: a virtual list that shows its slice of the sorted boards. Several
// stand side by side, so that a wide screen shows many boards at once.
class dmHallList : public wxListCtrl
{
public:
    dmHallList(dmArbiterFrame* view, wxWindow* parent, int slice);
    ~dmHallList() override;

    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

    // The rows on the screen for the screen reader, each named again where `all`, where the list
    // has scrolled, or where its row is in `redrawn` (sorted).
    void NameRows(bool all, const std::vector<long>& redrawn);
    const dmAccessibleRows& GetReader() const { return reader; }
    // The row of the list's first item for the screen reader.
    long GetNamedTop() const { return namedTop; }

private:
    void OnChar(wxKeyEvent& event);
    void OnCurrentRow(wxEvent& event);
    void ShowCurrentSoon();
    void ShowCurrent();

    dmArbiterFrame* view;
    int slice;
    dmAccessibleRows reader;
    long namedTop = -1;
    bool showing = false; // the current row is to be told
};

// The arbiter's view: every board of an event, one row each, from the messages of a broker. The
// clocks count on between messages from their states' time stamps; a silent or departed clock
// shows as lost, a fallen flag and low time stand out, and what could not be read is counted.
// Without a subscription (tests) it shows what Take is given.
class dmArbiterFrame : public wxFrame
{
public:
    enum class Order
    {
        Board,
        WhiteTime,
        BlackTime,
        ToMoveTime,
    };
    enum Column
    {
        boardColumn,
        whiteColumn,
        blackColumn,
        movesColumn,
        toMoveColumn,
        modeColumn,
        stateColumn,
        columnCount,
    };
    // A side to move with less than this left is shown as short of time.
    static constexpr long long lowTimeMs = 60000;

    dmArbiterFrame(const dmBroadcastOptions& options, bool subscribe);
    ~dmArbiterFrame() override;

    // A message as the broker delivered it (`retained`: kept by it, sent as the view subscribed),
    // at the view's clocks' times now.
    void Take(const std::string& topic, const std::string& payload, bool retained = false);
    // Draws the rows again as they stand at these times (the timer does this ten times a second).
    void Refresh(long long wallNowMs, long long monotonicNowMs);
    void SetOrder(Order order);
    // The keys move on from one list into the one at `slice`, to its first row or its last; false
    // where there is no such list or it shows no board.
    bool MoveInto(int slice, bool first);

    wxString CellText(int slice, long row, int column) const;
    // The row in words, each cell after its heading, for the screen reader; it changes once a
    // second at most (the times are said to the second).
    wxString RowName(int slice, long row) const;
    wxItemAttr* RowAttr(int slice, long row) const;
    const dmHall& GetHall() const { return hall; }
    const std::vector<dmHallList*>& GetLists() const { return lists; }
    wxString GetSummary() const;
    std::size_t Dropped() const { return hall.Dropped() + droppedUnread; }

private:
    void OnTimer(wxTimerEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnColumnClick(wxListEvent& event);
    void TakeWaiting();
    void Subscribe(const dmBroadcastOptions& options);
    void ShowLink(dmLink link, const wxString& why);
    // The summary over the rows, on the screen and to the screen reader as a status.
    void ShowSummary();
    // As many lists side by side as the window's width holds.
    void FitLists();
    const dmHall::Board* RowBoard(int slice, long row) const;
    long RowsPerList() const;

    dmHall hall;
    std::unique_ptr<dmHallSubscriber> subscriber;
    dmSecretStore secrets; // where the login's password may be
    wxPanel* panel = nullptr;
    wxStaticText* summary = nullptr;
    std::vector<dmHallList*> lists;
    std::vector<int> order; // the boards in the order shown
    std::vector<int> changed; // boards whose messages came since the rows were last drawn
    long long drawnSecond = -1; // the monotonic second the rows were all last drawn in
    Order sortedBy = Order::Board;
    long long nowMonotonicMs = 0;
    std::size_t droppedUnread = 0;
    std::size_t lostCount = 0; // of the boards shown, when the rows were last drawn
    dmLink link = dmLink::Off;
    wxString linkWhy;
    wxTimer ticker;
    // With DUOMARK_HALL_TRACE naming a file at start-up: for each state taken, its time stamp and
    // the wall time at which the rows were next drawn, for bench/hall_bench.py.
    std::FILE* trace = nullptr;
    std::vector<long long> tracedStamps;
    mutable wxItemAttr lostAttr;
    mutable wxItemAttr lowAttr;
    mutable wxItemAttr flagAttr;
};
