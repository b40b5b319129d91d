#include "display/pausedmark.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/intl.h>

#include "display/backbuffer.h"
#include "display/fittext.h"
#include "display/namedcolour.h"

dmPausedMark::dmPausedMark(wxWindow* window_, int width_, int height_)
    : window(window_), width(width_), height(height_)
{
}

void dmPausedMark::SetLayoutSize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
}

// The frames end at five sixths of the height (a third plus a half); the band starts a pixel under
// them and ends at the bottom of the client area.
wxRect dmPausedMark::Band() const
{
    const int top = height / 3 + height / 2 + 1;
    return wxRect(0, top, width, std::max(0, height - top));
}

void dmPausedMark::SetShown(dmGameMark mark)
{
    if (mark == shown)
        return;
    shown = mark;
    Draw();
}

void dmPausedMark::Redraw()
{
    if (IsShown())
        Draw();
}

void dmPausedMark::Draw()
{
    dmBackBuffer& buffer = dmBackBuffer::For(window);
    wxDC& dc = buffer.DC();
    const wxRect band = Band();
    dc.SetPen(wxPen(dmNamedColour("BLACK"), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(dmNamedColour("BLACK"), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(band);
    textRect = wxRect();
    if (IsShown() && !band.IsEmpty())
    {
        const bool paused = shown == dmGameMark::paused;
        // A game not started is told apart from a paused one at a glance by its colour, before
        // its word is read: the faces' green, as the clocks are set and wait for the first key.
        wxString text;
        if (paused)
            // TRANSLATORS: the large mark under the clocks while the game is paused, in capitals.
            text = _("PAUSED");
        else
            // TRANSLATORS: the large mark under the clocks while the game has not started yet (the
            // clocks are set and wait for the first player's key), in capitals.
            text = _("READY");
        // Three quarters of the band high (its lines then just fit), and smaller where the text is
        // too wide for the window.
        wxFont font(wxFontInfo().Bold());
        font.SetPixelSize(wxSize(0, std::max(1, band.height * 3 / 4)));
        const wxSize room(band.width - 16, band.height);
        dc.SetFont(dmFittingFont(dc, text, font, dmTextFlow::oneLine, room));
        dc.SetTextForeground(dmNamedColour(paused ? "WHITE" : "GREEN"));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const wxSize size = dc.GetTextExtent(text);
        const wxPoint at(band.x + (band.width - size.x) / 2, band.y + (band.height - size.y) / 2);
        const wxDCClipper clip(dc, band);
        dc.DrawText(text, at);
        textRect = wxRect(at, size).Intersect(band);
    }
    buffer.Flush(band);
}
