#pragma once

#include <array>
#include <vector>

#include "engine/mode.h"
#include "engine/setting.h"

// Which preset is in play: one of the single-period presets (one per mode), or the
// tournament, whose periods are the tournament records.
struct dmPresetChoice
{
    bool tournament = false;
    dmMode mode = dmMode::AddAfter; // the single-period preset's mode; unused for a tournament

    bool operator==(const dmPresetChoice& other) const
    {
        return tournament == other.tournament && (tournament || mode == other.mode);
    }
};

// The editable presets as values: one single-period record per mode, and the three records of the
// tournament, of which the first two or all three are played.
class dmPresets
{
public:
    static constexpr int maxPeriods = 3;

    dmPresets(); // the built-in values
    static const dmPresets& BuiltIn();

    dmSetting& Single(dmMode mode) { return singles[dmModeRow(mode)]; }
    const dmSetting& Single(dmMode mode) const { return singles[dmModeRow(mode)]; }
    // Tournament period 1, 2 or 3; other numbers are clamped to those.
    dmSetting& Period(int number);
    const dmSetting& Period(int number) const;
    // The record that `period` of the preset names: the single record, or that tournament period.
    dmSetting& Record(const dmPresetChoice& choice, int period);
    const dmSetting& Record(const dmPresetChoice& choice, int period) const;

    // All records: the single-period presets in the mode table's order, then the tournament
    // periods; the order of the configuration file's groups.
    static constexpr size_t singleCount = dmModeCount;
    static constexpr size_t recordCount = singleCount + maxPeriods;
    dmSetting& ByIndex(size_t index);
    const dmSetting& ByIndex(size_t index) const;

    // How many tournament records are played: 2 or 3.
    int GetPeriodCount() const { return periodCount; }
    // Clamped to 2 or 3. A third control added after two makes the second one 20 moves long.
    void SetPeriodCount(int count);

    // The periods of the preset, in playing order: one for a single-period preset.
    std::vector<dmSetting> PeriodsOf(const dmPresetChoice& choice) const;
    // The number of periods of the preset.
    int CountOf(const dmPresetChoice& choice) const { return choice.tournament ? periodCount : 1; }

private:
    std::array<dmSetting, singleCount> singles;
    std::array<dmSetting, maxPeriods> periods;
    int periodCount = maxPeriods;
};
