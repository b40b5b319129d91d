/*
 * Builds the built-in preset records and hands them out by mode, tournament period or one running
 * index. The accessors return references into the same two arrays, so an edit through one shows
 * through the others. Record and ByIndex leave range checks on tournament periods to Period.
 */
#include "settings/presets.h"

#include <algorithm>

namespace
{
constexpr int hour = 3600000;
constexpr int minute = 60000;
constexpr int second = 1000;

dmSetting MakeRecord(dmMode mode, int duration, int startTime, int movesRequired)
{
    dmSetting setting;
    setting.mode = mode;
    setting.duration = duration;
    setting.startTime = {dmTime(startTime), dmTime(startTime)};
    setting.movesRequired = movesRequired;
    return setting;
}
} // namespace

dmPresets::dmPresets()
    : periods{MakeRecord(dmMode::AddAfter, 10 * second, 2 * hour, 40), MakeRecord(dmMode::AddAfter, 10 * second, hour, 20),
              MakeRecord(dmMode::AddAfter, 10 * second, 30 * minute, dmNoMoveLimit)}
{
    // Each mode's own preset is the mode table's.
    for (const dmModeInfo& info : dmModes())
    {
        Single(info.mode) = MakeRecord(info.mode, info.presetAmount, info.presetStartTime, dmNoMoveLimit);
        // Must follow the assignment above, which replaces the whole record, count included.
        Single(info.mode).overtimeCount = info.presetCount;
    }
}

const dmPresets& dmPresets::BuiltIn()
{
    static const dmPresets builtIn;
    return builtIn;
}

dmSetting& dmPresets::Period(int number)
{
    // Clamped before the cast, so 0 or a negative number gives element 0, and 7 gives element 2.
    return periods[static_cast<size_t>(std::clamp(number, 1, maxPeriods) - 1)];
}

const dmSetting& dmPresets::Period(int number) const
{
    return periods[static_cast<size_t>(std::clamp(number, 1, maxPeriods) - 1)];
}

dmSetting& dmPresets::Record(const dmPresetChoice& choice, int period)
{
    return choice.tournament ? Period(period) : Single(choice.mode);
}

const dmSetting& dmPresets::Record(const dmPresetChoice& choice, int period) const
{
    return choice.tournament ? Period(period) : Single(choice.mode);
}

dmSetting& dmPresets::ByIndex(size_t index)
{
    // With n singles, index n is period 1 and n + 2 is period 3.
    return index < singles.size() ? singles[index] : Period(static_cast<int>(index - singles.size()) + 1);
}

const dmSetting& dmPresets::ByIndex(size_t index) const
{
    return index < singles.size() ? singles[index] : Period(static_cast<int>(index - singles.size()) + 1);
}

void dmPresets::SetPeriodCount(int count)
{
    count = std::clamp(count, 2, maxPeriods);
    // Only going from 2 to 3 rewrites period 2; setting 3 again keeps an edited move count.
    if (count == 3 && periodCount == 2)
        Period(2).movesRequired = 20;
    periodCount = count;
}

std::vector<dmSetting> dmPresets::PeriodsOf(const dmPresetChoice& choice) const
{
    if (!choice.tournament)
        return {Single(choice.mode)};
    // Copies: with a count of 2 the third record stays stored but is left out.
    return std::vector<dmSetting>(periods.begin(), periods.begin() + periodCount);
}
