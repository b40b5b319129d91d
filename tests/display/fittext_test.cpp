// The fitting of texts: measured as one line or wrapped at the spaces, kept at their font when they
// fit, otherwise at the largest smaller size that fits, never below the floor.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "display/fittext.h"
#include "tests/common/guitest.h"

namespace
{
// Expected sizes are not fixed pixel numbers: each test measures them at run time through Extent,
// on the same panel and with the same dmTextMeasure that the fitting functions get, so they hold
// whatever font the platform picks for the default family.
class FitText : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "fit", wxDefaultPosition, wxSize(400, 300));
        window = new wxPanel(frame);
    }
    void TearDown() override
    {
        // A top-level window's Destroy puts off the deletion, so events are run afterwards to let
        // it happen before the next test. The panel is a child of the frame and goes with it.
        frame->Destroy();
        dmPumpEvents();
    }

    wxSize Extent(const wxString& text, int points) const
    {
        // The size is set on a copy, because base is const and stays the reference the results are
        // compared with.
        wxFont font = base;
        font.SetPointSize(points);
        return dmTextMeasure(*window)(text, font);
    }

    wxFrame* frame = nullptr;
    wxPanel* window = nullptr; // measures the texts
    const wxFont base{12, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL};
};

TEST_F(FitText, WrappedTextsBreakAtTheSpacesWithinTheWidth)
{
    const dmTextMeasure measure(*window);
    const wxSize word = Extent("Verbleibende", 12);
    const int line = Extent("Ag", 12).y;
    // With a line height of zero, every height expected below would be 0 and the line counts would
    // prove nothing.
    ASSERT_GT(line, 0);
    // A width equal to the word's still holds it, so word.x gives two lines for two words. One
    // pixel more has no room for a blank and a second word: three words make three lines, and the
    // widest stays word.x, so no blank at a break is counted.
    const struct
    {
        const char* text;
        int width;
        int lines;
        int widest; // the width of the widest line
    } cases[] = {
        {"Verbleibende", 1000, 1, word.x},
        {"Verbleibende Verbleibende", 1000, 1, Extent("Verbleibende Verbleibende", 12).x},
        {"Verbleibende Verbleibende", word.x, 2, word.x},
        {"Verbleibende  Verbleibende Verbleibende", word.x + 1, 3, word.x}, // a double blank is one break
        {"Verbleibende\nZeit", 1000, 2, word.x},                             // a line break is kept
        {"Verbleibende", word.x - 1, 1, word.x},                             // a word is never broken
        {"", 10, 0, 0}, // no text, no line
    };
    for (const auto& c : cases)
    {
        const wxSize size = dmTextSize(measure, c.text, base, dmTextFlow::wrapped, c.width);
        EXPECT_EQ(size.y, c.lines * line) << c.text << " in " << c.width;
        EXPECT_EQ(size.x, c.widest) << c.text << " in " << c.width;
    }
    // On one line the width is ignored: 10 is passed, yet the full extent comes back.
    EXPECT_EQ(dmTextSize(measure, "Verbleibende Zeit", base, dmTextFlow::oneLine, 10),
              Extent("Verbleibende Zeit", 12));
}

TEST_F(FitText, ATextKeepsItsFontWhenItFitsAndShrinksToTheLargestSizeThatDoes)
{
    const dmTextMeasure measure(*window);
    const wxString text = "Increment to be added";
    const wxSize full = Extent(text, 12);
    const struct
    {
        const char* what;
        wxSize room;
        dmTextFlow flow;
    } cases[] = {
        {"exactly as wide", full, dmTextFlow::oneLine},
        {"one pixel short", wxSize(full.x - 1, full.y), dmTextFlow::oneLine},
        {"two thirds", wxSize(full.x * 2 / 3, full.y), dmTextFlow::oneLine},
        {"wrapped, one line high", wxSize(full.x * 2 / 3, full.y), dmTextFlow::wrapped},
        {"wrapped, two lines high", wxSize(full.x * 2 / 3, 2 * full.y), dmTextFlow::wrapped},
    };
    for (const auto& c : cases)
    {
        const wxFont font = dmFittingFont(measure, text, base, c.flow, c.room);
        EXPECT_LE(font.GetPointSize(), 12) << c.what;
        EXPECT_TRUE(dmTextFits(measure, text, font, c.flow, c.room)) << c.what << ": " << font.GetPointSize();
        // Fitting alone would also pass for a font that is too small. If 9 points came back, 10
        // must fail to fit. At 12 there is nothing to try, as the base size is the upper limit.
        if (font.GetPointSize() < 12)
        {
            wxFont larger = font;
            larger.SetPointSize(font.GetPointSize() + 1);
            EXPECT_FALSE(dmTextFits(measure, text, larger, c.flow, c.room)) << c.what << ": not the largest";
        }
        // Only the size changes.
        EXPECT_EQ(font.GetFaceName(), base.GetFaceName()) << c.what;
        EXPECT_EQ(font.GetWeight(), base.GetWeight()) << c.what;
    }
    EXPECT_EQ(dmFittingFont(measure, text, base, dmTextFlow::oneLine, full), base);
    EXPECT_EQ(dmFittingFont(measure, text, base, dmTextFlow::wrapped, wxSize(full.x * 2 / 3, 2 * full.y)), base);
    // One pixel decides: the exact extent above returns base itself, one less in width must shrink
    // it.
    EXPECT_LT(dmFittingFont(measure, text, base, dmTextFlow::oneLine, wxSize(full.x - 1, full.y)).GetPointSize(), 12);
}

TEST_F(FitText, ATextThatFitsNowhereGetsTheSmallestSize)
{
    const dmTextMeasure measure(*window);
    // Three pixels can't hold the word and wrapping doesn't break it, so the floor is returned
    // although the text still doesn't fit.
    EXPECT_EQ(dmFittingFont(measure, "Verbleibende", base, dmTextFlow::wrapped, wxSize(3, 100)).GetPointSize(),
              dmSmallestFitPoints);
    wxFont tiny = base;
    tiny.SetPointSize(dmSmallestFitPoints - 1);
    EXPECT_EQ(dmFittingFont(measure, "Verbleibende", tiny, dmTextFlow::oneLine, wxSize(3, 100)), tiny)
        << "a font already below the floor is not made larger";
}
} // namespace
