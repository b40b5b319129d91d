#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

// Lets pending events (paints, size events, idle) run, as the event loop would between two
// user actions. The tests run outside any event loop of the toolkit, so one is made active for
// the moment.
inline void dmPumpEvents()
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (int i = 0; i < 100 && loop.Pending(); ++i)
        loop.Dispatch();
    // Calls queued with CallAfter, which the program's main loop runs when it is idle.
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// Gives windows time to map and take every paint they have coming.
inline void dmSettle()
{
    for (int round = 0; round < 20; ++round)
    {
        dmPumpEvents();
        wxMilliSleep(5);
    }
}
