/*
 * Draws digits and colons into the fixture's back buffer and compares their geometry and their
 * pixels with tables and with reference drawings. A test builds an element on Buffer(), calls
 * SetValue, then takes a snapshot with Pixels(). Lit segments are green and dark ones black, while
 * the ground is a colour of its own, so a segment that was not painted differs from one painted
 * dark. Vertices are checked first in cell units, then as rounded pixels; the last test compares
 * whole pictures, before and after the elements move.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "display/segmentdisplay.h"
#include "tests/display/canvas.h"
#include "tests/display/segmentreader.h"

namespace
{
using Points = std::vector<wxPoint>;

class SegmentDisplay : public dmCanvasTest
{
protected:
    // The digit size used on a 792-pixel-wide face: the example of the segment geometry.
    dmDigitDisplay Digit(wxPoint anchor = {712, 273}, float scale = 16, float slant = 7.0f)
    {
        return dmDigitDisplay(Buffer(), 0.05f, 0.05f, scale, scale, 0.17f, 0.08f, slant, anchor);
    }

    // Every pixel outside the rectangle still shows the ground colour.
    void ExpectUntouchedOutside(const wxRect& rect)
    {
        // The fixture's ground must still lie under the element, so one snapshot shows what was
        // painted. The pixels are counted and checked once, so that a stray shape gives one
        // failure and not thousands.
        const wxImage image = Pixels();
        int touched = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (!rect.Contains(x, y) && !dmIsGround(image, x, y))
                    ++touched;
        EXPECT_EQ(touched, 0) << "pixels painted outside " << rect.x << "," << rect.y << " " << rect.width << "x"
                              << rect.height;
    }
};

// With no slant and a scale of one half the element keeps the cell's own coordinates (y
// mirrored), so the exact vertices can be checked against the cell table to four places.
TEST_F(SegmentDisplay, CellVerticesOfAllSevenSegments)
{
    const dmDigitDisplay digit = Digit({0, 0}, 0.5f, 0.0f);
    const struct
    {
        // The vertices are listed with y upwards, as in the cell; the window's y grows downwards,
        // so the comparison below negates it.
        int bit;
        double v[6][2];
    } cell[] = {
        {Top, {{-0.3493, 1}, {0.3493, 1}, {0.3846, 0.9646}, {0.25, 0.83}, {-0.25, 0.83}, {-0.3846, 0.9646}}},
        {UpperRight, {{0.4646, 0.8846}, {0.5, 0.8493}, {0.5, 0.1154}, {0.45, 0.08}, {0.33, 0.165}, {0.33, 0.75}}},
        {LowerRight,
         {{0.45, -0.08}, {0.5, -0.1154}, {0.5, -0.8493}, {0.4646, -0.8846}, {0.33, -0.75}, {0.33, -0.165}}},
        {Bottom, {{-0.25, -0.83}, {0.25, -0.83}, {0.3846, -0.9646}, {0.3493, -1}, {-0.3493, -1}, {-0.3846, -0.9646}}},
        {LowerLeft,
         {{-0.45, -0.08}, {-0.33, -0.165}, {-0.33, -0.75}, {-0.4646, -0.8846}, {-0.5, -0.8493}, {-0.5, -0.1154}}},
        {UpperLeft, {{-0.4646, 0.8846}, {-0.33, 0.75}, {-0.33, 0.165}, {-0.45, 0.08}, {-0.5, 0.1154}, {-0.5, 0.8493}}},
        {Middle, {{-0.25, 0.085}, {0.25, 0.085}, {0.37, 0}, {0.25, -0.085}, {-0.25, -0.085}, {-0.37, 0}}},
    };
    ASSERT_EQ(digit.GetSegments().size(), 7u);
    for (const auto& segment : cell)
    {
        const auto& exact = digit.GetSegments().at(segment.bit)->GetExactVertices();
        // Stops here on a wrong count, because the loop below indexes six vertices.
        ASSERT_EQ(exact.size(), 6u) << "segment " << segment.bit;
        for (int i = 0; i < 6; ++i)
        {
            // The table is rounded to four places, so an exact vertex may differ from it by up to
            // half of the last place, 0.00005.
            EXPECT_NEAR(exact[i].x, segment.v[i][0], 5e-5) << "segment " << segment.bit << " vertex " << i + 1;
            EXPECT_NEAR(exact[i].y, -segment.v[i][1], 5e-5) << "segment " << segment.bit << " vertex " << i + 1;
        }
    }
}

// At scale 16 a cell unit is 32 pixels, so the digit reaches from y 273 - 32 = 241 to 273 + 32 =
// 305. The slant moves the top edge about 4 pixels right and the bottom edge as far left: the
// top's first vertex is 712 - 0.3493 * 32 + 3.9 = 704.8, rounded to 705, and the bottom's outer
// left one is 696.9, rounded to 697.
TEST_F(SegmentDisplay, WorkedExamplePixelVerticesAreLit)
{
    dmDigitDisplay digit = Digit();
    const struct
    {
        int bit;
        Points vertices;
    } expected[] = {
        {Top, {{705, 241}, {727, 241}, {728, 242}, {723, 246}, {707, 246}, {703, 242}}},
        {Middle, {{704, 270}, {720, 270}, {724, 273}, {720, 276}, {704, 276}, {700, 273}}},
        {Bottom, {{701, 300}, {717, 300}, {721, 304}, {719, 305}, {697, 305}, {696, 304}}},
    };
    // An 8 lights all seven segments, so each listed vertex must be green.
    digit.SetValue(8);
    const wxImage image = Pixels();
    for (const auto& segment : expected)
    {
        EXPECT_EQ(digit.GetSegments().at(segment.bit)->GetPixelVertices(), segment.vertices)
            << "segment " << segment.bit;
        for (const wxPoint& p : segment.vertices)
            EXPECT_TRUE(dmIsGreen(image, p.x, p.y)) << "segment " << segment.bit << " at " << p.x << "," << p.y;
    }
    ExpectUntouchedOutside(digit.GetBounds());
}

// The bounding square of each dot, as the pen draws it: from its corner to the far edge inclusive.
TEST_F(SegmentDisplay, ColonDotsFillTheirSquares)
{
    dmColonDisplay colon(Buffer(), 632, 273, 4);
    colon.SetValue(1);
    const wxImage image = Pixels();
    const struct
    {
        int bit;
        wxPoint corner;
    } dots[] = {{1, {631, 281}}, {2, {633, 265}}};
    for (const auto& dot : dots)
    {
        EXPECT_EQ(colon.GetSegments().at(dot.bit)->GetPixelVertices(), Points{dot.corner});
        wxRect lit;
        // Searches 4 pixels beyond the square on each side, to find paint that spills over. The
        // margin does not reach the other dot: the lower dot's search starts at y 277, and the
        // upper dot ends at 273.
        for (int y = dot.corner.y - 4; y <= dot.corner.y + 12; ++y)
            for (int x = dot.corner.x - 4; x <= dot.corner.x + 12; ++x)
                if (dmIsGreen(image, x, y))
                    lit = lit.IsEmpty() ? wxRect(x, y, 1, 1) : lit.Union(wxRect(x, y, 1, 1));
        // Radius 4 gives a diameter of 8, and the one-pixel pen adds the far edge: 9 pixels each
        // way.
        EXPECT_EQ(lit, wxRect(dot.corner, wxSize(9, 9))) << "dot " << dot.bit;
        // The lit rectangle would be the same for an empty ring, so the middle is checked as well.
        EXPECT_TRUE(dmIsGreen(image, dot.corner.x + 4, dot.corner.y + 4));
    }
}

TEST_F(SegmentDisplay, ValuesLightTheirSegmentsAndDarkenTheRest)
{
    dmDigitDisplay digit = Digit();
    // Values are rounded to a figure before the lookup, halves upwards here: 0.5 shows 1. What is
    // not a figure from 0 to 9 leaves the digit dark, including NaN and 1e10, which is too large
    // for an int. The masks of 1, 6, 7 and 9 are written out, so these rows do not depend on
    // dmFigures.
    const struct
    {
        float value;
        int lit;
    } cases[] = {
        {0, dmFigures[0]},
        {1, UpperRight | LowerRight},
        {2, dmFigures[2]},
        {3, dmFigures[3]},
        {4, dmFigures[4]},
        {5, dmFigures[5]},
        {6, Top | UpperLeft | Middle | LowerLeft | LowerRight | Bottom},
        {7, Top | UpperRight | LowerRight},
        {8, dmFigures[8]},
        {9, Top | UpperLeft | UpperRight | Middle | LowerRight | Bottom},
        {2.2f, dmFigures[3]}, // rounded up
        {0.5f, dmFigures[1]},
        {10, 0},
        {-1, 0},
        {-5, 0},
        {1e10f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
    {
        // Fresh ground each time: a dark segment must be painted black, not merely left alone.
        Fill(wxColour(groundRed, 0, 0));
        digit.SetValue(c.value);
        // A segment still in the ground colour sets dmUnpainted in the mask, so the row fails even
        // where dark is expected.
        EXPECT_EQ(dmReadMask(Pixels(), digit), c.lit) << "value " << c.value;
    }
}

// The mask reader samples only the middle of a segment. This test scans the whole picture, because
// a dark shape even one pixel smaller than the lit one would leave a green edge around it.
TEST_F(SegmentDisplay, DarkCoversLitWithoutARim)
{
    dmDigitDisplay digit = Digit();
    dmColonDisplay colon(Buffer(), 632, 273, 4);
    digit.SetValue(8);
    colon.SetValue(1);
    digit.SetValue(-1);
    colon.SetValue(0);
    const wxImage image = Pixels();
    int green = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            green += dmIsGreen(image, x, y);
    EXPECT_EQ(green, 0);
}

TEST_F(SegmentDisplay, ColonLightsBothDotsOnlyForOne)
{
    dmColonDisplay colon(Buffer(), 632, 273, 4);
    // Mask 3 is both dots, bits 1 and 2. The value is rounded first: 0.5 becomes 1 and lights
    // them, 1.5 becomes 2 and does not.
    const struct
    {
        float value;
        int lit;
    } cases[] = {{1, 3}, {0, 0}, {2, 0}, {0.5f, 3}, {-1, 0}, {1.5f, 0}};
    for (const auto& c : cases)
    {
        Fill(wxColour(groundRed, 0, 0));
        colon.SetValue(c.value);
        EXPECT_EQ(dmReadMask(Pixels(), colon), c.lit) << "value " << c.value;
    }
}
// Every figure paints exactly the pixels of its segments' outlines drawn with a pen and brush of
// the segment's colour (the dark ones in black), as the toolkit draws them: at the sizes of the
// main digits and the tenths, on both faces, and again after the element has moved.
TEST_F(SegmentDisplay, FiguresPaintThePixelsOfTheirOutlines)
{
    const auto reference = [](wxDC& dc, const dmSegmentDisplay& element, int mask) {
        for (const auto& [bit, shape] : element.GetSegments())
        {
            const wxColour colour = (mask & bit) ? wxColour(0, 255, 0) : *wxBLACK;
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
            const Points& v = shape->GetPixelVertices();
            // A circle keeps a single vertex, the corner of its square, so it is drawn as an
            // ellipse from there and not as a polygon.
            if (const auto* circle = dynamic_cast<const dmCircleShape*>(shape.get()))
            {
                const int d = static_cast<int>(circle->GetRadius() * 2);
                dc.DrawEllipse(v.front().x, v.front().y, d, d);
            }
            else
                dc.DrawPolygon(static_cast<int>(v.size()), v.data(), 0, 0, wxODDEVEN_RULE);
        }
    };
    wxBitmap expected(800, 600, 24);
    // For each x there is a main digit, a smaller one 48 pixels right and 16 down, and a colon 80
    // pixels left.
    std::vector<std::unique_ptr<dmSegmentDisplay>> elements;
    for (const int x : {712, 312}) // a right face's seconds, and the same moved to the left face
    {
        elements.push_back(std::make_unique<dmDigitDisplay>(Digit({x, 273}, 16)));
        elements.push_back(std::make_unique<dmDigitDisplay>(Digit({x + 48, 289}, 8)));
        elements.push_back(std::make_unique<dmColonDisplay>(Buffer(), x - 80, 273, 4));
    }
    // The second pass runs after each element has been drawn and moved, so pixels kept from the
    // old place would show as differences.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const auto& element : elements)
            for (int value = -1; value <= 9; ++value)
            {
                Fill(wxColour(groundRed, 0, 0));
                element->SetValue(static_cast<float>(value));
                {
                    // The inner block ends the memory DC, which releases the bitmap before it is
                    // converted to an image.
                    wxMemoryDC dc(expected);
                    // Smoothed edges would have blended colours, and an exact comparison of pixels
                    // would fail on them.
                    dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
                    dc.SetBackground(wxBrush(wxColour(groundRed, 0, 0)));
                    dc.Clear();
                    // The mask comes from the element itself: this checks how the segments are
                    // painted, not which ones a value lights.
                    reference(dc, *element, element->SegmentMask(value));
                }
                const wxImage image = Pixels();
                const wxImage wanted = expected.ConvertToImage();
                const wxRect bounds = element->GetBounds();
                int differ = 0;
                for (int y = 0; y < 600; ++y)
                    for (int x = 0; x < 800; ++x)
                        differ += image.GetRed(x, y) != wanted.GetRed(x, y) ||
                                  image.GetGreen(x, y) != wanted.GetGreen(x, y) ||
                                  image.GetBlue(x, y) != wanted.GetBlue(x, y);
                EXPECT_EQ(differ, 0) << "pass " << pass << ", value " << value << ", element at " << bounds.x << ","
                                     << bounds.y;
            }
        // Moved by a fraction of a pixel, as the left face moves its elements once built.
        for (const auto& element : elements)
            element->Translate(-3.5f, 1.25f);
    }
}
} // namespace
