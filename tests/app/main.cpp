// Runs the in-process program tests inside the real application object, without its start-up:
// each test builds the program afresh on a manual clock and a temporary configuration file.
#include <gtest/gtest.h>
#include <wx/init.h>

#include "app/app.h"

dmApp& wxGetApp()
{
    return *static_cast<dmApp*>(wxApp::GetInstance());
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    wxApp::SetInstance(new dmApp);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
