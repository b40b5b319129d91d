#include "app/forwardkey.h"

#include <wx/event.h>

dmFrame* theMainFrame = nullptr;
void (*dmForwardKeyFallback)(wxKeyEvent& event) = nullptr;

// Only when the main window is built into the program (see CMakeLists.txt).
#ifdef DM_WITH_MAIN_WINDOW
#include "app/frame.h"
void ForwardKey(wxKeyEvent& event)
{
    if (theMainFrame)
        theMainFrame->OnKeyDown(event);
    else if (dmForwardKeyFallback)
        dmForwardKeyFallback(event);
}
#else
void ForwardKey(wxKeyEvent& event)
{
    if (dmForwardKeyFallback)
        dmForwardKeyFallback(event);
}
#endif
