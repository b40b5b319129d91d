#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "app/arbiterframe.h"
#include "tests/common/guitest.h"

namespace
{
long long WallMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

long long MonotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Board n: White to move with n minutes left and a running clock, Black with an hour.
std::string Running(int board, long long whiteMs, long long sequence = 1)
{
    dmBoardState state;
    state.sequence = sequence;
    state.timeStampMs = WallMs();
    state.run = dmControlState::Running;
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
} // namespace

// A full HD screen shows 200 boards at once, side by side in lists, each board once, in the
// order of their numbers whatever order they came in.
TEST(ArbiterView, TwoHundredBoardsFitOnAFullHdScreen)
{
    View view;
    for (int board = 200; board >= 1; --board)
        view.frame->Take(Topic(board), Running(board, 600000 + board * 1000));
    view.frame->Refresh(WallMs(), MonotonicMs());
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
    const long long now = MonotonicMs();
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
    view.frame->Refresh(WallMs(), now + 10000);
    auto row = view.Row(1);
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row[dmArbiterFrame::whiteColumn].substr(0, 4), "0:55");
    EXPECT_EQ(row[dmArbiterFrame::stateColumn], "running");
    EXPECT_EQ(view.Row(2)[dmArbiterFrame::whiteColumn].substr(0, 4), "0:20");
    EXPECT_TRUE(view.Row(4).empty());
    EXPECT_NE(view.frame->GetSummary().Find("2 messages dropped"), wxNOT_FOUND) << view.frame->GetSummary();

    // Sorted by White's time left: the shortest first.
    view.frame->SetOrder(dmArbiterFrame::Order::WhiteTime);
    view.frame->Refresh(WallMs(), now + 10000);
    EXPECT_EQ(view.FirstBoard(), "2");
    view.frame->SetOrder(dmArbiterFrame::Order::Board);

    // Board 3 says it is leaving; the others go silent for longer than the bound.
    view.frame->Take(Topic(3, dmTopicKind::Status), "offline");
    view.frame->Refresh(WallMs(), now + 10000);
    EXPECT_EQ(view.Row(3)[dmArbiterFrame::stateColumn], "lost");
    EXPECT_EQ(view.Row(1)[dmArbiterFrame::stateColumn], "running");
    view.frame->Refresh(WallMs(), now + dmHall::defaultSilenceMs + 1000);
    EXPECT_EQ(view.Row(1)[dmArbiterFrame::stateColumn], "lost");
}

TEST(ArbiterView, AFallenFlagNamesWhoFellFirst)
{
    View view;
    dmBoardState state;
    state.sequence = 5;
    state.timeStampMs = WallMs();
    state.sides[dmSide::White].remainingMs = -40;
    state.sides[dmSide::Black].remainingMs = -10;
    state.fallen = {dmSide::White, dmSide::Black};
    state.fellFirst = dmSide::Black;
    view.frame->Take(Topic(7, dmTopicKind::Status), "online");
    view.frame->Take(Topic(7), dmWriteState(state));
    view.frame->Refresh(WallMs(), MonotonicMs());
    EXPECT_EQ(view.Row(7)[dmArbiterFrame::stateColumn], "both flags, Black first");
    EXPECT_EQ(view.Row(7)[dmArbiterFrame::whiteColumn], "0:00.0");
    state.sequence = 6;
    state.fallen = {dmSide::White};
    state.fellFirst = dmSide::White;
    view.frame->Take(Topic(7), dmWriteState(state));
    view.frame->Refresh(WallMs(), MonotonicMs());
    EXPECT_EQ(view.Row(7)[dmArbiterFrame::stateColumn], "White's flag fell");
}
