// The program's entry point; the application class is registered in app.cpp.
#include <wx/app.h>

wxIMPLEMENT_WXWIN_MAIN
