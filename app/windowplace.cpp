#include "app/windowplace.h"

#include <algorithm>
#include <climits>

#include <wx/confbase.h>

#include "settings/configkeys.h"

namespace
{
const char* const windowGroup = "/Window";
// No screen is wider or taller; a larger number in the file is a typing error, not a size.
constexpr int maxWindowExtent = 32768;

using dmConfigKeys::PathKeeper;
using dmConfigKeys::ReadInt;
using dmConfigKeys::WriteInt;
} // namespace

dmWindowPlace dmWindowPlace::Load(wxConfigBase& file)
{
    dmWindowPlace place;
    if (!file.HasGroup(windowGroup))
        return place;
    wxConfigBase* const config = &file;
    PathKeeper keep(config);
    config->SetPath(windowGroup);
    const int width = ReadInt(config, "Width", dmWindowPlace::noValue);
    const int height = ReadInt(config, "Height", dmWindowPlace::noValue);
    // A size is taken whole or not at all; one below a pixel means nothing, one beyond every screen
    // is brought down to it.
    if (width > 0 && height > 0)
    {
        place.width = std::min(width, maxWindowExtent);
        place.height = std::min(height, maxWindowExtent);
    }
    constexpr int none = INT_MIN;
    const int x = ReadInt(config, "X", none);
    const int y = ReadInt(config, "Y", none);
    if (x != none && y != none)
    {
        place.hasPosition = true;
        place.x = std::clamp(x, -maxWindowExtent, maxWindowExtent);
        place.y = std::clamp(y, -maxWindowExtent, maxWindowExtent);
    }
    place.maximized = ReadInt(config, "Maximized", 0) == 1;
    place.fullScreen = ReadInt(config, "FullScreen", 0) == 1;
    return place;
}

void dmWindowPlace::Write(wxConfigBase& file) const
{
    wxConfigBase* const config = &file;
    PathKeeper keep(config);
    config->SetPath(windowGroup);
    const char* const positionKeys[] = {"X", "Y"};
    if (hasPosition)
    {
        WriteInt(config, positionKeys[0], x);
        WriteInt(config, positionKeys[1], y);
    }
    else
    {
        for (const char* key : positionKeys)
            config->DeleteEntry(key, false);
    }
    if (HasSize())
    {
        WriteInt(config, "Width", width);
        WriteInt(config, "Height", height);
    }
    WriteInt(config, "Maximized", maximized ? 1 : 0);
    WriteInt(config, "FullScreen", fullScreen ? 1 : 0);
}
