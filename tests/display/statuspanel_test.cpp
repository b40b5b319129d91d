/*
 * Builds a status panel in a real frame and checks its layout, its four labels and its legend of
 * keys. The label test makes a chain of Show calls on one panel and compares all four texts after
 * each call, since a label keeps its text until a call changes it and some calls depend on an
 * earlier one. The legend is checked both as page source and as laid-out text. The last test
 * resizes the frame, calls FitToWindow and measures which hints remain and whether they fit.
 */
#include <string>
#include <vector>

#include <algorithm>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/html/htmlcell.h>

#include "display/statuspanel.h"
#include "tests/display/canvas.h"

namespace
{
class StatusPanel : public testing::Test
{
protected:
    // Each test gets a new frame and panel, so the labels start from their initial texts.
    void SetUp() override
    {
        // The main window's outer size; the panel sizes itself from it, not from the client area.
        frame = new wxFrame(nullptr, wxID_ANY, "status", wxDefaultPosition, wxSize(800, 600));
        panel = new dmStatusPanel(frame);
    }
    void TearDown() override
    {
        // The frame owns the panel as its child window and deletes it too, so the panel is not
        // deleted here. Destroy() only schedules a top-level window for deletion; pumping the
        // events lets it happen before the next test.
        frame->Destroy();
        dmPumpEvents();
    }

    // The order is control, type, duration, moves, the same as in the tables of expected texts.
    std::vector<std::string> Texts() const
    {
        return {panel->GetControlLabel()->GetLabel().utf8_string(), panel->GetTypeLabel()->GetLabel().utf8_string(),
                panel->GetDurationLabel()->GetLabel().utf8_string(), panel->GetMovesLabel()->GetLabel().utf8_string()};
    }

    wxFrame* frame = nullptr;
    dmStatusPanel* panel = nullptr;
};

TEST_F(StatusPanel, GeometryFollowsTheMainWindow)
{
    EXPECT_EQ(panel->GetPosition(), wxPoint(5, 5));
    EXPECT_EQ(panel->GetSize(), wxSize(795, 115));
    EXPECT_EQ(panel->GetLegendWindow()->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(panel->GetLegendWindow()->GetSize(), wxSize(795, 92));
    EXPECT_EQ(panel->GetStrip()->GetPosition(), wxPoint(0, 92));
    // The strip is taller than what the panel shows of it: it starts at y 92 and the panel ends at
    // 115, so only its upper 23 pixels are visible. That is the height of the labels below.
    EXPECT_EQ(panel->GetStrip()->GetSize(), wxSize(795, 46));

    // Four equal labels side by side across the top half of the strip.
    const wxStaticText* labels[] = {panel->GetControlLabel(), panel->GetTypeLabel(), panel->GetDurationLabel(),
                                    panel->GetMovesLabel()};
    // Adds up the real widths, so each label must start where the one before ends. 795 does not
    // divide by four, hence the tolerance of one pixel in the width.
    int x = 0;
    for (const wxStaticText* label : labels)
    {
        EXPECT_EQ(label->GetParent(), panel->GetStrip());
        EXPECT_EQ(label->GetPosition(), wxPoint(x, 0));
        EXPECT_NEAR(label->GetSize().x, 795 / 4, 1);
        EXPECT_EQ(label->GetSize().y, 23);
        EXPECT_EQ(label->GetForegroundColour(), wxColour(255, 255, 255));
        EXPECT_EQ(label->GetBackgroundColour(), wxColour(0, 0, 0));
        EXPECT_EQ(label->GetFont().GetPointSize(), 14);
        x += label->GetSize().x;
    }
}

TEST_F(StatusPanel, LabelsFollowTheCallsInOrder)
{
    // The initial type is in mixed case; ShowControlType writes capitals, as the later ADD BEFORE
    // row shows.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Non-tournament", "Add before", "10 seconds", ""}));

    enum Call
    {
        Number,
        Type,
        Duration,
        Moves
    };
    // The rows build on each other and must stay in this order. Durations are in milliseconds and
    // cut towards zero: 1500 gives 1 second, 999 gives 0 and -2500 gives -2. Changing the type
    // does not rewrite the duration: STANDARD leaves "-2 seconds" standing until the next
    // ShowDuration blanks it. Moves are shown up to 32000 and blank above that, and 0 also clears
    // the control's name.
    const struct
    {
        Call call;
        int argument;
        std::vector<std::string> texts; // control, type, duration, moves after the call
    } steps[] = {
        {Number, 2, {"SECONDARY", "Add before", "10 seconds", ""}},
        {Number, 4, {"", "Add before", "10 seconds", ""}},
        {Number, 1, {"PRIMARY", "Add before", "10 seconds", ""}},
        {Number, 3, {"TERTIARY", "Add before", "10 seconds", ""}},
        {Type, 4, {"TERTIARY", "HOURGLASS", "10 seconds", ""}},
        {Duration, 0, {"TERTIARY", "HOURGLASS", "", ""}},
        {Type, 1, {"TERTIARY", "ADD AFTER", "", ""}},
        {Duration, 10000, {"TERTIARY", "ADD AFTER", "10 seconds", ""}},
        {Duration, 1500, {"TERTIARY", "ADD AFTER", "1 second", ""}}, // one: the singular
        {Duration, 999, {"TERTIARY", "ADD AFTER", "0 seconds", ""}},
        {Duration, -2500, {"TERTIARY", "ADD AFTER", "-2 seconds", ""}},
        {Type, 0, {"TERTIARY", "STANDARD", "-2 seconds", ""}},
        {Duration, 10000, {"TERTIARY", "STANDARD", "", ""}}, // reads the type set just before
        {Type, 1, {"TERTIARY", "ADD AFTER", "", ""}},
        {Duration, 5000, {"TERTIARY", "ADD AFTER", "5 seconds", ""}},
        {Type, 2, {"TERTIARY", "ADD BEFORE", "5 seconds", ""}},
        {Type, 3, {"TERTIARY", "BRONSTEIN", "5 seconds", ""}},
        {Type, 5, {"TERTIARY", "GONG", "5 seconds", ""}},
        {Moves, 40, {"TERTIARY", "GONG", "5 seconds", "40 moves"}},
        {Moves, 32000, {"TERTIARY", "GONG", "5 seconds", "32000 moves"}},
        {Moves, 32001, {"TERTIARY", "GONG", "5 seconds", ""}},
        {Moves, 1, {"TERTIARY", "GONG", "5 seconds", "1 move"}}, // one: the singular
        {Moves, 32768, {"TERTIARY", "GONG", "5 seconds", ""}},
        {Moves, 20, {"TERTIARY", "GONG", "5 seconds", "20 moves"}},
        {Moves, 0, {"", "GONG", "5 seconds", ""}}, // a single period names no control either
        {Type, 6, {"", "DELAY", "5 seconds", ""}},
        {Duration, 3000, {"", "DELAY", "3 seconds", ""}},
    };
    // Indexed by Call, so the names must keep the order of the enum.
    const char* names[] = {"ShowControlNumber", "ShowControlType", "ShowDuration", "ShowMoves"};
    for (const auto& step : steps)
    {
        switch (step.call)
        {
        case Number:
            panel->ShowControlNumber(step.argument);
            break;
        case Type:
            // The table holds plain codes; dmModeFromCode turns them into the mode the panel
            // takes.
            panel->ShowControlType(dmModeFromCode(step.argument));
            break;
        case Duration:
            panel->ShowDuration(step.argument);
            break;
        case Moves:
            panel->ShowMoves(step.argument);
            break;
        }
        // Comparing all four texts also catches a call that changes a label it should leave alone.
        EXPECT_EQ(Texts(), step.texts) << names[step.call] << "(" << step.argument << ")";
    }
}

TEST_F(StatusPanel, LegendNamesEveryKey)
{
    const wxString page = panel->GetLegendPage();
    // Each search starts after the previous find, so the pieces must occur in this order and not
    // merely somewhere in the page.
    size_t at = 0;
    for (const char* piece : {"<html>", "<body bgcolor=#000000>", "<font color=#FFFFFF>", "<table>",
                              "<td colspan=2 align=center> [CONTROL] - Left player activate</td>",
                              "<td colspan=2 align=center> [ENTER] - Right player activate </td>",
                              "<td align=center> P - Pause/unpause           </td>", "</table>", "</html>"})
    {
        const size_t found = page.find(piece, at);
        // Must stop the test: npos + 1 wraps round to 0, and the next search would begin again at
        // the top.
        ASSERT_NE(found, wxString::npos) << piece;
        at = found + 1;
    }
    // The text of the window's parsed page, which shows that the source was loaded and its hints
    // can be read. At 800 x 600 no hint is dropped.
    const wxString text = panel->GetLegendWindow()->ToText();
    for (const char* shown : {"[CONTROL] - Left player activate", "[ENTER] - Right player activate",
                              "P - Pause/unpause", "R - Reset", "S - Settings", "H - Help"})
        EXPECT_NE(text.find(shown), wxString::npos) << shown;

    // Refreshing an unchanged legend must change neither the source nor the text.
    panel->RefreshLegend();
    EXPECT_EQ(panel->GetLegendPage(), page);
    EXPECT_EQ(panel->GetLegendWindow()->ToText(), text);

    // Another page shown in between is replaced again.
    panel->GetLegendWindow()->SetPage("<html><body>other</body></html>");
    // The panel's own page is the same as before, yet the window shows another one, so the refresh
    // has to load it again.
    panel->RefreshLegend();
    EXPECT_EQ(panel->GetLegendWindow()->ToText(), text);
}


// The words of the legend's page as laid out, each with the top of its line.
std::vector<std::pair<std::string, int>> LaidOutWords(dmLegendWindow& legend)
{
    std::vector<std::pair<std::string, int>> words;
    // The root of the page's cell tree. Without a page, or without any terminal cell in it, the
    // list stays empty.
    const wxHtmlContainerCell* page = legend.GetInternalRepresentation();
    if (!page || !page->GetFirstTerminal())
        return words;
    // Walks the leaf cells in document order, across table cells and nested containers.
    for (wxHtmlTerminalCellsInterator cell(page->GetFirstTerminal(), page->GetLastTerminal()); cell; ++cell)
    {
        // Cells that hold only spaces are left out, so the caller can count words.
        const std::string word = cell->ConvertToText(nullptr).Strip(wxString::both).utf8_string();
        if (!word.empty())
            words.emplace_back(word, cell->GetAbsPos().y);
    }
    return words;
}

// From the smallest window to a full screen: the status line keeps a readable size, the players'
// keys' line is on one line and whole, and the other hints that do not fit go, the least needed
// first (settings, reset, help, pause), never shown cut or scrolled.
TEST_F(StatusPanel, ASmallWindowDropsHintsAndKeepsTextReadable)
{
    // The most needed hint comes first, so hints must disappear from the end of this list.
    const std::vector<std::string> byNeed = {"P - Pause/unpause", "H - Help", "R - Reset", "S - Settings"};
    // The main window's outer sizes: the smallest (a client area of 480 x 300 under the menu bar),
    // small ones, the original and a full screen.
    for (const wxSize outer : {wxSize(480, 325), wxSize(560, 380), wxSize(640, 480), wxSize(800, 600),
                               wxSize(1920, 1080)})
    {
        SCOPED_TRACE(testing::Message() << outer.x << " x " << outer.y);
        frame->SetSize(outer);
        // Called after the resize, so that the panel takes its size from the new outer size.
        panel->FitToWindow();
        panel->ShowControlNumber(2);
        panel->ShowControlType(dmMode::AddAfter);
        // Follows the type, because ShowDuration reads it. With these four calls each label has
        // text to show.
        panel->ShowDuration(10000);
        panel->ShowMoves(40);
        for (const wxStaticText* label : {panel->GetControlLabel(), panel->GetTypeLabel(), panel->GetDurationLabel(),
                                          panel->GetMovesLabel()})
            EXPECT_GE(label->GetFont().GetPointSize(), dmReadableStatusPoints) << label->GetLabel();
        // The strip itself may reach below the panel, so only the labels' height is added to its
        // top; at 800 x 600 this is 92 + 23 = 115, exactly the panel's height.
        EXPECT_LE(panel->GetStrip()->GetPosition().y + panel->GetControlLabel()->GetSize().y, panel->GetSize().y)
            << "the labels' line is inside the panel";

        dmLegendWindow& legend = *panel->GetLegendWindow();
        const wxHtmlContainerCell* page = legend.GetInternalRepresentation();
        // The page is dereferenced below, so a missing one ends the test.
        ASSERT_NE(page, nullptr);
        EXPECT_LE(page->GetWidth(), legend.GetClientSize().x) << "nothing beyond the legend's width";
        EXPECT_LE(page->GetHeight(), legend.GetClientSize().y) << "nothing under the legend's bottom";

        // The players' keys' hints, each word on the same line.
        const std::vector<std::pair<std::string, int>> words = LaidOutWords(legend);
        std::vector<int> lines;
        std::string players;
        // The two players' hints are five words each, counting the dash, and come first in the
        // page.
        for (size_t i = 0; i < words.size() && i < 10; ++i)
        {
            players += (i ? " " : "") + words[i].first;
            lines.push_back(words[i].second);
        }
        EXPECT_EQ(players, "[CONTROL] - Left player activate [ENTER] - Right player activate");
        // All ten words must have the same top as the first; a wrapped word would have a larger
        // one.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.front()), static_cast<long>(lines.size()))
            << "the players' keys' line is wrapped";

        // The hints shown are the most needed ones.
        const wxString text = legend.ToText();
        // Counts the hints found before the first missing one; those after it must be missing too.
        // With pause and help shown but not reset, the count is 2, and finding settings would
        // fail.
        size_t shown = 0;
        while (shown < byNeed.size() && text.find(byNeed[shown]) != wxString::npos)
            ++shown;
        for (size_t i = shown; i < byNeed.size(); ++i)
            EXPECT_EQ(text.find(byNeed[i]), wxString::npos) << byNeed[i] << " shown without a more needed hint";
        // From the 800-pixel window upwards there is room for all four hints.
        if (outer.x >= 800)
        {
            EXPECT_EQ(shown, byNeed.size());
        }
    }
}
} // namespace
