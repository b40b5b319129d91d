#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "display/clockface.h"
#include "engine/time.h"
#include "tests/display/canvas.h"
#include "tests/display/segmentreader.h"

namespace
{
// A main window client area of 792 x 546: the unit u is 16 and the middle line y 273.
constexpr int W = 792;
constexpr int H = 546;

class ClockFace : public dmCanvasTest
{
protected:
    dmClockFace& Face(int position)
    {
        face = std::make_unique<dmClockFace>(position, position, frame, W, H);
        face->SetShown(1);
        return *face;
    }

    // What the nine elements show: digits 0-9, -1 dark, -2 unreadable; colons 1 lit, 0 dark.
    std::map<std::string, int> Shown()
    {
        const wxImage image = Pixels();
        std::map<std::string, int> shown;
        for (const char* name : {"HOURS1", "HOURS0", "MINUTES1", "MINUTES0", "SECONDS1", "SECONDS0", "TENTHS"})
            shown[name] = dmReadDigit(image, *face->GetElement(name));
        for (const char* name : {"COLON1", "COLON0"})
            shown[name] = dmReadMask(image, *face->GetElement(name)) == 3 ? 1 : 0;
        return shown;
    }

    std::unique_ptr<dmClockFace> face;
};

TEST_F(ClockFace, ElementsStandWhereTheLayoutPutsThem)
{
    const struct
    {
        const char* name;
        int x, y;
        float scale; // 0 for a colon
    } right[] = {
        {"TENTHS", 760, 289, 8},   {"SECONDS0", 712, 273, 16}, {"SECONDS1", 664, 273, 16},
        {"COLON0", 632, 273, 0},   {"MINUTES0", 600, 273, 16}, {"MINUTES1", 552, 273, 16},
        {"COLON1", 520, 273, 0},   {"HOURS0", 488, 273, 16},   {"HOURS1", 440, 273, 16},
    };
    // The left face is the right one moved 400 pixels left, its hours tens digit at x 40.
    for (const int position : {1, 0})
    {
        const int shift = position == 0 ? -400 : 0;
        Face(position);
        for (const auto& e : right)
        {
            const wxPoint anchor(e.x + shift, e.y);
            const std::unique_ptr<dmSegmentDisplay> expected =
                e.scale > 0 ? std::unique_ptr<dmSegmentDisplay>(std::make_unique<dmDigitDisplay>(
                                  Buffer(), 0.05f, 0.05f, e.scale, e.scale, 0.17f, 0.08f, 7.0f, anchor))
                            : std::make_unique<dmColonDisplay>(Buffer(), anchor.x, anchor.y, 4);
            const dmSegmentDisplay* actual = face->GetElement(e.name);
            ASSERT_NE(actual, nullptr) << e.name;
            ASSERT_EQ(actual->GetSegments().size(), expected->GetSegments().size()) << e.name;
            for (const auto& [bit, shape] : expected->GetSegments())
                EXPECT_EQ(actual->GetSegments().at(bit)->GetPixelVertices(), shape->GetPixelVertices())
                    << "position " << position << " " << e.name << " segment " << bit;
        }
    }
}

TEST_F(ClockFace, ShowsTimesDigitByDigit)
{
    const struct
    {
        const char* what;
        dmTime time;
        std::map<std::string, int> shown;
    } cases[] = {
        {"5 minutes",
         dmTime(5 * 60000),
         {{"HOURS1", 0}, {"HOURS0", 0}, {"COLON1", 1}, {"MINUTES1", 0}, {"MINUTES0", 5}, {"COLON0", 1},
          {"SECONDS1", 0}, {"SECONDS0", 0}, {"TENTHS", 0}}},
        {"-1500 ms: the negative seconds units and tenths go dark",
         dmTime(-1500),
         {{"HOURS1", 0}, {"HOURS0", 0}, {"COLON1", 1}, {"MINUTES1", 0}, {"MINUTES0", 0}, {"COLON0", 1},
          {"SECONDS1", 0}, {"SECONDS0", -1}, {"TENTHS", -1}}},
        {"123:45:06.7: no tens digit for 12",
         dmTime(123 * 3600000 + 45 * 60000 + 6700),
         {{"HOURS1", -1}, {"HOURS0", 3}, {"COLON1", 1}, {"MINUTES1", 4}, {"MINUTES0", 5}, {"COLON0", 1},
          {"SECONDS1", 0}, {"SECONDS0", 6}, {"TENTHS", 7}}},
        {"1:23:45.6",
         dmTime(3600000 + 23 * 60000 + 45600),
         {{"HOURS1", 0}, {"HOURS0", 1}, {"COLON1", 1}, {"MINUTES1", 2}, {"MINUTES0", 3}, {"COLON0", 1},
          {"SECONDS1", 4}, {"SECONDS0", 5}, {"TENTHS", 6}}},
    };
    for (const int position : {0, 1})
    {
        Face(position);
        for (const auto& c : cases)
        {
            face->ShowTime(c.time);
            EXPECT_EQ(Shown(), c.shown) << c.what << ", position " << position;
            EXPECT_EQ(face->GetTime().GetMilliseconds(), c.time.GetMilliseconds());
        }
    }
}

// The frame of the side to move is a white band a third of the unit wide around its half, from a
// third of the height to five sixths of it: 5 pixels here, 13 in a full screen of 1920 x 1080 (its
// left half, which the test display holds). It stays clear of the digits.
TEST_F(ClockFace, SideToMoveFrameIsABandAroundItsHalf)
{
    const struct
    {
        int position;
        wxSize client;
        wxRect frame;
        int band;
    } cases[] = {{0, {W, H}, {0, 182, 396, 273}, 5},
                 {1, {W, H}, {396, 182, 396, 273}, 5},
                 {0, {1920, 1080}, {0, 360, 960, 540}, 13}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", " << c.client.x << " x " << c.client.y);
        wxFrame* window = new wxFrame(nullptr, wxID_ANY, "frame", wxDefaultPosition, wxSize(1920, 1080));
        wxDC& dc = dmBackBuffer::For(window).DC();
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dmClockFace f(c.position, c.position, window, c.client.x, c.client.y);
        f.SetShown(1);
        f.ShowTime(dmTime(3723400));
        f.ShowActive();
        EXPECT_EQ(f.FrameRect(), c.frame);
        EXPECT_EQ(f.GetFrameWidth(), c.band);
        wxImage image = dmBackBuffer::For(window).Snapshot();
        const wxRect& r = c.frame;
        const int b = c.band;
        // Across each side at its middle: white for the band's width, then black.
        const struct
        {
            wxPoint edge, inward;
        } sides[] = {{{r.x + r.width / 2, r.y}, {0, 1}},
                     {{r.x + r.width / 2, r.GetBottom()}, {0, -1}},
                     {{r.x, r.y + r.height / 4}, {1, 0}},
                     {{r.GetRight(), r.y + r.height / 4}, {-1, 0}}};
        for (const auto& side : sides)
        {
            for (int k = 0; k < b; ++k)
                EXPECT_TRUE(dmIsWhite(image, side.edge.x + k * side.inward.x, side.edge.y + k * side.inward.y))
                    << "at depth " << k << " from " << side.edge.x << "," << side.edge.y;
            EXPECT_TRUE(dmIsBlack(image, side.edge.x + b * side.inward.x, side.edge.y + b * side.inward.y))
                << "past the band from " << side.edge.x << "," << side.edge.y;
            const wxPoint outside = side.edge - side.inward;
            if (wxRect(c.client).Contains(outside))
            {
                EXPECT_TRUE(dmIsBlack(image, outside.x, outside.y)) << "outside " << outside.x << "," << outside.y;
            }
        }
        // Never over the digits: each element stands inside the band, and reads as before.
        const wxRect inside = wxRect(r).Deflate(b);
        for (const char* name : {"HOURS1", "HOURS0", "COLON1", "MINUTES1", "MINUTES0", "COLON0", "SECONDS1",
                                 "SECONDS0", "TENTHS"})
            EXPECT_TRUE(inside.Contains(f.GetElement(name)->GetBounds())) << name;
        EXPECT_EQ(dmReadDigit(image, *f.GetElement("HOURS0")), 1);
        EXPECT_EQ(dmReadDigit(image, *f.GetElement("TENTHS")), 4);
        EXPECT_TRUE(f.IsToMove());

        f.ShowIdle();
        image = dmBackBuffer::For(window).Snapshot();
        for (const auto& side : sides)
            EXPECT_TRUE(dmIsBlack(image, side.edge.x, side.edge.y)) << "idle";
        EXPECT_FALSE(f.IsToMove());
        window->Destroy();
        dmPumpEvents();
    }
}

// The move number's line is cleared with the label area, which reaches into the frame: the frame
// of the side to move stays whole.
TEST_F(ClockFace, TheFrameStaysWholeWhenTheMoveNumberChanges)
{
    Fill(*wxBLACK);
    dmClockFace& f = Face(1);
    f.ShowActive();
    f.ShowMoveNumber(1);
    const wxImage before = Pixels();
    f.ShowMoveNumber(2);
    const wxImage after = Pixels();
    const wxRect r = f.FrameRect();
    for (const wxPoint& p : {wxPoint(r.x, r.GetBottom() - 2), wxPoint(r.GetRight(), r.GetBottom() - 2),
                             wxPoint(r.x + r.width / 2, r.GetBottom())})
    {
        EXPECT_TRUE(dmIsWhite(before, p.x, p.y)) << p.x << "," << p.y;
        EXPECT_TRUE(dmIsWhite(after, p.x, p.y)) << p.x << "," << p.y;
    }
}

// The extent of the pixels of one colour inside a rectangle.
wxRect ExtentOf(const wxImage& image, const wxRect& within, bool (*is)(const wxImage&, int, int))
{
    wxRect extent;
    for (int y = within.y; y < within.y + within.height; ++y)
        for (int x = within.x; x < within.x + within.width; ++x)
            if (is(image, x, y))
                extent = extent.IsEmpty() ? wxRect(x, y, 1, 1) : extent.Union(wxRect(x, y, 1, 1));
    return extent;
}

TEST_F(ClockFace, LabelAreaIsClearedAndTextCentredUnderTheDigits)
{
    const struct
    {
        int position;
        int x0, cx;
    } cases[] = {{0, 0, 198}, {1, 396, 594}};
    for (const auto& c : cases)
    {
        Fill(wxColour(groundRed, 0, 0));
        Face(c.position).ShowMoveNumber(12);
        const wxImage image = Pixels();
        const wxRect cleared(c.x0, 336, 396, 205);
        EXPECT_EQ(ExtentOf(image, wxRect(0, 0, W, H), [](const wxImage& i, int x, int y) { return !dmIsGround(i, x, y); }),
                  cleared)
            << "position " << c.position;

        // The label's glyphs start at y 340, the number's at y 408; both are centred on cx.
        const wxRect label = ExtentOf(image, wxRect(c.x0, 336, 396, 60), dmIsWhite);
        const wxRect number = ExtentOf(image, wxRect(c.x0, 400, 396, 60), dmIsWhite);
        ASSERT_FALSE(label.IsEmpty());
        ASSERT_FALSE(number.IsEmpty());
        EXPECT_GE(label.y, 340);
        EXPECT_LT(label.GetBottom(), 400);
        EXPECT_GE(number.y, 408);
        EXPECT_NEAR(label.x + label.width / 2.0, c.cx, 3) << "position " << c.position;
        EXPECT_NEAR(number.x + number.width / 2.0, c.cx, 3) << "position " << c.position;
    }
}

TEST_F(ClockFace, SideIndexRedrawsTheLabelOnly)
{
    dmClockFace& f = Face(1);
    f.ShowTime(dmTime(3723400));
    f.ShowMoveNumber(7);
    const wxImage before = Pixels();
    f.SetSideIndex(0);
    const wxImage after = Pixels();
    int changedAbove = 0, changedLabel = 0;
    for (int y = 0; y < H; ++y)
        for (int x = W / 2; x < W; ++x)
            if (before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y))
                ++(y < 336 ? changedAbove : changedLabel);
    EXPECT_EQ(changedAbove, 0);
    EXPECT_GT(changedLabel, 0); // "WHITE" is not "BLACK"
    EXPECT_EQ(f.GetMoveNumber(), 7);
}

TEST_F(ClockFace, HiddenFaceDrawsNothingAndKeepsItsTime)
{
    face = std::make_unique<dmClockFace>(1, 1, frame, W, H);
    face->ShowTime(dmTime(5000));
    face->ShowMoveNumber(9);
    face->ShowActive();
    face->ShowIdle();
    face->Redraw();
    EXPECT_EQ(face->GetElement("TENTHS"), nullptr); // not built before the first switch-on
    EXPECT_EQ(face->GetTime().GetMilliseconds(), 0);
    EXPECT_EQ(face->GetMoveNumber(), 9);
    EXPECT_TRUE(ExtentOf(Pixels(), wxRect(0, 0, 800, 600), [](const wxImage& i, int x, int y) {
                    return !dmIsGround(i, x, y);
                }).IsEmpty());

    // Shown once, then hidden again: the time shown while hidden is not kept.
    face->SetShown(1);
    face->ShowTime(dmTime(65000));
    face->SetShown(0);
    face->ShowTime(dmTime(7000));
    face->ShowActive();
    face->ShowIdle(); // clears the side to move even while hidden
    EXPECT_EQ(face->GetTime().GetMilliseconds(), 65000);

    Fill(*wxBLACK);
    face->SetShown(1);
    face->Redraw();
    const std::map<std::string, int> shown = Shown();
    EXPECT_EQ(shown.at("MINUTES0"), 1);
    EXPECT_EQ(shown.at("SECONDS0"), 5);
    EXPECT_TRUE(ExtentOf(Pixels(), wxRect(0, 0, 800, 337), dmIsWhite).IsEmpty()) << "no frame may be drawn";
}
// A running clock paints only the elements whose figure changes. Whatever else was painted in
// between (the label area, the frame, a window cleared while the face was off), the pixels must
// be those of painting every element. In the wide window the label area and the frame reach into
// the digits.
TEST_F(ClockFace, PaintingOnlyWhatChangedGivesThePixelsOfAFullPaint)
{
    const auto fill = [](wxFrame* f) {
        wxDC& dc = dmBackBuffer::For(f).DC();
        dc.SetBackground(wxBrush(wxColour(groundRed, 0, 0)));
        dc.Clear();
    };
    const struct
    {
        const char* what;
        std::function<void(dmClockFace&, wxFrame*)> step;
    } steps[] = {
        {"first time", [](dmClockFace& f, wxFrame*) { f.ShowTime(dmTime(5025600)); }},
        {"tenths only", [](dmClockFace& f, wxFrame*) { f.ShowTime(dmTime(5025500)); }},
        {"move number", [](dmClockFace& f, wxFrame*) { f.ShowMoveNumber(12); }},
        {"after the label", [](dmClockFace& f, wxFrame*) { f.ShowTime(dmTime(5024900)); }},
        {"frame", [](dmClockFace& f, wxFrame*) { f.ShowActive(); }},
        {"after the frame", [](dmClockFace& f, wxFrame*) { f.ShowTime(dmTime(5020000)); }},
        {"frame removed", [](dmClockFace& f, wxFrame*) { f.ShowIdle(); }},
        {"negative", [](dmClockFace& f, wxFrame*) { f.ShowTime(dmTime(-1500)); }},
        {"off, cleared, on",
         [&](dmClockFace& f, wxFrame* window) {
             f.SetShown(0);
             fill(window);
             f.SetShown(1);
         }},
        {"the same time again", [](dmClockFace& f, wxFrame*) { f.ShowTime(dmTime(-1500)); }},
        {"later", [](dmClockFace& f, wxFrame*) { f.ShowTime(dmTime(3599900)); }},
    };
    for (const wxSize size : {wxSize(W, H), wxSize(1200, 300)})
        for (const int position : {0, 1})
        {
            wxFrame* windows[2];
            for (wxFrame*& w : windows)
            {
                w = new wxFrame(nullptr, wxID_ANY, "faces", wxDefaultPosition, wxSize(1300, 600));
                fill(w);
            }
            // One face goes through all the steps; the reference window gets each step from a
            // new face, which has nothing to remember and so paints every element.
            dmClockFace tested(position, position, windows[0], size.x, size.y);
            tested.SetShown(1);
            for (const auto& s : steps)
            {
                s.step(tested, windows[0]);
                dmClockFace fresh(position, position, windows[1], size.x, size.y);
                fresh.SetShown(1);
                s.step(fresh, windows[1]);

                const wxImage image = dmBackBuffer::For(windows[0]).Snapshot();
                const wxImage reference = dmBackBuffer::For(windows[1]).Snapshot();
                int differ = 0;
                wxPoint first;
                for (int y = 0; y < size.y; ++y)
                    for (int x = 0; x < size.x; ++x)
                        if (image.GetRed(x, y) != reference.GetRed(x, y) ||
                            image.GetGreen(x, y) != reference.GetGreen(x, y) ||
                            image.GetBlue(x, y) != reference.GetBlue(x, y))
                            if (differ++ == 0)
                                first = wxPoint(x, y);
                EXPECT_EQ(differ, 0) << s.what << ", " << size.x << " x " << size.y << ", position " << position
                                     << ", first at " << first.x << "," << first.y;
            }
            for (wxFrame* w : windows)
                w->Destroy();
            dmPumpEvents();
        }
}
} // namespace

namespace
{
using LowTimeAndDelay = ClockFace;

bool Same(const wxImage& a, const wxImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// A running delay is a line "DELAY n" inside the side's frame, between its band and the digits,
// centred in the half; when the delay is over the face is as it was without one, and a redraw of
// the label area keeps it.
TEST_F(LowTimeAndDelay, ADelayShowsInsideTheFrameAboveTheDigitsAndGoesWhenOver)
{
    const struct
    {
        int position;
        int cx;
    } cases[] = {{0, 198}, {1, 594}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        Fill(*wxBLACK);
        dmClockFace& f = Face(c.position);
        f.ShowTime(dmTime(300000));
        f.ShowMoveNumber(3);
        f.ShowActive();
        const wxImage without = Pixels();

        f.ShowDelay(4);
        const wxImage with = Pixels();
        // What the delay changed: its text, in the area inside the band and above every digit.
        wxRect changed;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (with.GetRed(x, y) != without.GetRed(x, y) || with.GetGreen(x, y) != without.GetGreen(x, y))
                    changed = changed.IsEmpty() ? wxRect(x, y, 1, 1) : changed.Union(wxRect(x, y, 1, 1));
        ASSERT_FALSE(changed.IsEmpty());
        const wxRect area = f.DelayArea();
        EXPECT_TRUE(area.Contains(changed));
        EXPECT_TRUE(wxRect(f.FrameRect()).Deflate(f.GetFrameWidth()).Contains(area));
        for (const char* name : {"HOURS1", "HOURS0", "MINUTES1", "MINUTES0", "SECONDS1", "SECONDS0", "TENTHS"})
            EXPECT_LT(area.GetBottom(), f.GetElement(name)->GetBounds().y) << name;
        const wxRect text = ExtentOf(with, area, dmIsWhite);
        EXPECT_GE(text.height, 8) << "a line to read";
        EXPECT_NEAR(text.x + text.width / 2.0, c.cx, 3);

        f.ShowDelay(3);
        EXPECT_FALSE(Same(Pixels(), with)) << "the count changes";
        f.ShowMoveNumber(3);
        EXPECT_FALSE(ExtentOf(Pixels(), area, dmIsWhite).IsEmpty()) << "the label area's clear keeps the delay";
        f.ShowDelay(0);
        EXPECT_TRUE(Same(Pixels(), without));
        EXPECT_EQ(f.GetDelay(), 0);
    }
}

// An overtime's line stands under the move number, centred, inside the frame and clear of its
// band, and changes nothing else; without one the face is as it was. Canadian overtime's moves
// show only once its blocks have begun.
TEST_F(LowTimeAndDelay, TheOvertimeLineStandsUnderTheMoveNumber)
{
    dmClockFace& f = Face(1);
    f.ShowTime(dmTime(30000));
    f.ShowMoveNumber(41);
    f.ShowActive();
    const wxImage without = Pixels();
    const wxRect frame = wxRect(f.FrameRect()).Deflate(f.GetFrameWidth());
    const wxRect number = ExtentOf(without, wxRect(frame.x, 400, frame.width, frame.GetBottom() - 399), dmIsWhite);

    const struct
    {
        dmOvertimeShown line;
        const char* text;
    } cases[] = {
        {{dmOvertimeKind::Periods, true, 3, 30000}, "3 x 30 s"},
        {{dmOvertimeKind::Periods, false, 5, 30000}, "5 x 30 s"},
        {{dmOvertimeKind::Moves, true, 12, 0}, "12 moves"},
        {{dmOvertimeKind::Moves, true, 1, 0}, "1 move"},
        {{dmOvertimeKind::Moves, false, 20, 0}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        f.ShowOvertime(c.line);
        EXPECT_EQ(f.OvertimeText(), c.text);
        const wxImage with = Pixels();
        if (!*c.text)
        {
            EXPECT_TRUE(Same(with, without));
            continue;
        }
        const wxRect below(frame.x, number.GetBottom() + 1, frame.width, frame.GetBottom() - number.GetBottom());
        const wxRect text = ExtentOf(with, below, dmIsWhite);
        ASSERT_FALSE(text.IsEmpty());
        EXPECT_GE(text.height, 6) << "a line to read";
        EXPECT_NEAR(text.x + text.width / 2.0, 594, 3);
        // Above the line nothing changed: the digits, the label and the number are as they were.
        EXPECT_TRUE(Same(with.GetSubImage(wxRect(0, 0, W, number.GetBottom() + 1)),
                         without.GetSubImage(wxRect(0, 0, W, number.GetBottom() + 1))));
    }
    f.ShowOvertime({});
    EXPECT_TRUE(Same(Pixels(), without));
}

// A fallen flag's mark is red text on the delay's line, above the digits, which stay readable
// under it; it is kept by a redraw, shares the line with a running delay, and cleared leaves the
// face as it was.
TEST_F(LowTimeAndDelay, AFlagMarkStandsAboveTheDigitsAndLeavesThemReadable)
{
    for (int position : {0, 1})
    {
        SCOPED_TRACE(position);
        Fill(*wxBLACK);
        dmClockFace& f = Face(position);
        f.ShowTime(dmTime(0));
        f.ShowMoveNumber(41);
        const std::map<std::string, int> digits = Shown();
        const wxImage without = Pixels();
        const wxRect area = f.DelayArea();

        for (dmFlagMark mark : {dmFlagMark::fallen, dmFlagMark::fallenFirst})
        {
            f.SetFlagMark(mark);
            const wxImage with = Pixels();
            const wxRect text = ExtentOf(with, area, dmIsRed);
            EXPECT_GE(text.height, 8) << "a mark to read";
            EXPECT_EQ(Shown(), digits);
            int outside = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    outside += !area.Contains(x, y) && (with.GetRed(x, y) != without.GetRed(x, y) ||
                                                        with.GetGreen(x, y) != without.GetGreen(x, y));
            EXPECT_EQ(outside, 0) << "pixels the mark changed outside its line";
            f.Redraw();
            EXPECT_TRUE(Same(Pixels(), with)) << "kept by a redraw";
        }
        EXPECT_EQ(f.GetMarkLine(), "FIRST FLAG");
        f.ShowDelay(2);
        EXPECT_EQ(f.GetMarkLine(), "FIRST FLAG   DELAY 2");
        f.ShowDelay(0);
        f.SetFlagMark(dmFlagMark::none);
        EXPECT_TRUE(Same(Pixels(), without));
    }
}

// Low time: the lit segments are red, showing the same figures, also as the time runs on; back
// to green the face is exactly as it was.
TEST_F(LowTimeAndDelay, LowTimeTurnsTheDigitsRedAndBackToGreen)
{
    Fill(*wxBLACK);
    dmClockFace& f = Face(1);
    f.ShowTime(dmTime(9900));
    const wxImage green = Pixels();
    const auto digits = [&](const wxImage& image, bool (*isLit)(const wxImage&, int, int)) {
        std::vector<int> shown;
        for (const char* name : {"MINUTES0", "SECONDS1", "SECONDS0", "TENTHS"})
            shown.push_back(dmReadDigit(image, *f.GetElement(name), isLit));
        return shown;
    };
    EXPECT_EQ(digits(green, dmIsGreen), (std::vector<int>{0, 0, 9, 9}));

    f.SetLowTime(true);
    const wxImage red = Pixels();
    EXPECT_EQ(digits(red, dmIsRed), (std::vector<int>{0, 0, 9, 9}));
    EXPECT_TRUE(ExtentOf(red, wxRect(0, 0, W, H), dmIsGreen).IsEmpty()) << "no green segment is left";

    f.ShowTime(dmTime(8700)); // only the changing segments are painted, in red
    EXPECT_EQ(digits(Pixels(), dmIsRed), (std::vector<int>{0, 0, 8, 7}));
    EXPECT_TRUE(ExtentOf(Pixels(), wxRect(0, 0, W, H), dmIsGreen).IsEmpty());

    f.ShowTime(dmTime(9900));
    f.SetLowTime(false);
    EXPECT_TRUE(Same(Pixels(), green));
    EXPECT_FALSE(f.IsLowTime());
}
} // namespace

namespace
{
using FaceLayout = ClockFace;

// The extent of the white pixels of a face's half between two heights.
wxRect WhiteIn(const wxImage& image, const dmClockFace& face, int width, int top, int bottom)
{
    const int x0 = face.FrameRect().x + face.GetFrameWidth() + 1;
    return ExtentOf(image, wxRect(x0, top, width / 2 - 2 * (face.GetFrameWidth() + 1), bottom - top), dmIsWhite);
}

// In a larger window the side's name, its move number and the delay line grow with the digits
// (the unit), where they used to stay at the original window's size; they still stand inside the
// frame of the side to move, under the digits and apart from each other. In the original window
// they are as they were.
TEST_F(FaceLayout, TheTextsGrowWithTheDigits)
{
    struct Measured
    {
        int unit, label, number, delay;
    };
    const auto measure = [](wxSize client) {
        wxFrame* window = new wxFrame(nullptr, wxID_ANY, "texts", wxDefaultPosition, wxSize(1920, 1080));
        wxDC& dc = dmBackBuffer::For(window).DC();
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dmClockFace f(1, 1, window, client.x, client.y);
        f.SetShown(1);
        f.ShowTime(dmTime(3723400));
        f.ShowMoveNumber(48);
        f.ShowActive();
        f.ShowDelay(4);
        const wxImage image = dmBackBuffer::For(window).Snapshot();
        const wxRect frame = wxRect(f.FrameRect()).Deflate(f.GetFrameWidth());
        int digitsBottom = 0;
        for (const char* name : {"HOURS0", "SECONDS0", "TENTHS"})
            digitsBottom = std::max(digitsBottom, f.GetElement(name)->GetBounds().GetBottom());
        const wxRect label = WhiteIn(image, f, client.x, (5 * client.y) / 8 - 5, (client.y / 8) * 6);
        const wxRect number = WhiteIn(image, f, client.x, (client.y / 8) * 6, frame.GetBottom() + 1);
        const wxRect delay = WhiteIn(image, f, client.x, frame.y, f.DelayArea().GetBottom() + 1);
        EXPECT_FALSE(label.IsEmpty() || number.IsEmpty() || delay.IsEmpty());
        EXPECT_GT(label.y, digitsBottom) << "the name under the digits";
        EXPECT_GT(number.y, label.GetBottom()) << "the number under the name";
        EXPECT_TRUE(frame.Contains(number)) << "the number inside the frame";
        EXPECT_TRUE(f.DelayArea().Contains(delay)) << "the delay line in its area";
        const Measured m{f.GetUnit(), label.height, number.height, delay.height};
        window->Destroy();
        dmPumpEvents();
        return m;
    };
    const Measured original = measure({800, 575});
    EXPECT_EQ(original.unit, 16);
    EXPECT_EQ(ClockFace::Face(1).GetTextFont().GetPointSize(), 14) << "the original window's size";
    // In a low and wide window the number and the delay line keep to the room they have.
    const struct
    {
        wxSize client;
        bool roomForAll;
    } cases[] = {{{1920, 1080}, true}, {{1280, 1024}, true}, {{1600, 600}, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.client.x << " x " << c.client.y);
        const Measured m = measure(c.client);
        // Within a pixel or two of the digits' proportion (glyphs round to whole pixels).
        const auto grown = [&](int size, int originalSize) {
            EXPECT_GE(size * 16 + 32, originalSize * m.unit) << size << " px for " << originalSize << " px";
        };
        EXPECT_GT(m.unit, original.unit);
        grown(m.label, original.label);
        if (c.roomForAll)
        {
            grown(m.delay, original.delay);
            grown(m.number, original.number);
        }
        EXPECT_GE(m.delay, original.delay);
        EXPECT_GT(m.number, original.number);
    }
}

// Hidden leading zero hours: a time under an hour is minutes, seconds and tenths in the room of the
// whole time, its digits more than a third larger; from the hour on, the face is as it always was.
// Crossing the hour either way leaves nothing of the other layout (the pixels are those of a face
// that showed that time alone), and the frame and the label stay whole.
TEST_F(FaceLayout, HiddenZeroHoursShowMinutesLargerInTheSameRoom)
{
    const struct
    {
        const char* what;
        int ms;
        bool minutesOnly;
        std::map<std::string, int> shown; // what the elements of the layout show
    } steps[] = {
        {"59:59.9", 3599900, true,
         {{"MINUTES1", 5}, {"MINUTES0", 9}, {"COLON0", 1}, {"SECONDS1", 5}, {"SECONDS0", 9}, {"TENTHS", 9}}},
        {"an hour: the hours come back", 3600000, false,
         {{"HOURS1", 0}, {"HOURS0", 1}, {"COLON1", 1}, {"MINUTES1", 0}, {"MINUTES0", 0}, {"COLON0", 1},
          {"SECONDS1", 0}, {"SECONDS0", 0}, {"TENTHS", 0}}},
        {"back under the hour", 3599000, true,
         {{"MINUTES1", 5}, {"MINUTES0", 9}, {"COLON0", 1}, {"SECONDS1", 5}, {"SECONDS0", 9}, {"TENTHS", 0}}},
        {"under a minute, the tenths stay", 59400, true,
         {{"MINUTES1", 0}, {"MINUTES0", 0}, {"COLON0", 1}, {"SECONDS1", 5}, {"SECONDS0", 9}, {"TENTHS", 4}}},
        {"a fallen flag", -1500, true,
         {{"MINUTES1", 0}, {"MINUTES0", 0}, {"COLON0", 1}, {"SECONDS1", 0}, {"SECONDS0", -1}, {"TENTHS", -1}}},
    };
    const auto read = [](const wxImage& image, const dmClockFace& f, const std::map<std::string, int>& expected) {
        std::map<std::string, int> shown;
        for (const auto& [name, value] : expected)
        {
            const dmSegmentDisplay* element = f.GetElement(name);
            if (!element)
                shown[name] = -3;
            else if (name.rfind("COLON", 0) == 0)
                shown[name] = dmReadMask(image, *element) == 3 ? 1 : 0;
            else
                shown[name] = dmReadDigit(image, *element);
        }
        return shown;
    };
    const auto setUp = [](dmClockFace& f) {
        f.SetShown(1);
        f.SetHideZeroHours(true);
        f.ShowMoveNumber(5);
        f.ShowActive();
    };
    for (const wxSize size : {wxSize(W, H), wxSize(1920, 1080), wxSize(1200, 300)})
        for (const int position : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << size.x << " x " << size.y << ", position " << position);
            wxFrame* windows[2];
            for (wxFrame*& w : windows)
            {
                w = new wxFrame(nullptr, wxID_ANY, "faces", wxDefaultPosition, wxSize(1920, 1080));
                dmBackBuffer::For(w).DC().SetBackground(*wxBLACK_BRUSH);
                dmBackBuffer::For(w).DC().Clear();
            }
            dmClockFace whole(position, position, windows[1], size.x, size.y);
            whole.SetShown(1);
            whole.ShowTime(dmTime(3599900));
            const int wholeHeight = whole.GetElement("MINUTES1")->GetBounds().height;
            const wxRect room = whole.GetElement("HOURS1")->GetBounds().Union(whole.GetElement("TENTHS")->GetBounds());

            dmClockFace tested(position, position, windows[0], size.x, size.y);
            setUp(tested);
            for (const auto& s : steps)
            {
                SCOPED_TRACE(s.what);
                tested.ShowTime(dmTime(s.ms));
                dmBackBuffer::For(windows[1]).DC().Clear();
                dmClockFace fresh(position, position, windows[1], size.x, size.y);
                setUp(fresh);
                fresh.ShowTime(dmTime(s.ms));

                const wxImage image = dmBackBuffer::For(windows[0]).Snapshot();
                EXPECT_EQ(tested.ShowsMinutesOnly(), s.minutesOnly);
                EXPECT_EQ(read(image, tested, s.shown), s.shown);
                EXPECT_TRUE(Same(image, dmBackBuffer::For(windows[1]).Snapshot())) << "not as a fresh face";
                if (!s.minutesOnly)
                    continue;
                EXPECT_EQ(tested.GetElement("HOURS1"), nullptr);
                wxRect used;
                for (const char* name : {"MINUTES1", "MINUTES0", "COLON0", "SECONDS1", "SECONDS0", "TENTHS"})
                    used.Union(tested.GetElement(name)->GetBounds());
                EXPECT_TRUE(wxRect(tested.FrameRect()).Deflate(tested.GetFrameWidth()).Contains(used));
                if (size.y >= H)
                {
                    EXPECT_GE(used.height * 3, wholeHeight * 4) << "a third larger at least";
                    EXPECT_LE(used.width, room.width + 2) << "in the room of the whole time";
                    EXPECT_NEAR(used.x + used.width / 2, room.x + room.width / 2, 2);
                }
            }
            // Shown with its hours again when the choice is taken back (the caller redraws).
            tested.SetHideZeroHours(false);
            tested.Redraw();
            EXPECT_FALSE(tested.ShowsMinutesOnly());
            EXPECT_NE(tested.GetElement("HOURS1"), nullptr);
            for (wxFrame* w : windows)
                w->Destroy();
            dmPumpEvents();
        }
}
} // namespace
