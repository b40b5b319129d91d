#include "app/helpframe.h"

#include <utility>

#include <wx/html/htmlwin.h>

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

// The page in the players' language: the paragraphs are translated, the markup and the address are
// not. The markup around each paragraph is kept as it always was.
wxString HelpPage()
{
    wxString page = "<html><body bgcolor=#000000>\n"
                    "<font face=arial color=#FFFFFF>\n";
    // TRANSLATORS: a paragraph of the help page. The page is HTML: write &lt; and &amp; for < and &.
    page += _("The player sitting on the left side of the screen/board uses the CTRL key in the "
              "lower left hand corner of the keyboard to start the timer or indicate that he has "
              "completed his move.  The player on the right uses the ENTER key on the numeric keypad which "
              "is located in the lower right hand corner of the keyboard.");
    page += "<br><br>";
    page += _("The settings dialog has a number of options.  You may play a tournament type game or "
              "a non-tournament game.  In a tournament game there there are 2 or 3 time controls, "
              "such as 40 moves in 120 minutes followed by 20 moves in 60 minutes.  A blitz game would be "
              "an example of a non-tournament game.");
    page += "  <br><br>";
    page += ModesParagraph();
    page += " <br><br>";
    page += _("The time remaining and other status information is recorded when the application is "
              "closed and recalled the next time the program starts.  The 'R' key will reset the timer "
              "after a game is finished.");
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
}

void dmHelpFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto())
        closed();
    Destroy();
}
