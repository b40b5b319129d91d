#include "engine/mode.h"

#include <array>

#include "engine/timeadjuster.h"

namespace
{
template <typename Adjuster>
std::unique_ptr<dmTimeAdjuster> Make(int amount)
{
    return std::make_unique<Adjuster>(amount);
}

// clang-format off
const std::array<dmModeInfo, 7> modes = {{
    {dmMode::Standard,  0, "Standard",        "Standard",   "STANDARD",   "\n( No increment )",
     false, Make<dmStandardAdjuster>},
    {dmMode::AddAfter,  1, "Increment",       "Add After",  "ADD AFTER",  "Increment to be added after each move:",
     true,  Make<dmIncrementAdjuster>},
    {dmMode::AddBefore, 2, "IncrementBefore", "Add Before", "ADD BEFORE", "Increment to be added before each move:",
     true,  Make<dmIncrementBeforeAdjuster>},
    {dmMode::Bronstein, 3, "Bronstein",       "Bronstein",  "BRONSTEIN",  "Maximum free time:",
     true,  Make<dmBronsteinAdjuster>},
    {dmMode::Hourglass, 4, "Hourglass",       "Hourglass",  "HOURGLASS",  "\n( No increment )",
     false, Make<dmHourglassAdjuster>},
    {dmMode::Gong,      5, "Gong",            "Gong",       "GONG",       "Maximum time for each move:",
     true,  Make<dmGongAdjuster>},
    {dmMode::Delay,     6, "Delay",           "Delay",      "DELAY",      "Delay:",
     true,  Make<dmDelayAdjuster>},
}};
// clang-format on
} // namespace

std::span<const dmModeInfo> dmModes()
{
    return modes;
}

const dmModeInfo& dmInfo(dmMode mode)
{
    return modes[static_cast<size_t>(mode)];
}

dmMode dmModeFromCode(int code)
{
    for (const dmModeInfo& info : modes)
        if (info.code == code)
            return info.mode;
    return dmMode::Standard;
}

int dmModeCode(dmMode mode)
{
    return dmInfo(mode).code;
}
