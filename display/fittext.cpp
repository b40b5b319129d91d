/*
 * Shrinks a text's font point by point until its measured extent is inside the room it has. The
 * free functions stack up: dmTextSize measures, dmTextFits compares with the room, and
 * dmFittingFont searches downwards. Labels and buttons convert implicitly to a dmTextMeasure, so
 * they measure their own text. dmRadioBoxFit repeats the search with its own test, because its
 * width is a sum over columns plus a fixed overhead. Rooms are read from a control's current size,
 * so a control has to be laid out before it is fitted.
 */
#include "display/fittext.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/dc.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/window.h>

// The lambda keeps a reference, so the measurer must not outlive the window.
dmTextMeasure::dmTextMeasure(const wxWindow& window)
    : measure([&window](const wxString& line, const wxFont& font) {
          int x = 0;
          int y = 0;
          // The font is an argument, so a trial size is measured without being set on the window.
          window.GetTextExtent(line, &x, &y, nullptr, nullptr, &font);
          return wxSize(x, y);
      })
{
}

dmTextMeasure::dmTextMeasure(wxDC& dc)
    : measure([&dc](const wxString& line, const wxFont& font) {
          wxCoord x = 0;
          wxCoord y = 0;
          dc.GetTextExtent(line, &x, &y, nullptr, nullptr, &font);
          return wxSize(x, y);
      })
{
}

wxSize dmTextSize(const dmTextMeasure& measure, const wxString& text, const wxFont& font, dmTextFlow flow, int width)
{
    if (flow == dmTextFlow::oneLine)
        return measure(text, font);

    // Each paragraph (a line of the text) is filled word by word: a word goes on the line while the
    // line stays within the width, else starts the next one.
    const int lineHeight = measure("Ag", font).y;
    wxSize size(0, 0);
    // The '\0' escape turns off wxSplit's default backslash escape, so a backslash is measured
    // like any other character.
    for (const wxString& paragraph : wxSplit(text, '\n', '\0'))
    {
        wxString line;
        const auto endLine = [&] {
            size.x = std::max(size.x, measure(line, font).x);
            // Adding a fixed height lets an empty paragraph take up a line: "a\n\nb" is three
            // lines high.
            size.y += lineHeight;
            line.clear();
        };
        for (const wxString& word : wxSplit(paragraph, ' ', '\0'))
        {
            // Runs of spaces split into empty words; skipping them makes several spaces count as
            // one.
            if (word.empty())
                continue;
            const wxString longer = line.empty() ? word : line + ' ' + word;
            // A first word is accepted at any width, so no empty line is put before it. At width
            // 50, a line measuring exactly 50 stays whole and 51 wraps.
            if (!line.empty() && measure(longer, font).x > width)
            {
                endLine();
                line = word;
            }
            else
                line = longer;
        }
        endLine();
    }
    return size;
}

bool dmTextFits(const dmTextMeasure& measure, const wxString& text, const wxFont& font, dmTextFlow flow, const wxSize& room)
{
    // Wrapped text is too wide only when a single word is; too many lines show up in the height.
    const wxSize size = dmTextSize(measure, text, font, flow, room.x);
    return size.x <= room.x && size.y <= room.y;
}

wxFont dmFittingFont(const dmTextMeasure& measure, const wxString& text, const wxFont& font, dmTextFlow flow,
                     const wxSize& room)
{
    wxFont fitting = font;
    // From 9 points this tries 9, 8 and 7; size 6 is then taken unmeasured, since it is used
    // whether or not the text fits.
    for (int points = font.GetPointSize(); points > dmSmallestFitPoints; --points)
    {
        fitting.SetPointSize(points);
        if (dmTextFits(measure, text, fitting, flow, room))
            return fitting;
    }
    // A font already at or below the smallest size skips the loop and must not be enlarged here.
    if (font.GetPointSize() > dmSmallestFitPoints)
        fitting.SetPointSize(dmSmallestFitPoints);
    return fitting;
}

namespace
{
// Shows the window at the font when it differs from the one it has (setting a font costs a
// restyle). The window keeps its rectangle: a static text would size itself to its text.
void UseFont(wxWindow& window, const wxFont& font)
{
    if (window.GetFont() == font)
        return;
    const wxRect rect = window.GetRect();
    window.SetFont(font);
    if (window.GetRect() != rect)
        window.SetSize(rect);
}

wxSize ButtonRoom(const wxButton& button)
{
    // A client area 80 wide leaves 64 for the text; below 16 the room is negative and nothing
    // fits.
    const wxSize size = button.GetClientSize();
    return {size.x - 2 * dmButtonTextMargin, size.y};
}
} // namespace

bool dmLabelFits(const wxStaticText& label, dmTextFlow flow)
{
    return dmTextFits(label, label.GetLabelText(), label.GetFont(), flow, label.GetClientSize());
}

void dmFitLabel(wxStaticText& label, const wxFont& font, dmTextFlow flow)
{
    // The search starts from `font`, not from the label's current one, so a label shrunk earlier
    // can grow back.
    UseFont(label, dmFittingFont(label, label.GetLabelText(), font, flow, label.GetClientSize()));
}

bool dmButtonFits(const wxButton& button)
{
    return dmTextFits(button, button.GetLabelText(), button.GetFont(), dmTextFlow::oneLine, ButtonRoom(button));
}

void dmFitButton(wxButton& button, const wxFont& font)
{
    UseFont(button, dmFittingFont(button, button.GetLabelText(), font, dmTextFlow::oneLine, ButtonRoom(button)));
}

dmRadioBoxFit::dmRadioBoxFit(wxRadioBox& box_) : box(&box_), overhead(0)
{
    // With a best width of 300 and items taking 220, the overhead is 80. The items must already be
    // in the box.
    overhead = box_.GetBestSize().x - ItemsWidth(box_.GetFont());
}

int dmRadioBoxFit::ItemsWidth(const wxFont& font) const
{
    // The items fill rows of GetColumnCount(); each column is as wide as its widest item.
    const dmTextMeasure measure(*box);
    // At least one column keeps the modulo below from dividing by zero.
    const unsigned int columns = std::max(1u, box->GetColumnCount());
    std::vector<int> widest(columns, 0);
    // Item widths 30, 40, 50, 20, 10 in two columns give maxima of 50 and 40, so 90 in all.
    for (unsigned int i = 0; i < box->GetCount(); ++i)
        widest[i % columns] = std::max(widest[i % columns], measure(box->GetString(i), font).x);
    return std::accumulate(widest.begin(), widest.end(), 0);
}

bool dmRadioBoxFit::FitsIn(const wxFont& font) const
{
    const dmTextMeasure measure(*box);
    const int width = box->GetSize().x;
    const int texts = ItemsWidth(font);
    // The title sits in the frame's top edge, inset like the first item.
    const int title = measure(wxControl::RemoveMnemonics(box->GetLabel()), font).x;
    // The title is tested separately as it shares no row with the items: at width 200 and overhead
    // 80, items may take 120 and the title 184.
    return texts + overhead <= width && title + 2 * dmButtonTextMargin <= width;
}

bool dmRadioBoxFit::Fits() const
{
    return FitsIn(box->GetFont());
}

void dmRadioBoxFit::Fit(const wxFont& font)
{
    wxFont fitting = font;
    // The same search as dmFittingFont, with the overhead held constant across the sizes.
    for (int points = font.GetPointSize(); points > dmSmallestFitPoints; --points)
    {
        fitting.SetPointSize(points);
        if (FitsIn(fitting))
        {
            UseFont(*box, fitting);
            return;
        }
    }
    if (font.GetPointSize() > dmSmallestFitPoints)
        fitting.SetPointSize(dmSmallestFitPoints);
    // This size was not tested, so Fits may still be false afterwards.
    UseFont(*box, fitting);
}
