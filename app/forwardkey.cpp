#include "app/forwardkey.h"

#include <wx/event.h>

dmFrame* theMainFrame = nullptr;

#if __has_include("app/frame.h")
#include "app/frame.h"
void ForwardKey(wxKeyEvent& event)
{
    if (theMainFrame)
        theMainFrame->OnKeyDown(event);
}
#else
// Until the main window exists there is no one to forward to.
void ForwardKey(wxKeyEvent&) {}
#endif
