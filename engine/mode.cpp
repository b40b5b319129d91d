#include "engine/mode.h"

#include <array>

#include <wx/translation.h>

#include "engine/timeadjuster.h"

namespace
{
template <typename Adjuster>
std::unique_ptr<dmTimeAdjuster> Make(int amount)
{
    return std::make_unique<Adjuster>(amount);
}

// clang-format off
// The labels are marked for translation here and translated where they are shown (wxTRANSLATE only
// marks: the table keeps the English text).
const std::array<dmModeInfo, 7> modes = {{
    {dmMode::Standard,  0, "Standard",        wxTRANSLATE("Standard"),
     // TRANSLATORS: the status line names the timing mode, in capitals.
     wxTRANSLATE("STANDARD"),
     // TRANSLATORS: keep the line break at the start.
     wxTRANSLATE("\n( No increment )"),
     false, Make<dmStandardAdjuster>},
    {dmMode::AddAfter,  1, "Increment",       wxTRANSLATE("Add After"),  wxTRANSLATE("ADD AFTER"),
     wxTRANSLATE("Increment to be added after each move:"),
     true,  Make<dmIncrementAdjuster>},
    {dmMode::AddBefore, 2, "IncrementBefore", wxTRANSLATE("Add Before"), wxTRANSLATE("ADD BEFORE"),
     wxTRANSLATE("Increment to be added before each move:"),
     true,  Make<dmIncrementBeforeAdjuster>},
    {dmMode::Bronstein, 3, "Bronstein",       wxTRANSLATE("Bronstein"),  wxTRANSLATE("BRONSTEIN"),
     // TRANSLATORS: the delay of the Bronstein mode.
     wxTRANSLATE("Maximum free time:"),
     true,  Make<dmBronsteinAdjuster>},
    {dmMode::Hourglass, 4, "Hourglass",       wxTRANSLATE("Hourglass"),  wxTRANSLATE("HOURGLASS"),
     wxTRANSLATE("\n( No increment )"),
     false, Make<dmHourglassAdjuster>},
    {dmMode::Gong,      5, "Gong",            wxTRANSLATE("Gong"),       wxTRANSLATE("GONG"),
     // TRANSLATORS: the time for each move of the gong mode.
     wxTRANSLATE("Maximum time for each move:"),
     true,  Make<dmGongAdjuster>},
    {dmMode::Delay,     6, "Delay",           wxTRANSLATE("Delay"),      wxTRANSLATE("DELAY"),
     // TRANSLATORS: the free seconds at the start of each move of the simple delay mode.
     wxTRANSLATE("Delay:"),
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
