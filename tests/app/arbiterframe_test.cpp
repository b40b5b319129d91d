#include <map>
#include <string>

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include "app/arbiterframe.h"
#include "engine/timesource.h"
#include "tests/common/guitest.h"

namespace
{
// Board n: White to move with `whiteMs` left and a running clock (or one paused), Black with an
// hour, both at move n.
std::string Running(int board, long long whiteMs, long long sequence = 1,
                    dmControlState run = dmControlState::Running)
{
    dmBoardState state;
    state.sequence = sequence;
    state.timeStampMs = dmWallClockMs();
    state.run = run;
    state.sides[dmSide::White] = {whiteMs, board, std::nullopt, std::nullopt};
    state.sides[dmSide::Black] = {3600000, board, std::nullopt, std::nullopt};
    return dmWriteState(state);
}

std::string Topic(int board, dmTopicKind kind = dmTopicKind::State)
{
    return dmTopicOf("open", board, kind);
}

struct View
{
    View()
    {
        dmBroadcastOptions options;
        options.event = "open";
        frame = new dmArbiterFrame(options, false);
        frame->SetSize(1920, 1080);
        frame->Show();
        dmSettle();
    }
    ~View()
    {
        frame->Destroy();
        dmSettle();
    }
    // The text of the row that shows board `board`, column by column.
    std::vector<std::string> Row(int board) const
    {
        for (std::size_t slice = 0; slice < frame->GetLists().size(); ++slice)
            for (long row = 0; row < frame->GetLists()[slice]->GetItemCount(); ++row)
                if (frame->CellText(static_cast<int>(slice), row, dmArbiterFrame::boardColumn) == std::to_string(board))
                {
                    std::vector<std::string> cells;
                    for (int column = 0; column < dmArbiterFrame::columnCount; ++column)
                        cells.push_back(frame->CellText(static_cast<int>(slice), row, column).ToStdString());
                    return cells;
                }
        return {};
    }
    std::string FirstBoard() const { return frame->CellText(0, 0, dmArbiterFrame::boardColumn).ToStdString(); }

    dmArbiterFrame* frame;
};

// What the accessibility bus is told of: the toolkit's own accessible objects.
AtkObject* Accessible(wxWindow* window)
{
    return gtk_widget_get_accessible(static_cast<GtkWidget*>(window->GetHandle()));
}

// The items of a list for the screen reader, by name.
std::vector<std::string> Items(dmHallList* list)
{
    AtkObject* accessible = Accessible(list->GetTargetWindow());
    std::vector<std::string> names;
    for (int i = 0; i < atk_object_get_n_accessible_children(accessible); ++i)
    {
        AtkObject* child = atk_object_ref_accessible_child(accessible, i);
        if (atk_object_get_role(child) == ATK_ROLE_LIST_ITEM)
            names.push_back(atk_object_get_name(child) ? atk_object_get_name(child) : "");
        g_object_unref(child);
    }
    return names;
}
} // namespace

// A full HD screen shows 200 boards at once, side by side in lists, each board once, in the
// order of their numbers whatever order they came in.
TEST(ArbiterView, TwoHundredBoardsFitOnAFullHdScreen)
{
    View view;
    for (int board = 200; board >= 1; --board)
        view.frame->Take(Topic(board), Running(board, 600000 + board * 1000));
    view.frame->Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
    dmSettle();
    long shown = 0;
    long fit = 0;
    for (dmHallList* list : view.frame->GetLists())
    {
        shown += list->GetItemCount();
        fit += list->GetCountPerPage();
    }
    EXPECT_EQ(shown, 200);
    EXPECT_GE(fit, 200) << view.frame->GetLists().size() << " lists";
    EXPECT_EQ(view.FirstBoard(), "1");
    EXPECT_EQ(view.Row(200)[dmArbiterFrame::movesColumn], "200 / 200");
}

TEST(ArbiterView, ClocksCountOnAndSilentBoardsShowAsLost)
{
    View view;
    const long long now = dmTimeSource::Steady().NowMs();
    view.frame->Take(Topic(1, dmTopicKind::Status), "online");
    view.frame->Take(Topic(1), Running(1, 65500));
    view.frame->Take(Topic(2, dmTopicKind::Status), "online");
    view.frame->Take(Topic(2), Running(2, 30500));
    view.frame->Take(Topic(3, dmTopicKind::Status), "online");
    view.frame->Take(Topic(3), Running(3, 3000000));
    // The hostile and the odd, counted.
    view.frame->Take(Topic(4), "{\"v\":1,\"seq\":1e999}");
    view.frame->Take("duomark/v1/open/4/../state", Running(4, 1000));

    // Ten seconds on (and half a second's leeway for a busy machine between the states' making
    // and their taking).
    view.frame->Refresh(dmWallClockMs(), now + 10000);
    auto row = view.Row(1);
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row[dmArbiterFrame::whiteColumn].substr(0, 4), "0:55");
    EXPECT_EQ(row[dmArbiterFrame::stateColumn], "running");
    EXPECT_EQ(view.Row(2)[dmArbiterFrame::whiteColumn].substr(0, 4), "0:20");
    EXPECT_TRUE(view.Row(4).empty());
    EXPECT_NE(view.frame->GetSummary().Find("2 messages dropped"), wxNOT_FOUND) << view.frame->GetSummary();

    // Sorted by White's time left: the shortest first.
    view.frame->SetOrder(dmArbiterFrame::Order::WhiteTime);
    view.frame->Refresh(dmWallClockMs(), now + 10000);
    EXPECT_EQ(view.FirstBoard(), "2");
    view.frame->SetOrder(dmArbiterFrame::Order::Board);

    // Board 3 says it is leaving; the others go silent for longer than the bound.
    view.frame->Take(Topic(3, dmTopicKind::Status), "offline");
    view.frame->Refresh(dmWallClockMs(), now + 10000);
    EXPECT_EQ(view.Row(3)[dmArbiterFrame::stateColumn], "lost");
    EXPECT_EQ(view.Row(1)[dmArbiterFrame::stateColumn], "running");
    view.frame->Refresh(dmWallClockMs(), now + dmHall::defaultSilenceMs + 1000);
    EXPECT_EQ(view.Row(1)[dmArbiterFrame::stateColumn], "lost");
}

TEST(ArbiterView, AFallenFlagNamesWhoFellFirst)
{
    View view;
    dmBoardState state;
    state.sequence = 5;
    state.timeStampMs = dmWallClockMs();
    state.sides[dmSide::White].remainingMs = -40;
    state.sides[dmSide::Black].remainingMs = -10;
    state.fallen = {dmSide::White, dmSide::Black};
    state.fellFirst = dmSide::Black;
    view.frame->Take(Topic(7, dmTopicKind::Status), "online");
    view.frame->Take(Topic(7), dmWriteState(state));
    view.frame->Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
    EXPECT_EQ(view.Row(7)[dmArbiterFrame::stateColumn], "both flags, Black first");
    EXPECT_EQ(view.Row(7)[dmArbiterFrame::whiteColumn], "0:00.0");
    state.sequence = 6;
    state.fallen = {dmSide::White};
    state.fellFirst = dmSide::White;
    view.frame->Take(Topic(7), dmWriteState(state));
    view.frame->Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
    EXPECT_EQ(view.Row(7)[dmArbiterFrame::stateColumn], "White's flag fell");
}

// Each row on the screen is an item of its list, named with the cells it shows after their
// headings, the times to the second; the line over the rows is a status.
TEST(ArbiterView, AScreenReaderReadsEveryRowOnTheScreen)
{
    View view;
    for (int board = 1; board <= 120; ++board)
    {
        view.frame->Take(Topic(board, dmTopicKind::Status), "online");
        view.frame->Take(Topic(board),
                         Running(board, 45300, 1, board == 2 ? dmControlState::Running : dmControlState::Paused));
    }
    view.frame->Take(Topic(3, dmTopicKind::Status), "offline");
    view.frame->Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
    dmSettle();

    std::vector<std::string> items;
    for (dmHallList* list : view.frame->GetLists())
    {
        EXPECT_EQ(atk_object_get_role(Accessible(list->GetTargetWindow())), ATK_ROLE_LIST);
        for (const std::string& name : Items(list))
            items.push_back(name);
    }
    ASSERT_EQ(items.size(), 120u);
    EXPECT_EQ(items[0], "Board 1, White 0:45, Black 1:00:00, Moves 1 / 1, To move White, Mode Standard, State paused");
    EXPECT_EQ(items[1].substr(0, 18), "Board 2, White 0:4") << items[1];
    EXPECT_EQ(items[2].substr(items[2].size() - 10), "State lost") << items[2];
    EXPECT_EQ(items[119].substr(0, 10), "Board 120,");
    AtkObject* summary = nullptr;
    for (wxWindow* child : view.frame->GetLists()[0]->GetParent()->GetChildren())
        if (atk_object_get_role(Accessible(child)) == ATK_ROLE_STATUSBAR)
            summary = Accessible(child);
    ASSERT_NE(summary, nullptr);
    EXPECT_STREQ(atk_object_get_name(summary), "120 boards  \u00B7  1 lost");
}

// A thousand boards: only the rows on the screen have items; a running clock's item is renamed
// once a second, however often the rows are drawn, and a paused one's not at all.
TEST(ArbiterView, ItemsAreRenamedOnlyWhenTheirWordsChange)
{
    View view;
    for (int board = 1; board <= 1000; ++board)
    {
        view.frame->Take(Topic(board, dmTopicKind::Status), "online");
        view.frame->Take(Topic(board), Running(board, board <= 2 ? 30500 * board : 600000, 1,
                                               board <= 2 ? dmControlState::Running : dmControlState::Paused));
    }
    const long long start = dmTimeSource::Steady().NowMs();
    view.frame->Refresh(dmWallClockMs(), start);
    dmSettle();
    std::size_t total = 0;
    for (dmHallList* list : view.frame->GetLists())
    {
        EXPECT_LE(Items(list).size(), static_cast<std::size_t>(list->GetCountPerPage()) + 1);
        total += Items(list).size();
    }
    EXPECT_GT(total, 0u);
    EXPECT_LT(total, 400u);

    // Renamings of the first list's first three items (boards 1 and 2 run, 3 is paused).
    std::map<AtkObject*, int> renamed;
    AtkObject* list = Accessible(view.frame->GetLists()[0]->GetTargetWindow());
    std::vector<AtkObject*> items;
    for (int i = 0; i < 3; ++i)
    {
        items.push_back(atk_object_ref_accessible_child(list, i));
        g_signal_connect(items.back(), "notify::accessible-name",
                         G_CALLBACK(+[](GObject* item, GParamSpec*, gpointer counts) {
                             ++(*static_cast<std::map<AtkObject*, int>*>(counts))[ATK_OBJECT(item)];
                         }),
                         &renamed);
    }
    // Two seconds at the view's ten refreshes a second.
    for (long long ms = 100; ms <= 2000; ms += 100)
        view.frame->Refresh(dmWallClockMs(), start + ms);
    EXPECT_EQ(renamed[items[0]], 2) << "board 1, in tenths on the screen";
    EXPECT_EQ(renamed[items[1]], 2) << "board 2";
    EXPECT_EQ(renamed[items[2]], 0) << "board 3, paused";
    for (AtkObject* item : items)
    {
        g_signal_handlers_disconnect_matched(item, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, &renamed);
        g_object_unref(item);
    }
}

namespace
{
// A key as the toolkit hands it to the window with the focus.
void Press(wxWindow* window, int key)
{
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = key;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
    dmSettle();
}
} // namespace

// The arrow keys move the list's current row, on from one list into the next, and the screen
// reader is told which item that is, also where the list scrolls to it.
TEST(ArbiterView, TheKeysTakeTheScreenReaderFromRowToRow)
{
    View view;
    for (int board = 1; board <= 1000; ++board)
    {
        view.frame->Take(Topic(board, dmTopicKind::Status), "online");
        view.frame->Take(Topic(board), Running(board, 600000, 1, dmControlState::Paused));
    }
    view.frame->Refresh(dmWallClockMs(), dmTimeSource::Steady().NowMs());
    dmSettle();
    ASSERT_GE(view.frame->GetLists().size(), 2u);
    dmHallList* list = view.frame->GetLists()[0];
    std::vector<std::string> said;
    for (dmHallList* each : view.frame->GetLists())
        g_signal_connect(Accessible(each->GetTargetWindow()), "active-descendant-changed",
                         G_CALLBACK(+[](AtkObject*, gpointer item, gpointer names) {
                             const char* name = atk_object_get_name(ATK_OBJECT(item));
                             static_cast<std::vector<std::string>*>(names)->push_back(name ? name : "");
                         }),
                         &said);
    list->GetTargetWindow()->SetFocus();
    dmSettle();
    // From the first row (a list takes the first as its current row when it has the focus).
    Press(list->GetTargetWindow(), WXK_DOWN);
    Press(list->GetTargetWindow(), WXK_DOWN);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back().substr(0, 8), "Board 3,");
    // To the list's last row, far below the screen.
    Press(list->GetTargetWindow(), WXK_END);
    const std::string last = "Board " + std::to_string(list->GetItemCount()) + ",";
    EXPECT_EQ(said.back().substr(0, last.size()), last);
    EXPECT_LE(Items(list).size(), static_cast<std::size_t>(list->GetCountPerPage()) + 1);
    // On into the next list's first row, and back.
    Press(list->GetTargetWindow(), WXK_DOWN);
    const std::string next = "Board " + std::to_string(list->GetItemCount() + 1) + ",";
    EXPECT_EQ(said.back().substr(0, next.size()), next);
    Press(view.frame->GetLists()[1]->GetTargetWindow(), WXK_UP);
    EXPECT_EQ(said.back().substr(0, last.size()), last);
    for (dmHallList* each : view.frame->GetLists())
        g_signal_handlers_disconnect_matched(Accessible(each->GetTargetWindow()), G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                             nullptr, &said);
}
