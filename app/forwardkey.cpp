#include "app/forwardkey.h"

#include <wx/event.h>

dmFrame* theMainFrame = nullptr;
void (*dmForwardKeyFallback)(wxKeyEvent& event) = nullptr;

#if __has_include("app/frame.h")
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
