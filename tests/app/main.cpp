// Runs the in-process program tests inside the real application object, without its start-up:
// each test builds the program afresh on a manual clock and a temporary configuration file.
#include <cstdlib>
#include <filesystem>
#include <string>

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

    // The games' logs of the program built here go to a scratch data folder, never the user's.
    std::string data = (std::filesystem::temp_directory_path() / "duomark-data-XXXXXX").string();
    if (!mkdtemp(data.data()))
        return 1;
    setenv("XDG_DATA_HOME", data.c_str(), 1);

    wxApp::SetInstance(new dmApp);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return result;
}
