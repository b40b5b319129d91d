#include <cstring>

#include <gtest/gtest.h>

#include "display/clockface.h"
#include "display/pausedmark.h"
#include "engine/time.h"
#include "tests/display/canvas.h"
#include "tests/display/segmentreader.h"

namespace
{
// A client area of 800 x 575: the frames end at y 478 and the mark's band starts under them.
constexpr int W = 800;
constexpr int H = 575;

using PausedMark = dmCanvasTest;

bool SameRows(const wxImage& a, const wxImage& b, int rows)
{
    return 0 == std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * rows * 3);
}

// The mark is large white letters in the band under both faces; it leaves every pixel above the
// band as it was (the digits green and readable), and hidden again the window is as before.
TEST_F(PausedMark, ShowsUnderTheFacesAndLeavesThemAsTheyAre)
{
    Fill(*wxBLACK);
    dmClockFace left(0, 0, frame, W, H);
    dmClockFace right(1, 1, frame, W, H);
    for (dmClockFace* face : {&left, &right})
    {
        face->SetShown(1);
        face->ShowTime(dmTime(3723400));
        face->ShowMoveNumber(12);
    }
    left.ShowActive();
    const wxImage running = Pixels();

    dmPausedMark mark(frame, W, H);
    EXPECT_EQ(mark.Band(), wxRect(0, 479, W, 96));
    EXPECT_GT(mark.Band().y, left.FrameRect().GetBottom());
    mark.SetShown(dmGameMark::paused);
    const wxImage paused = Pixels();
    EXPECT_TRUE(SameRows(paused, running, mark.Band().y)) << "nothing above the band changes";
    EXPECT_EQ(dmReadDigit(paused, *left.GetElement("HOURS0")), 1);
    EXPECT_EQ(dmReadDigit(paused, *right.GetElement("TENTHS")), 4);

    // The letters: white, inside the band, centred, and capitals of two fifths of its height at
    // least.
    wxRect letters;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (dmIsWhite(paused, x, y) && !dmIsWhite(running, x, y))
                letters = letters.IsEmpty() ? wxRect(x, y, 1, 1) : letters.Union(wxRect(x, y, 1, 1));
    ASSERT_FALSE(letters.IsEmpty());
    EXPECT_TRUE(mark.Band().Contains(letters));
    EXPECT_GE(letters.height, mark.Band().height * 2 / 5);
    EXPECT_NEAR(letters.x + letters.width / 2.0, W / 2.0, 4);

    // The faces' full redraw clears their label areas, down into the band: the mark is drawn again.
    left.Redraw();
    right.Redraw();
    mark.Redraw();
    EXPECT_TRUE(SameRows(Pixels(), paused, H));

    mark.SetShown(dmGameMark::none);
    EXPECT_TRUE(SameRows(Pixels(), running, H));
    EXPECT_FALSE(mark.IsShown());
}

// A game not started has a mark of its own in the same band: another word, in the faces' green,
// with no white in it, so that it is told from the paused one at a glance; each replaces the
// other whole.
TEST_F(PausedMark, ANotStartedGameHasAMarkOfItsOwn)
{
    Fill(*wxBLACK);
    dmPausedMark mark(frame, W, H);
    const wxRect band = mark.Band();
    const auto count = [&](const wxImage& image, auto is) {
        int n = 0;
        for (int y = band.y; y < band.GetBottom() + 1; ++y)
            for (int x = band.x; x < band.GetRight() + 1; ++x)
                n += is(image, x, y);
        return n;
    };
    mark.SetShown(dmGameMark::notStarted);
    const wxImage ready = Pixels();
    EXPECT_EQ(mark.GetShown(), dmGameMark::notStarted);
    EXPECT_EQ(count(ready, dmIsWhite), 0);
    EXPECT_GT(count(ready, dmIsGreen), 0);
    EXPECT_GE(mark.GetTextRect().height, band.height * 2 / 5) << "as large as the paused one";

    mark.SetShown(dmGameMark::paused);
    const wxImage paused = Pixels();
    EXPECT_GT(count(paused, dmIsWhite), 0);
    EXPECT_EQ(count(paused, dmIsGreen), 0) << "nothing of the other mark is left";

    mark.SetShown(dmGameMark::notStarted);
    EXPECT_TRUE(SameRows(Pixels(), ready, H));
    mark.SetShown(dmGameMark::none);
    EXPECT_EQ(count(Pixels(), dmIsGreen), 0);
}

// In a full screen the mark grows with the band.
TEST_F(PausedMark, GrowsWithTheWindow)
{
    wxFrame* window = new wxFrame(nullptr, wxID_ANY, "full", wxDefaultPosition, wxSize(1920, 1080));
    dmPausedMark small(window, W, H);
    small.SetShown(dmGameMark::paused);
    const int smallHeight = small.GetTextRect().height;
    dmPausedMark large(window, 1920, 1080);
    large.SetShown(dmGameMark::paused);
    EXPECT_GE(large.GetTextRect().height, 1080 / 12);
    EXPECT_GT(large.GetTextRect().height, smallHeight);
    window->Destroy();
    dmPumpEvents();
}
} // namespace
