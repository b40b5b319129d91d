#include "display/statuspanel.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/layout.h>

#include "display/namedcolour.h"
#include "engine/timecontrol.h"

namespace
{
// The legend in pieces. Each is padded to a fixed width so that the page source reads as a
// column; the renderer ignores the white space, and the empty pieces separate the groups.
const char* const legendPieces[] = {
    "<html>",
    "<head></head>",
    "",
    "<body bgcolor=#000000>",
    "<font color=#FFFFFF>",
    "",
    "<table>",
    "<tr>",
    "<td colspan=2 align=center> [CONTROL] - Left player activate</td>",
    "<td colspan=2 align=center> [ENTER] - Right player activate </td>",
    "</tr>",
    "",
    "<tr>",
    "<td align=center> P - Pause/unpause           </td>",
    "<td align=center> R - Reset                   </td>",
    "<td align=center> S - Settings                </td>",
    "<td align=center> H - Help                    </td>",
    "</tr>",
    "</table>",
    "",
    "</font>",
    "</body>",
    "</html>",
};

const size_t legendPieceWidth = 64;

wxString PaddedPiece(const char* piece)
{
    wxString padded(piece);
    // Blanks up to a tab stop short of the width, then a tab.
    if (padded.length() + 1 < legendPieceWidth)
        padded += wxString(' ', legendPieceWidth - 1 - padded.length());
    padded += '\t';
    return padded;
}

wxFont StatusFont()
{
    return wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString);
}
} // namespace

dmLegendWindow::dmLegendWindow(dmStatusPanel* owner_, const wxPoint& position, const wxSize& size)
    : wxHtmlWindow(owner_, wxID_ANY, position, size, wxHW_SCROLLBAR_AUTO, "htmlWindow")
{
}

bool dmLegendWindow::SetPage(const wxString& source)
{
    if (showsSource && source == shownSource)
        return true;
    showsSource = false;
    const bool shown = wxHtmlWindow::SetPage(source);
    shownSource = source;
    showsSource = shown;
    return shown;
}

bool dmLegendWindow::LoadPage(const wxString& location)
{
    showsSource = false;
    return wxHtmlWindow::LoadPage(location);
}

dmStatusStrip::dmStatusStrip(dmStatusPanel* owner_, const wxPoint& position, const wxSize& size)
    : wxPanel(owner_, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
{
}

dmStatusPanel::dmStatusPanel(wxWindow* mainWindow)
{
    Create(mainWindow, wxID_ANY, wxPoint(5, 5), wxSize(0, 0), 0, "panel");
    BuildLegend();
    BuildStrip();
    FitToWindow();
}

void dmStatusPanel::FitToWindow()
{
    // The frame's outer size, not its client size: the panel reaches the frame's right edge and
    // the part beyond the client area is clipped.
    const wxSize frame = GetParent()->GetSize();
    SetSize(wxDefaultCoord, wxDefaultCoord, frame.x - 5, frame.y / 5 - 5, 0);
    const wxSize size = GetSize();
    legendWindow->SetSize(0, 0, size.x, static_cast<int>(size.y * 0.8));
    const wxSize legend = legendWindow->GetSize();
    strip->SetSize(0, legend.y, legend.x, legend.y / 2);
    strip->Layout();
}

void dmStatusPanel::BuildLegend()
{
    legendPage.clear();
    for (const char* piece : legendPieces)
        legendPage += PaddedPiece(piece);
    legendWindow = new dmLegendWindow(this, wxPoint(0, 0), wxDefaultSize);
    legendWindow->SetPage(legendPage);
}

void dmStatusPanel::BuildStrip()
{
    strip = new dmStatusStrip(this, wxDefaultPosition, wxDefaultSize);
    strip->SetAutoLayout(true);
    strip->SetBackgroundColour(dmNamedColour("BLACK"));
    strip->SetForegroundColour(dmNamedColour("WHITE"));
    strip->SetFont(StatusFont());

    const auto label = [this](const wxString& text) {
        auto* l = new wxStaticText(strip, wxID_ANY, text, wxPoint(0, 0), wxSize(0, 0),
                                   wxALIGN_CENTRE | wxST_NO_AUTORESIZE, "message");
        l->SetBackgroundColour(strip->GetBackgroundColour());
        l->SetForegroundColour(strip->GetForegroundColour());
        l->SetFont(strip->GetFont());
        return l;
    };
    controlLabel = label("Non-tournament");
    typeLabel = label("Add before");
    durationLabel = label("10 seconds");
    movesLabel = label("");

    auto* first = new wxLayoutConstraints;
    first->left.SameAs(strip, wxLeft);
    first->top.SameAs(strip, wxTop);
    first->width.PercentOf(strip, wxWidth, 25);
    first->height.PercentOf(strip, wxHeight, 50);
    controlLabel->SetConstraints(first);

    wxStaticText* previous = controlLabel;
    for (wxStaticText* next : {typeLabel, durationLabel, movesLabel})
    {
        auto* c = new wxLayoutConstraints;
        c->left.RightOf(previous, 0);
        c->top.SameAs(controlLabel, wxTop);
        c->width.SameAs(controlLabel, wxWidth);
        c->height.SameAs(controlLabel, wxHeight);
        next->SetConstraints(c);
        previous = next;
    }
    strip->Layout();
}

void dmStatusPanel::RefreshLegend()
{
    legendWindow->SetPage(legendPage);
}

void dmStatusPanel::ShowControlNumber(int n)
{
    static const char* const names[] = {"PRIMARY", "SECONDARY", "TERTIARY"};
    controlLabel->SetLabel(n >= 1 && n <= 3 ? names[n - 1] : "");
}

void dmStatusPanel::ShowControlType(dmMode mode)
{
    typeLabel->SetLabel(dmInfo(mode).statusLabel);
}

// Reads the type label, so it must come after ShowControlType: a standard period has no amount.
void dmStatusPanel::ShowDuration(int ms)
{
    if (typeLabel->GetLabel() == "STANDARD" || ms == 0)
        durationLabel->SetLabel("");
    else
        durationLabel->SetLabel(wxString::Format("%d seconds", ms / 1000));
}

// 0 moves means a single-period preset, which names no control either.
void dmStatusPanel::ShowMoves(int n)
{
    if (n == 0)
    {
        movesLabel->SetLabel("");
        ShowControlNumber(0);
    }
    else if (n > dmMovesWithoutLimit)
        movesLabel->SetLabel("");
    else
        movesLabel->SetLabel(wxString::Format("%d moves", n));
}
