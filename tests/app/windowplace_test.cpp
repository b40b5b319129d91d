// The main window's place in the configuration file, beside the settings, without a window.
#include "app/windowplace.h"
#include "tests/settings/configfixture.h"

namespace
{
using WindowPlace = ConfigTest;

// The window's group is read as far as it can be; whatever cannot be read is as if missing, and
// numbers no screen could hold are brought into range.
TEST_F(WindowPlace, TheGroupIsReadAsFarAsItCanBe)
{
    constexpr int none = dmWindowPlace::noValue;
    struct Case
    {
        const char* text;
        int width, height;
        bool hasPosition;
        int x, y;
        bool maximized, fullScreen;
    };
    const Case cases[] = {
        // A file from before the group existed.
        {"[TimerState]\nWhosTurn=0\n", none, none, false, 0, 0, false, false},
        {"[Window]\nX=120\nY=-30\nWidth=1024\nHeight=700\nMaximized=1\nFullScreen=0\n", 1024, 700, true, 120, -30,
         true, false},
        {"[Window]\nWidth=1024\nFullScreen=1\n", none, none, false, 0, 0, false, true},
        {"[Window]\nX=5\nWidth=0\nHeight=700\n", none, none, false, 0, 0, false, false},
        {"[Window]\nX=abc\nY=7\nWidth=-800\nHeight=600\nMaximized=yes\nFullScreen=2\n", none, none, false, 0, 0, false,
         false},
        {"[Window]\nX=99999999999999999999\nY=-99999\nWidth=4000000000\nHeight=70000\n", 32768, 32768, true, 32768,
         -32768, false, false},
    };
    for (const Case& c : cases)
    {
        Close();
        WriteFile(c.text);
        const dmWindowPlace place = dmWindowPlace::Load(*Open());
        EXPECT_EQ(place.width, c.width) << c.text;
        EXPECT_EQ(place.height, c.height) << c.text;
        EXPECT_EQ(place.hasPosition, c.hasPosition) << c.text;
        if (c.hasPosition)
        {
            EXPECT_EQ(place.x, c.x) << c.text;
            EXPECT_EQ(place.y, c.y) << c.text;
        }
        EXPECT_EQ(place.maximized, c.maximized) << c.text;
        EXPECT_EQ(place.fullScreen, c.fullScreen) << c.text;
    }
}

// The group goes to disk with the next save, beside the others, which keep their bytes; a save
// that the window has no part in leaves the group as it was.
TEST_F(WindowPlace, WrittenBesideTheOtherGroupsAndKeptByOtherSaves)
{
    Open();
    const dmSettings settings = Store().Load();
    Store().Save(settings);
    Close();
    const std::string withoutWindow = ReadFile();

    dmWindowPlace{640, 400, true, -10, 20, true, false}.Write(*Open());
    Store().Save(settings);
    Close();
    const std::string withWindow = ReadFile();
    EXPECT_EQ(withWindow, withoutWindow + "[Window]\nX=-10\nY=20\nWidth=640\nHeight=400\nMaximized=1\nFullScreen=0\n");

    EXPECT_EQ(dmWindowPlace::Load(*Open()).width, 640);
    Store().Save(Store().Load());
    Close();
    EXPECT_EQ(ReadFile(), withWindow);

    // A place without a position drops the one stored.
    dmWindowPlace{640, 400, false, 0, 0, false, true}.Write(*Open());
    Store().Save(settings);
    Close();
    EXPECT_EQ(ParseEntries(ReadFile())["Window"],
              (std::map<std::string, std::string>{
                  {"Width", "640"}, {"Height", "400"}, {"Maximized", "0"}, {"FullScreen", "1"}}));
}
} // namespace
