#include "display/fittext.h"

#include <algorithm>

#include <wx/arrstr.h>
#include <wx/dc.h>
#include <wx/window.h>

dmTextMeasure::dmTextMeasure(const wxWindow& window)
    : measure([&window](const wxString& line, const wxFont& font) {
          int x = 0;
          int y = 0;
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
    for (const wxString& paragraph : wxSplit(text, '\n', '\0'))
    {
        wxString line;
        const auto endLine = [&] {
            size.x = std::max(size.x, measure(line, font).x);
            size.y += lineHeight;
            line.clear();
        };
        for (const wxString& word : wxSplit(paragraph, ' ', '\0'))
        {
            if (word.empty())
                continue;
            const wxString longer = line.empty() ? word : line + ' ' + word;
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
    const wxSize size = dmTextSize(measure, text, font, flow, room.x);
    return size.x <= room.x && size.y <= room.y;
}

wxFont dmFittingFont(const dmTextMeasure& measure, const wxString& text, const wxFont& font, dmTextFlow flow,
                     const wxSize& room)
{
    wxFont fitting = font;
    for (int points = font.GetPointSize(); points > dmSmallestFitPoints; --points)
    {
        fitting.SetPointSize(points);
        if (dmTextFits(measure, text, fitting, flow, room))
            return fitting;
    }
    fitting.SetPointSize(std::min(font.GetPointSize(), dmSmallestFitPoints));
    return fitting;
}
