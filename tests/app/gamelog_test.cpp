#include <fstream>
#include <sstream>

#include "app/gamelogchart.h"
#include "app/gamelogframe.h"
#include "settings/gamelogstore.h"
#include "tests/app/fixture.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>

namespace
{
int CountPixels(const wxBitmap& bitmap, const wxColour& colour)
{
    const wxImage image = bitmap.ConvertToImage();
    int count = 0;
    const unsigned char* rgb = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, rgb += 3)
        count += rgb[0] == colour.Red() && rgb[1] == colour.Green() && rgb[2] == colour.Blue();
    return count;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program started with L's chart of its game open, for the tests that draw logs of their own
// in it; closed at the end.
class ChartTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Start();
        Key('L');
        window = frame()->GetGameLog();
        ASSERT_NE(window, nullptr);
        dmPumpEvents();
    }

    void TearDown() override
    {
        if (window)
            window->Close(true);
        dmPumpEvents();
        ProgramTest::TearDown();
    }

    dmGameLogFrame* window = nullptr;
};
} // namespace

// L opens the chart of the game in play (the built-in preset: 1 min + 10 s): both lines in their colours, the figures of a move
// pointed at, and the chart follows the next move. The players' keys pressed in the chart's
// window play on.
TEST_F(ProgramTest, LOpensTheChartOfTheGameAndItFollowsTheMoves)
{
    Start();
    Ctrl(); // White starts
    Pass(3000);
    Ctrl();
    Pass(2000);
    Enter();
    Pass(4000);
    Ctrl();
    Key('L', wxMOD_ALT);
    EXPECT_EQ(frame()->GetGameLog(), nullptr);
    Key('L');
    dmGameLogFrame* window = frame()->GetGameLog();
    ASSERT_NE(window, nullptr);
    dmPumpEvents();
    EXPECT_TRUE(window->IsShown());
    Key('L');
    EXPECT_EQ(frame()->GetGameLog(), window);

    dmGameLogChart& chart = window->GetChart();
    const wxSize size = chart.GetClientSize();
    ASSERT_GT(size.x, 300);
    wxBitmap picture(size);
    {
        wxMemoryDC memory(picture);
        wxGCDC dc(memory);
        chart.Draw(dc, size);
    }
    EXPECT_GT(CountPixels(picture, dmGameLogChart::WhiteLine()), 100);
    EXPECT_GT(CountPixels(picture, dmGameLogChart::BlackLine()), 100);

    chart.PointAt(chart.MovePoint(1, dmSide::Black));
    EXPECT_TRUE(chart.GetFigures().StartsWith(
        "Move 1, Black - Time taken: 0:02.0 - Time left: White 1:07.0, Black 1:08.0 - Control 1 - At "))
        << chart.GetFigures();
    // The keyboard steps from the move shown, and Home and End go to either end.
    const auto press = [&chart](int code) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.SetEventObject(&chart);
        chart.GetEventHandler()->ProcessEvent(key);
    };
    press(WXK_LEFT);
    EXPECT_TRUE(chart.GetFigures().StartsWith("Move 1, White - Time taken: 0:03.0")) << chart.GetFigures();
    press(WXK_LEFT);
    EXPECT_TRUE(chart.GetFigures().StartsWith("Move 1, White - Time taken: 0:03.0")) << chart.GetFigures();
    press(WXK_END);
    EXPECT_TRUE(chart.GetFigures().StartsWith("Move 2, White - Time taken: 0:04.0")) << chart.GetFigures();

    // CTRL in the chart's window ends Black's move; the chart shows it at once.
    Pass(1500);
    press(WXK_RETURN);
    Release(WXK_RETURN);
    EXPECT_EQ(game().GetShownLog().MoveCount(), 4);
    chart.PointAt(chart.MovePoint(3, dmSide::Black));
    EXPECT_TRUE(chart.GetFigures().StartsWith("Move 2, Black - Time taken: 0:01.5")) << chart.GetFigures();
    window->Close(true);
    dmPumpEvents();
    EXPECT_EQ(frame()->GetGameLog(), nullptr);
}

// A game goes on in its file after a restart; a reset ends it, and the next move begins another
// file. The export writes the game the chart shows, and says so when it cannot.
TEST_F(ProgramTest, TheLogGoesOnAfterARestartAndTheExportWritesIt)
{
    Start();
    Ctrl();
    Pass(3000);
    Ctrl();
    Pass(2000);
    Enter();
    const std::string name = game().GetLogName();
    ASSERT_FALSE(name.empty());
    Restart();
    EXPECT_EQ(game().GetLogName(), name);
    EXPECT_EQ(game().GetShownLog().MoveCount(), 2);
    Ctrl(); // resumes White's paused move
    Pass(1000);
    Ctrl();
    EXPECT_EQ(game().GetShownLog().MoveCount(), 3);
    dmGameLogStore& store = game().GetLogStore();
    ASSERT_EQ(store.Wait(), "");
    dmGameLog onDisk;
    ASSERT_TRUE(store.Read(name, onDisk));
    EXPECT_EQ(onDisk.entries, game().GetShownLog().entries);

    // The export is written on a thread of its own; the window hears of it on its own.
    const auto exported = [this](const wxString& path) {
        frame()->ExportGameLogTo(path);
        while (frame()->GetExportsUnderWay() > 0)
        {
            dmPumpEvents();
            wxMilliSleep(1);
        }
    };
    const wxString csv = wxFileName::CreateTempFileName("duomark-export");
    exported(csv);
    EXPECT_EQ(ReadFile(csv.ToStdString()), dmGameLogText::ToCsv(onDisk));
    ASSERT_NE(frame()->GetNoticeLine(), nullptr);
    EXPECT_TRUE(frame()->GetNoticeLine()->IsShown());
    EXPECT_EQ(messages.size(), 0u);
    wxRemoveFile(csv);
    exported("/nonexistent-folder/game.csv");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("/nonexistent-folder/game.csv"), std::string::npos) << messages[0];

    Key('R');
    EXPECT_EQ(game().GetLogName(), "");
    EXPECT_EQ(game().GetShownLog().MoveCount(), 3); // the last game, until this one has a move
    Ctrl();
    Pass(1000);
    Ctrl();
    EXPECT_NE(game().GetLogName(), name);
    EXPECT_EQ(game().GetShownLog().MoveCount(), 1);
    ASSERT_EQ(store.Wait(), "");
    ASSERT_TRUE(store.Read(name, onDisk));
    EXPECT_TRUE(onDisk.ended);
}

// Clocks set by hand are a correction in the same game; another preset and a fallen flag each end
// the game's file.
TEST_F(ProgramTest, ACorrectionGoesIntoTheGameAnotherPresetOrAFlagEndsIt)
{
    Start();
    Ctrl();
    Pass(3000);
    Ctrl();
    const std::string name = game().GetLogName();
    dmSettings corrected = game().GetSettings();
    corrected.game.time[dmSide::White] = dmTime(30000);
    game().ApplySettings(corrected);
    EXPECT_EQ(game().GetLogName(), name);
    const dmLogEntry& correction = game().GetShownLog().entries.back();
    EXPECT_EQ(correction.kind, dmLogKind::Correction);
    EXPECT_EQ(correction.leftMs[dmSide::White], 30000);

    dmSettings gong = game().GetSettings();
    gong.choice = {false, dmMode::Gong};
    gong.game = dmStartOfGame(gong.presets.Record(gong.choice, 1), gong.game.whitePosition);
    game().ApplySettings(gong);
    EXPECT_EQ(game().GetLogName(), "");
    EXPECT_TRUE(game().GetShownLog().ended);

    Ctrl();
    Pass(2000);
    Ctrl();
    const std::string gongGame = game().GetLogName();
    EXPECT_NE(gongGame, name);
    Pass(10000); // Black's move reaches the time per move
    ASSERT_EQ(messages, std::vector<std::string>{"BLACK's time has expired!"});
    EXPECT_EQ(game().GetLogName(), "");
    const dmGameLog& over = game().GetShownLog();
    EXPECT_TRUE(over.ended);
    ASSERT_FALSE(over.entries.empty());
    EXPECT_EQ(over.entries.back().kind, dmLogKind::Flag);
    EXPECT_EQ(over.entries.back().side, dmSide::Black);
}

// A long game: the move numbers of four digits under the bars stand apart, each clear of the next,
// and the time scales' labels of ten hours and more, at round times, and the axes' titles are whole
// inside the window, left of the plot, clear of each other.
TEST_F(ChartTest, TheChartsLabelsOfALongGameStayApartAndInsideTheWindow)
{
    dmGameLogChart& chart = window->GetChart();
    dmGameLog log;
    for (int number = 990; number < 1100; ++number)
    {
        for (dmSide side : {dmSide::White, dmSide::Black})
        {
            dmLogEntry move;
            move.side = side;
            move.moveNumber = number;
            move.tookMs = 11 * 3600000;
            move.leftMs = {dmMaxClockMs - (number - 990) * 1000, dmMaxClockMs - (number - 990) * 2000};
            log.entries.push_back(move);
        }
    }
    chart.SetLog(log);
    const wxSize size = chart.GetClientSize();
    wxBitmap picture(size);
    wxMemoryDC memory(picture);
    wxGCDC dc(memory);
    std::vector<dmGameLogChart::Label> times;
    std::vector<dmGameLogChart::Label> numbers;
    chart.AxisLabels(dc, size, times, numbers);
    const int plotLeft = chart.MovePoint(0, dmSide::White).x;
    // The lines' scale to 100 hours in steps of 20, the bars' (11 hours a move) to 20 in steps of 10.
    ASSERT_EQ(times.size(), 8u);
    EXPECT_EQ(times[5].text, "100:00:00");
    EXPECT_EQ(times[6].text, "10:00:00");
    std::vector<dmGameLogChart::Label> titles = chart.AxisTitles(dc, size);
    ASSERT_EQ(titles.size(), 3u);
    for (const std::vector<dmGameLogChart::Label>* labels : {&times, &titles})
        for (const dmGameLogChart::Label& label : *labels)
        {
            EXPECT_GE(label.rect.x, 0) << label.text;
            EXPECT_LT(label.rect.GetRight(), plotLeft) << label.text;
            for (const dmGameLogChart::Label& title : titles)
                EXPECT_TRUE(&title == &label || !title.rect.Intersects(label.rect)) << title.text << " " << label.text;
        }
    ASSERT_GT(numbers.size(), 5u);
    for (size_t i = 1; i < numbers.size(); ++i)
        EXPECT_GT(numbers[i].rect.x - numbers[i - 1].rect.GetRight(), 2) << numbers[i - 1].text << " " << numbers[i].text;
    EXPECT_LE(numbers.back().rect.GetRight(), size.x);
}

// The scales are marked at round times, whatever the most they show.
TEST(GameLogChart, ScalesStepInRoundTimes)
{
    const struct
    {
        int most;
        int marks;
        int step;
    } cases[] = {
        {1000, 5, 1000},         {4100, 5, 1000},          {5001, 5, 2000},          {90000, 5, 30000},
        {300000, 5, 60000},      {300001, 5, 120000},      {2700000, 5, 600000},     {3600000, 5, 900000},
        {7200000, 5, 1800000},   {61000, 2, 60000},        {359999900, 5, 72000000}, {2147483647, 5, 720000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dmGameLogChart::RoundStep(c.most, c.marks), c.step) << c.most << " in " << c.marks;
}

// The window opens beside the clocks: right of them where it fits, else left, else on the side
// with more room as far out as the screen allows, always inside the screen (a second screen
// included).
TEST(GameLogChart, TheWindowOpensBesideTheClocks)
{
    const wxSize size(760, 480);
    const struct
    {
        wxRect main;
        wxRect screen;
        wxRect expected;
    } cases[] = {
        {{100, 100, 800, 600}, {0, 0, 1920, 1080}, {908, 100, 760, 480}},
        {{1000, 100, 800, 600}, {0, 0, 1920, 1080}, {232, 100, 760, 480}},
        {{240, 200, 800, 600}, {0, 0, 1280, 1024}, {520, 200, 760, 480}},
        {{100, 900, 800, 170}, {0, 0, 1920, 1080}, {908, 600, 760, 480}},
        {{2000, 50, 800, 600}, {1920, 0, 1280, 1024}, {2440, 50, 760, 480}},
        {{0, 0, 640, 480}, {0, 0, 640, 400}, {0, 0, 640, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dmGameLogFrame::Beside(c.main, size, c.screen), c.expected) << c.main.x << "," << c.main.y;
}

// A short game: the lines' scale in minutes up to the start times, the bars' apart from it up to
// the longest move; a pause is drawn at the move it came in, and the tooltip names each figure of
// the move pointed at, the pause's length too.
TEST_F(ChartTest, TheChartMarksRoundTimesDrawsPausesAndNamesItsFigures)
{
    dmGameLogChart& chart = window->GetChart();
    const auto entry = [](dmLogKind kind, dmSide side, int number, int took, int white, int black, long long when) {
        dmLogEntry e;
        e.kind = kind;
        e.side = side;
        e.moveNumber = number;
        e.tookMs = took;
        e.leftMs = {white, black};
        e.timeOfDayMs = when;
        return e;
    };
    const long long noon = 1797249600000;
    dmGameLog log;
    log.entries = {entry(dmLogKind::Move, dmSide::White, 1, 3000, 297000, 300000, noon + 3000),
                   entry(dmLogKind::Pause, dmSide::Black, 1, 1200, 297000, 298800, noon + 4200),
                   entry(dmLogKind::Resume, dmSide::Black, 1, 1200, 297000, 298800, noon + 44200),
                   entry(dmLogKind::Move, dmSide::Black, 1, 12345, 297000, 287655, noon + 55345),
                   entry(dmLogKind::Move, dmSide::White, 2, 61000, 236000, 287655, noon + 116345)};
    const auto draw = [&chart](const dmGameLog& shown, std::vector<dmGameLogChart::Label>& times) {
        chart.SetLog(shown);
        const wxSize size = chart.GetClientSize();
        wxBitmap picture(size);
        {
            wxMemoryDC memory(picture);
            wxGCDC dc(memory);
            chart.Draw(dc, size);
            std::vector<dmGameLogChart::Label> numbers;
            chart.AxisLabels(dc, size, times, numbers);
        }
        return CountPixels(picture, dmGameLogChart::PauseMark());
    };
    std::vector<dmGameLogChart::Label> times;
    EXPECT_GT(draw(log, times), 20);
    std::vector<wxString> texts;
    for (const dmGameLogChart::Label& label : times)
        texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<wxString>{"0:00", "1:00", "2:00", "3:00", "4:00", "5:00", "1:00", "2:00"}));
    // The bars' marks stand at their own heights, below the lines' area.
    EXPECT_GT(times[6].rect.y, times[0].rect.GetBottom());

    chart.PointAt(chart.MovePoint(1, dmSide::Black));
    const wxString tip = chart.GetToolTipText();
    EXPECT_TRUE(tip.StartsWith("Move 1, Black\nTime taken: 0:12.3\nTime left: White 4:57.0, Black 4:47.6\nControl 1\nAt "))
        << tip;
    EXPECT_TRUE(tip.EndsWith("\nPaused: 0:40.0")) << tip;
    EXPECT_EQ(tip, chart.GetFigureLines());
    chart.PointAt(chart.MovePoint(2, dmSide::White));
    EXPECT_FALSE(chart.GetToolTipText().Contains("Paused")) << chart.GetToolTipText();

    log.entries.erase(log.entries.begin() + 1, log.entries.begin() + 3);
    EXPECT_EQ(draw(log, times), 0);
}
