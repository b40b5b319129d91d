#include "display/statuspanel.h"

#include <algorithm>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/html/htmlcell.h>
#include <wx/layout.h>

#include "display/fittext.h"
#include "display/namedcolour.h"
#include "engine/timecontrol.h"

namespace
{
// A piece of the legend: markup as it is, or a cell whose text is translated and then padded with
// blanks to the given width (the renderer ignores them; they keep the English page's source as it
// always was).
struct LegendPiece
{
    const char* markup;
    const char* cellText = nullptr;
    size_t cellWidth = 0;
    // A key's hint: shown while the legend has room for this many hints (1 is the last to go).
    int hintRank = 0;
    // Between the players' keys' row and the hints' row (left out when they share one row).
    bool betweenRows = false;
};

// The legend in pieces. Each is padded to a fixed width so that the page source reads as a
// column; the renderer ignores the white space, and the empty pieces separate the groups.
const LegendPiece legendPieces[] = {
    {"<html>"},
    {"<head></head>"},
    {""},
    {"<body bgcolor=#000000>"},
    {"<font color=#FFFFFF>"},
    {""},
    {"<table>"},
    {"<tr>"},
    // TRANSLATORS: the legend at the top of the clock window. CONTROL and ENTER are the keys; name them as the keyboards of your language label them.
    {"<td colspan=2 align=center>", wxTRANSLATE("[CONTROL] - Left player activate"), 32},
    {"<td colspan=2 align=center>", wxTRANSLATE("[ENTER] - Right player activate"), 32},
    {"</tr>", nullptr, 0, 0, true},
    {"", nullptr, 0, 0, true},
    {"<tr>", nullptr, 0, 0, true},
    // The hints go in this order where the window is too small for all of them: the settings
    // (also in the menu bar), the reset (between games), the help (also in the menu bar); the
    // pause, which a game may need at any moment, goes last.
    // TRANSLATORS: the letters P, R, S and H are the keys and stay as they are.
    {"<td align=center>", wxTRANSLATE("P - Pause/unpause"), 28, 1},
    {"<td align=center>", wxTRANSLATE("R - Reset"), 28, 3},
    {"<td align=center>", wxTRANSLATE("S - Settings"), 28, 4},
    {"<td align=center>", wxTRANSLATE("H - Help"), 28, 2},
    {"</tr>"},
    {"</table>"},
    {""},
    {"</font>"},
    {"</body>"},
    {"</html>"},
};

const size_t legendPieceWidth = 64;
constexpr int hintCount = 4;

// Text for the page: the characters that markup gives a meaning to are written as entities.
wxString Escaped(const wxString& text)
{
    wxString escaped;
    for (const wxUniChar c : text)
    {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// `noWrap`: the cell keeps its text on one line (a table too wide for its window is then seen in
// its layout's width, where a wrapped one is not).
wxString PaddedPiece(const LegendPiece& piece, bool noWrap = false)
{
    wxString padded(piece.markup);
    if (noWrap && piece.cellText)
        padded.insert(padded.length() - 1, " nowrap");
    if (piece.cellText)
    {
        wxString cell = Escaped(wxGetTranslation(piece.cellText));
        if (cell.length() < piece.cellWidth)
            cell += wxString(' ', piece.cellWidth - cell.length());
        padded += ' ' + cell + "</td>";
    }
    // Blanks up to a tab stop short of the width, then a tab.
    if (padded.length() + 1 < legendPieceWidth)
        padded += wxString(' ', legendPieceWidth - 1 - padded.length());
    padded += '\t';
    return padded;
}

wxFont StatusFont(int points = 14)
{
    return wxFont(points, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString);
}

// The legend with the players' keys and `hints` of the other keys' hints, on two rows or on one, no
// cell wrapped; all four on two rows is the page of a window large enough, as it always was.
wxString LegendPage(int hints, bool oneRow)
{
    const bool whole = hints == hintCount && !oneRow;
    wxString page;
    for (const LegendPiece& piece : legendPieces)
        if ((piece.hintRank == 0 || piece.hintRank <= hints) && !(oneRow && piece.betweenRows))
            page += PaddedPiece(piece, !whole);
    return page;
}

wxString SecondsText(int seconds)
{
    // TRANSLATORS: the status line: the increment, the delay or the time for each move.
    return wxString::Format(wxPLURAL("%d second", "%d seconds", seconds), seconds);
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

void dmLegendWindow::SetMargin(int pixels)
{
    if (pixels == m_Borders)
        return;
    SetBorders(pixels);
    showsSource = false;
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
    // The labels have the upper half of the strip, which shows a fifth of the panel under the
    // legend; in a small window they keep at least a line of the readable size, taken from the
    // legend.
    int legendHeight = static_cast<int>(size.y * 0.8);
    const wxFont readable = StatusFont(dmReadableStatusPoints);
    int labelsHeight = 0;
    strip->GetTextExtent("Ag", nullptr, &labelsHeight, nullptr, nullptr, &readable);
    if (legendHeight / 4 < labelsHeight)
        legendHeight = std::max(0, size.y - labelsHeight);
    legendWindow->SetSize(0, 0, size.x, legendHeight);
    const wxSize legend = legendWindow->GetSize();
    strip->SetSize(0, legend.y, legend.x, std::max(legend.y / 2, 2 * labelsHeight));
    strip->Layout();
    FitLegend();
    PlaceLink();
}

void dmStatusPanel::BuildLegend()
{
    legendPage = LegendPage(hintCount, false);
    legendWindow = new dmLegendWindow(this, wxPoint(0, 0), wxDefaultSize);
    legendWindow->SetPage(legendPage);
}

// The page with the most hints that the legend shows whole, two rows before one, the page's usual
// margin before a narrow one: laid out in turn until one fits. The players' keys' line is never
// wrapped nor left out.
void dmStatusPanel::FitLegend()
{
    constexpr int usualMargin = 10; // the toolkit's own
    constexpr int narrowMargin = 2;
    const wxSize room = legendWindow->GetClientSize();
    const auto fits = [&](int hints, bool oneRow, int margin) {
        legendPage = LegendPage(hints, oneRow);
        legendWindow->SetMargin(margin);
        legendWindow->SetPage(legendPage);
        const wxHtmlContainerCell* laidOut = legendWindow->GetInternalRepresentation();
        return laidOut && laidOut->GetWidth() <= room.x && laidOut->GetHeight() <= room.y;
    };
    for (int hints = hintCount; hints >= 0; --hints)
        for (const int margin : {usualMargin, narrowMargin})
            for (const bool oneRow : {false, true})
                if (fits(hints, oneRow, margin))
                    return;
    // Not even the players' keys fit (a window smaller than the program allows): they are shown
    // all the same.
    fits(0, true, narrowMargin);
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
    // What the labels show until the game's first full redraw fills them.
    controlLabel = label(_("Non-tournament"));
    // TRANSLATORS: the status line's timing mode before the game fills it in, as the settings dialog's Add Before.
    typeLabel = label(_("Add before"));
    durationLabel = label(SecondsText(10));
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

void dmStatusPanel::SetText(wxStaticText* label, const wxString& text)
{
    // A text too long for the label at the status font is shown smaller.
    const wxFont font = dmFittingFont(*label, text, StatusFont(), dmTextFlow::oneLine, label->GetClientSize());
    if (font != label->GetFont())
        label->SetFont(font);
    label->SetLabel(text);
}

void dmStatusPanel::ShowControlNumber(int n)
{
    // TRANSLATORS: the status line names the time control being played, the first, second or third of a tournament, in capitals.
    static const char* const names[] = {wxTRANSLATE("PRIMARY"), wxTRANSLATE("SECONDARY"), wxTRANSLATE("TERTIARY")};
    SetText(controlLabel, n >= 1 && n <= 3 ? wxGetTranslation(names[n - 1]) : wxString());
}

void dmStatusPanel::ShowControlType(dmMode mode)
{
    shownMode = mode;
    SetText(typeLabel, wxGetTranslation(dmInfo(mode).statusLabel));
}

// Follows the mode ShowControlType showed last, so it must come after it: a standard period has
// no amount.
void dmStatusPanel::ShowDuration(int ms)
{
    if (shownMode == dmMode::Standard || ms == 0)
        SetText(durationLabel, "");
    else
        SetText(durationLabel, SecondsText(ms / 1000));
}

// 0 moves means a single-period preset, which names no control either.
void dmStatusPanel::ShowMoves(int n)
{
    if (n == 0)
    {
        SetText(movesLabel, "");
        ShowControlNumber(0);
    }
    else if (n > dmMovesWithoutLimit)
        SetText(movesLabel, "");
    else
        // TRANSLATORS: the status line: the moves to make before the time control.
        SetText(movesLabel, wxString::Format(wxPLURAL("%d move", "%d moves", n), n));
}

void dmStatusPanel::ShowLink(const wxString& text, const char* colour)
{
    if (!linkLabel)
    {
        linkLabel = new wxStaticText(this, wxID_ANY, "", wxPoint(0, 0), wxSize(0, 0),
                                     wxALIGN_RIGHT | wxST_NO_AUTORESIZE, "link");
        linkLabel->SetBackgroundColour(strip->GetBackgroundColour());
        PlaceLink();
    }
    linkLabel->SetForegroundColour(dmNamedColour(colour));
    SetText(linkLabel, text);
    linkLabel->Raise();
    linkLabel->Refresh();
}

void dmStatusPanel::PlaceLink()
{
    if (!linkLabel)
        return;
    // The top right corner, over the end of the legend's first line, which its hints leave free.
    const wxFont readable = StatusFont(dmReadableStatusPoints);
    int height = 0;
    GetTextExtent("Ag", nullptr, &height, nullptr, nullptr, &readable);
    const int width = GetSize().x * 3 / 10;
    linkLabel->SetFont(readable);
    linkLabel->SetSize(GetSize().x - width - 8, 2, width, height + 2);
}
