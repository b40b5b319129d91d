// The program's entry point.
#include "app/app.h"
#include "app/toolkitgtk.h"

wxIMPLEMENT_APP_NO_MAIN(dmApp);

int main(int argc, char** argv)
{
    dmPrepareToolkit();
    return wxEntry(argc, argv);
}
