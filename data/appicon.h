#pragma once

#include <wx/iconbndl.h>

// Duomark's icon at every size the window manager or the task switcher may pick from; give it to a
// top-level window with SetIcons. Built from the PNG files embedded in the program, so it does not
// depend on the icon theme or on the program being installed.
wxIconBundle dmAppIcons();
