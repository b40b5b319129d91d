#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>

// Lets pending events (paints, size events, idle) run, as the event loop would between two
// user actions.
// The tests run outside any event loop of the toolkit, so one is made active for the moment.
inline void dmPumpEvents()
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (int i = 0; i < 100 && loop.Pending(); ++i)
        loop.Dispatch();
    wxTheApp->ProcessIdle();
}
