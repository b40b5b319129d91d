// The backing bitmap on a screen that shows each window pixel as 2 x 2 (run with GDK_SCALE=2):
// it holds the screen's pixels, so that the figures' edges step by one screen pixel, not by two.
#include <memory>

#include <gtest/gtest.h>

#include "display/segmentdisplay.h"
#include "tests/display/canvas.h"
#include "tests/display/segmentreader.h"

namespace
{
class HiDpi : public dmCanvasTest
{
protected:
    void SetUp() override
    {
        dmCanvasTest::SetUp();
        ASSERT_EQ(frame->GetContentScaleFactor(), 2.0) << "run with GDK_SCALE=2";
    }

    // A digit as large as on a face 792 pixels wide.
    std::unique_ptr<dmDigitDisplay> Digit(wxPoint anchor = {300, 200}, float scale = 16)
    {
        return std::make_unique<dmDigitDisplay>(Buffer(), 0.05f, 0.05f, scale, scale, 0.17f, 0.08f, 7.0f, anchor);
    }

    // The segments lit at their middles, read from the bitmap at twice the window's coordinates.
    static int ReadDigit(const wxImage& image, const dmSegmentDisplay& digit)
    {
        int mask = 0;
        for (const auto& [bit, shape] : digit.GetSegments())
        {
            const wxPoint m = dmSegmentMiddle(*shape);
            if (dmIsGreen(image, 2 * m.x, 2 * m.y))
                mask |= bit;
        }
        for (int figure = 0; figure < 10; ++figure)
            if (dmFigures[figure] == mask)
                return figure;
        return mask == 0 ? -1 : -2;
    }

    // The 2 x 2 blocks of the rectangle (in window pixels) whose four screen pixels differ: none
    // in a picture drawn at the window's size and scaled up.
    static int SplitBlocks(const wxImage& image, const wxRect& rect)
    {
        int split = 0;
        for (int y = rect.y; y < rect.GetBottom(); ++y)
            for (int x = rect.x; x < rect.GetRight(); ++x)
            {
                const auto same = [&](int dx, int dy) {
                    return image.GetGreen(2 * x + dx, 2 * y + dy) == image.GetGreen(2 * x, 2 * y) &&
                           image.GetRed(2 * x + dx, 2 * y + dy) == image.GetRed(2 * x, 2 * y);
                };
                split += !(same(1, 0) && same(0, 1) && same(1, 1));
            }
        return split;
    }
};

TEST_F(HiDpi, TheBufferHoldsTheScreensPixels)
{
    dmBackBuffer& buffer = Buffer();
    EXPECT_EQ(buffer.GetScale(), 2.0);
    const wxSize client = frame->GetClientSize();
    EXPECT_GE(buffer.GetSize().x, client.x);
    EXPECT_GE(buffer.GetSize().y, client.y);
    const wxImage image = Pixels();
    EXPECT_EQ(image.GetWidth(), 2 * buffer.GetSize().x);
    EXPECT_EQ(image.GetHeight(), 2 * buffer.GetSize().y);
    // Drawn in window coordinates, a rectangle covers twice its size in the bitmap.
    wxDC& dc = buffer.DC();
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(10, 20, 30, 40);
    const wxImage drawn = Pixels();
    EXPECT_TRUE(dmIsWhite(drawn, 2 * 11, 2 * 21));
    EXPECT_TRUE(dmIsWhite(drawn, 2 * 38, 2 * 58));
    EXPECT_TRUE(dmIsGround(drawn, 2 * 42, 2 * 58));
    EXPECT_TRUE(dmIsGround(drawn, 2 * 11, 2 * 62));
}

// Every figure reads back at the doubled size, its slanted edges finer than the window's pixels;
// and the pixels kept for a segment that goes dark and lit again (set straight into the bitmap's
// memory) are the ones its outline paints, at the main digits' size and the tenths'.
TEST_F(HiDpi, FiguresReadBackWithEdgesOfScreenPixels)
{
    for (const float size : {16.0f, 8.0f})
    {
        auto digit = Digit({300, 200}, size);
        const wxRect bounds = digit->GetBounds();
        for (int figure = 0; figure <= 9; ++figure)
        {
            SCOPED_TRACE(testing::Message() << "size " << size << ", figure " << figure);
            Fill(wxColour(groundRed, 0, 0));
            digit->SetValue(static_cast<float>(figure));
            const wxImage outlines = Pixels();
            EXPECT_EQ(ReadDigit(outlines, *digit), figure);
            EXPECT_GT(SplitBlocks(outlines, bounds), 10);

            digit->SetValue(-1);
            EXPECT_EQ(ReadDigit(Pixels(), *digit), -1);
            digit->SetValue(static_cast<float>(figure));
            const wxImage kept = Pixels();
            int differ = 0;
            for (int y = 2 * bounds.y; y < 2 * bounds.GetBottom(); ++y)
                for (int x = 2 * bounds.x; x < 2 * bounds.GetRight(); ++x)
                    differ += kept.GetRed(x, y) != outlines.GetRed(x, y) ||
                              kept.GetGreen(x, y) != outlines.GetGreen(x, y);
            EXPECT_EQ(differ, 0);
        }
    }
}
} // namespace
