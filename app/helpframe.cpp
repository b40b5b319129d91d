#include "app/helpframe.h"

#include <wx/html/htmlwin.h>

#include "app/frame.h"
#include "data/appicon.h"

wxBEGIN_EVENT_TABLE(dmHelpFrame, wxFrame)
    EVT_CLOSE(dmHelpFrame::OnClose)
wxEND_EVENT_TABLE()

namespace
{
const char* const helpPage =
    "<html><body bgcolor=#000000>\n"
    "<font face=arial color=#FFFFFF>\n"
    "The player sitting on the left side of the screen/board uses the CTRL key in the "
    "lower left hand corner of the keyboard to start the timer or indicate that he has "
    "completed his move.  The player on the right uses the ENTER key on the numeric keypad which "
    "is located in the lower right hand corner of the keyboard.<br><br>"
    "The settings dialog has a number of options.  You may play a tournament type game or "
    "a non-tournament game.  In a tournament game there there are 2 or 3 time controls, "
    "such as 40 moves in 120 minutes followed by 20 moves in 60 minutes.  A blitz game would be "
    "an example of a non-tournament game.  <br><br>"
    "Both tournament and non-tournament games use the standard, add before, add after, "
    "bronstein, hourglass or gong control modes.  The add before and add after modes add a  "
    "certain number of seconds to the player's time before or after he makes his move.  "
    "The bronstein mode will not decrement the player's timer unless he has exceeded his "
    "maximum free time.  The hourglass mode increments the opponent's timer while decrementing "
    "the current player's timer.  The gong mode allows a certain number of seconds for each "
    "move. <br><br>"
    "The time remaining and other status information is recorded when the application is "
    "closed and recalled the next time the program starts.  The 'R' key will reset the timer "
    "after a game is finished. <br><br>"
    "The author will accept awards, accolades, bug reports, comments, suggestions, offers of "
    "employment, free software, gratitude, etc. at duomark@example.org. "
    "Cash, checks, trophies, etc. should be sent to: <br><br>"
    "The Duomark Project  <br>"
    "1 Example Street  <br>"
    "Exampleton, EX 00000  <br>"
    "</font>"
    "</body>"
    "</html>";
} // namespace

dmHelpFrame::dmHelpFrame(wxWindow* mainWindow)
{
    Create(mainWindow, -1, "Help", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame");
    SetIcons(dmAppIcons());
    helpHtml = new wxHtmlWindow(this, -1, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow");
    helpHtml->SetPage(helpPage);
}

void dmHelpFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto())
    {
        if (auto* frame = dynamic_cast<dmFrame*>(GetParent()))
            frame->HelpClosed();
    }
    Destroy();
}
