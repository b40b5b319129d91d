#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// A colour by the colour database's idea of its name: there "GREEN" is (0, 255, 0), while
// wxColour("GREEN") on GTK is the CSS green (0, 128, 0). Everything the display draws names its
// colours this way, so that the faces, the frame and the panel agree.
inline wxColour dmNamedColour(const wxString& name)
{
    return wxTheColourDatabase->Find(name);
}
