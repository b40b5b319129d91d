#include <gtest/gtest.h>
#include <wx/confbase.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Tests run in a console application of the base toolkit, like the program's settings code.
// No test may reach the real ~/.duomark: HOME points at a scratch folder, and nothing creates a
// configuration object behind a test's back.
class SettingsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "duomark-home-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
        setenv("HOME", home.c_str(), 1);
        // The console application object, which the toolkit needs to find the standard folders.
        ASSERT_TRUE(wxInitialize());
        wxConfigBase::DontCreateOnDemand();
    }

    void TearDown() override
    {
        wxUninitialize();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

private:
    std::string home;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new SettingsEnvironment);
} // namespace
