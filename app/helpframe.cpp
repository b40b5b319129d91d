#include "app/helpframe.h"

#include <algorithm>
#include <utility>

#include <wx/display.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "app/commands.h"
#include "app/frame.h"
#include "data/appicon.h"
#include "engine/mode.h"

wxBEGIN_EVENT_TABLE(dmHelpFrame, wxFrame)
    EVT_CLOSE(dmHelpFrame::OnClose)
wxEND_EVENT_TABLE()

namespace
{
// Text from elsewhere (the mode table's labels) as HTML.
wxString Escaped(wxString text)
{
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    return text;
}

// Every mode of the mode table: their names as the settings dialog shows them, then a sentence on
// each.
wxString ModesParagraph()
{
    wxString names;
    for (const dmModeInfo& mode : dmModes())
        names += (names.empty() ? "" : ", ") + Escaped(wxGetTranslation(mode.dialogLabel));
    // TRANSLATORS: a paragraph of the help page; %s is the list of the modes' names, as the
    // settings dialog's Control Type box shows them, separated by commas. A sentence on each mode
    // follows.
    wxString paragraph = wxString::Format(_("Both tournament and non-tournament games use these control modes: %s."),
                                          names);
    for (const dmModeInfo& mode : dmModes())
        paragraph += "  " + wxGetTranslation(mode.helpText);
    return paragraph;
}

// One line of the list of keys: what to press (or which menu item to choose), and what it does. A
// menu item longer than "Settings > Low-time Warning" goes under its menu's name: on one line it
// would widen the column of keys and so lengthen every row's text.
wxString KeyRow(const wxString& what, const wxString& does, const wxString& menu = wxString())
{
    constexpr size_t longestOnOneLine = 27;
    wxString where;
    if (!menu.empty())
        where = Escaped(menu + " >") + (menu.length() + 3 + what.length() > longestOnOneLine ? "<br>" : " ");
    return "<tr><td valign=top nowrap><b>" + where + Escaped(what) + "</b></td><td valign=top>" + Escaped(does) +
           "</td></tr>\n";
}

// The players' keys, then every command of the main window that has a word of help, in the table's
// order: by its key, or where it has none by its menu item.
wxString KeysTable()
{
    wxString rows;
    // TRANSLATORS: the players' keys in the help window's list of keys: name them as the keyboards
    // of your language label them.
    rows += KeyRow(_("CTRL"),
                   // TRANSLATORS: what a key does, in the help window's list of keys and menu items.
                   _("the left player's key (either of the two)"));
    // TRANSLATORS: the players' keys in the help window's list of keys: name them as the keyboards
    // of your language label them.
    rows += KeyRow(_("ENTER"),
                   // TRANSLATORS: what a key does, in the help window's list of keys and menu items.
                   _("the right player's key (the main one or the keypad's)"));
    for (const dmCommand& command : dmFrame::Commands())
    {
        if (!command.help)
            continue;
        if (command.key != WXK_NONE)
            rows += KeyRow(dmKeyName(command.key, command.shift), wxGetTranslation(command.help));
        else
            rows += KeyRow(wxStripMenuCodes(wxGetTranslation(command.label)), wxGetTranslation(command.help),
                           dmMenuTitle(command.menu));
    }
    return "<table cellspacing=0 cellpadding=2>\n" + rows + "</table>";
}

// The page in the players' language: the paragraphs are translated, the markup and the address are
// not.
wxString HelpPage()
{
    wxString page = "<html><body bgcolor=#000000 text=#FFFFFF>\n"
                    "<font face=arial color=#FFFFFF>\n";
    // TRANSLATORS: a paragraph of the help page. The page is HTML: write &lt; and &amp; for < and &.
    page += _("Only the key of the side to move acts: it ends that side's move and starts the opponent's "
              "clock, or starts its own clock when the game is stopped or paused.");
    page += "<br><br>\n";
    page += KeysTable();
    page += "<br><br>\n";
    // TRANSLATORS: a paragraph of the help page. The page is HTML: write &lt; and &amp; for < and &.
    page += _("The settings dialog has a number of options.  You may play a tournament type game or "
              "a non-tournament game.  In a tournament game there are 2 or 3 time controls, "
              "such as 40 moves in 120 minutes followed by 20 moves in 60 minutes.  A blitz game would be "
              "an example of a non-tournament game.");
    page += "  <br><br>";
    page += ModesParagraph();
    page += " <br><br>";
    // TRANSLATORS: a paragraph of the help page. The page is HTML: write &lt; and &amp; for < and &.
    page += _("The time remaining and other status information is recorded when the application is "
              "closed and recalled the next time the program starts.");
    page += " <br><br>";
    page += _("The author will accept awards, accolades, bug reports, comments, suggestions, offers of "
              "employment, free software, gratitude, etc. at duomark@example.org. "
              "Cash, checks, trophies, etc. should be sent to:");
    page += " <br><br>"
            "The Duomark Project  <br>"
            "1 Example Street  <br>"
            "Exampleton, EX 00000  <br>"
            "</font>"
            "</body>"
            "</html>";
    return page;
}
} // namespace

dmHelpFrame::dmHelpFrame(wxWindow* mainWindow, std::function<bool(wxKeyEvent&)> handOn_,
                         std::function<void()> closed_)
    : handOn(std::move(handOn_)), closed(std::move(closed_))
{
    // TRANSLATORS: the title of the help window.
    Create(mainWindow, -1, _("Help"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame");
    SetIcons(dmAppIcons());
    helpHtml = new wxHtmlWindow(this, -1, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow");
    helpHtml->SetPage(HelpPage());
    // Players open the help during a game and still press their keys; the others are the page's.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (!handOn(event))
            event.Skip();
    });
    FitToPage(mainWindow);
}

void dmHelpFrame::FitToPage(wxWindow* mainWindow)
{
    const int screen = wxDisplay::GetFromWindow(mainWindow);
    const wxRect area = wxDisplay(screen == wxNOT_FOUND ? 0u : static_cast<unsigned>(screen)).GetClientArea();
    // Lines of about 96 characters still read well, and keep the page of every mode within a screen
    // of 1024 rows; the page is then as tall as it comes out.
    wxHtmlContainerCell* page = helpHtml->GetInternalRepresentation();
    page->Layout(std::min(helpHtml->GetCharWidth() * 96, area.width));
    const int width = page->GetWidth(); // wider where a word or a key's name needs it
    wxSize client(width, page->GetHeight());
    SetClientSize(client);
    // Within the work area, the window's frame counted; what does not fit scrolls, and the scroll
    // bar is given its own room so that no line gets narrower.
    const wxSize outside = GetSize() - GetClientSize();
    if (client.y + outside.y > area.height)
    {
        client.y = area.height - outside.y;
        client.x = std::min(width + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, helpHtml), area.width - outside.x);
    }
    client.x = std::min(client.x, area.width - outside.x);
    SetClientSize(client);
    CentreOnParent();
    wxRect placed = GetRect();
    placed.x = std::clamp(placed.x, area.x, std::max(area.x, area.GetRight() + 1 - placed.width));
    placed.y = std::clamp(placed.y, area.y, std::max(area.y, area.GetBottom() + 1 - placed.height));
    Move(placed.GetPosition());
}

void dmHelpFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto())
        closed();
    Destroy();
}
