#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>

// Lets pending events (paints, size events, idle) run, as the event loop would between two
// user actions.
inline void dmPumpEvents()
{
    for (int i = 0; i < 50 && wxTheApp->Pending(); ++i)
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}
