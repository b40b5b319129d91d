// The icon the windows carry: decoded from the PNG files built into the program.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "data/appicon.h"
#include "data/duomark_icon.h"

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

// The installed theme icons and the window icons come from the same drawing: a PNG regenerated
// without regenerating the header (or the other way round) shows up here.
TEST(AppIcon, BuiltInPngsAreTheInstalledThemeIcons)
{
    for (const dmIconPng& png : dmIconPngs)
    {
        const std::string path =
            std::string(DM_ICON_DIR) + "/duomark-" + std::to_string(png.size) + ".png";
        const std::string onDisk = ReadFile(path);
        ASSERT_FALSE(onDisk.empty()) << path;
        EXPECT_EQ(onDisk, std::string(reinterpret_cast<const char*>(png.data), png.length)) << path;
    }
}

TEST(AppIcon, EverySizeDecodesToGreenDigitsOnBlack)
{
    const wxIconBundle icons = dmAppIcons();
    ASSERT_EQ(icons.GetIconCount(), std::size(dmIconPngs));
    for (const dmIconPng& png : dmIconPngs)
    {
        const wxIcon icon = icons.GetIcon(wxSize(png.size, png.size), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk()) << png.size;
        EXPECT_EQ(icon.GetWidth(), png.size);
        EXPECT_EQ(icon.GetHeight(), png.size);
    }

    // In the 256-pixel drawing the top bar of the right-hand digit runs through (184, 68) and the
    // gap between the two digits' halves holds (128, 100); both places scale with the size.
    const wxIcon icon = icons.GetIcon(wxSize(64, 64), wxIconBundle::FALLBACK_NONE);
    const wxImage image = wxBitmap(icon).ConvertToImage();
    EXPECT_EQ(image.GetRed(46, 17), 0);
    EXPECT_GT(image.GetGreen(46, 17), 200);
    EXPECT_EQ(image.GetBlue(46, 17), 0);
    EXPECT_LT(image.GetRed(32, 25) + image.GetGreen(32, 25) + image.GetBlue(32, 25), 30);
}
