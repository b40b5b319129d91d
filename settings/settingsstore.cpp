#include <algorithm>
#include <tuple>

#include "settings/bounds.h"
#include "settings/configfile.h"
#include "settings/configkeys.h"
#include "settings/settingsstore.h"

// The modes' groups as the mode table names them (constant data, ready before any of this is
// built), then the tournament's.
const std::array<const char*, dmPresets::recordCount> dmSettingsStore::groupNames = [] {
    std::array<const char*, dmPresets::recordCount> names{};
    for (const dmModeInfo& info : dmModes())
        names[dmModeRow(info.mode)] = info.presetGroup;
    const char* const tournament[] = {"UserTournament1", "UserTournament2", "UserTournament3"};
    static_assert(std::size(tournament) == dmPresets::maxPeriods);
    std::copy(std::begin(tournament), std::end(tournament), names.begin() + dmPresets::singleCount);
    return names;
}();

namespace
{
const char* const stateGroup = "/TimerState";
const char* const preferencesGroup = "/Preferences";
const char* const hideZeroHoursKey = "HideLeadingZeroHours";
const char* const announceKey = "Announcements";
const char* const afterFlagKey = "KeepClocksAfterFlag";
// The flags of a game, written only once one has fallen.
const char* const flagKeys[] = {"FirstFlag", "WhiteFlagFell", "BlackFlagFell", "FlagInLastPeriod", "HeldAtFlag"};
constexpr size_t singleGroups = dmPresets::singleCount;

using dmConfigKeys::PathKeeper;
using dmConfigKeys::ReadInt;
using dmConfigKeys::WriteInt;

// Each group stores its own place in its preset; a single-period preset is one period.
struct GroupPlace
{
    int controlNum;
    int numControls;
};

void WritePreset(wxConfigBase* config, const wxString& group, const dmSetting& record, GroupPlace place)
{
    PathKeeper keep(config);
    config->SetPath("/" + group);
    WriteInt(config, "ControlType", dmModeCode(record.mode));
    WriteInt(config, "ControlNum", place.controlNum);
    WriteInt(config, "NumControls", place.numControls);
    WriteInt(config, "Duration", record.duration);
    WriteInt(config, "WhiteStartTime", record.startTime[dmSide::White].GetMilliseconds());
    WriteInt(config, "BlackStartTime", record.startTime[dmSide::Black].GetMilliseconds());
    WriteInt(config, "MovesRequired", record.movesRequired);
    // Only a record that has an overtime's count keeps one: the other groups keep the lines they had.
    if (record.overtimeCount != 0)
        WriteInt(config, "OvertimeCount", record.overtimeCount);
    else
        config->DeleteEntry("OvertimeCount", false);
}

// A remaining time as the clocks can hold it: never more than the faces show. A negative one is
// a flag that fell, and is kept.
int ClockTime(int ms)
{
    return std::min(ms, dmBounds::clockMs.max);
}

// Reads a preset group into the record and returns the group's NumControls; a missing group is
// written with the record's built-in values, which the record keeps, and so does a missing key.
// Values are brought into the ranges the settings dialog sets (dmBounds): no negative amount or
// start time, no time beyond what the faces show, and at least one move to a control.
int ReadPreset(wxConfigBase* config, const wxString& group, dmSetting& record, GroupPlace builtInPlace)
{
    PathKeeper keep(config);
    // Asked with an absolute name, so that the answer does not depend on the caller's path.
    if (!config->HasGroup("/" + group))
    {
        WritePreset(config, group, record, builtInPlace);
        return builtInPlace.numControls;
    }
    config->SetPath("/" + group);
    record.duration = dmBounds::amountMs.Clamp(ReadInt(config, "Duration", record.duration));
    for (const auto& [side, key] : {std::pair{dmSide::White, "WhiteStartTime"}, {dmSide::Black, "BlackStartTime"}})
    {
        const int ms = ReadInt(config, key, record.startTime[side].GetMilliseconds());
        record.startTime[side].SetMilliseconds(dmBounds::clockMs.Clamp(ms));
    }
    record.movesRequired = dmBounds::movesRequired.Clamp(ReadInt(config, "MovesRequired", record.movesRequired));
    record.mode = dmModeFromCode(ReadInt(config, "ControlType", dmModeCode(record.mode)));
    // An overtime's count that the dialog could not set is the mode's built-in one; a mode without
    // an overtime has none, whatever the group holds (a line of it written twice by hand would
    // otherwise come back after the save that deletes the other).
    const int count = ReadInt(config, "OvertimeCount", record.overtimeCount);
    const dmModeInfo& info = dmInfo(record.mode);
    if (info.overtime == dmOvertimeKind::None)
        record.overtimeCount = 0;
    else
        record.overtimeCount = dmBounds::overtimeCount.Contains(count) ? count : info.presetCount;
    return ReadInt(config, "NumControls", builtInPlace.numControls);
}

// The place group i (in groupNames' order) stores for its record: a single-period preset is one
// period; a tournament record is its period of the tournament's count.
GroupPlace PlaceOf(const dmPresets& presets, size_t i)
{
    if (i < singleGroups)
        return {1, 1};
    return {static_cast<int>(i - singleGroups) + 1, presets.GetPeriodCount()};
}

dmControlState StateFromLevel(int level)
{
    // An unknown run state restores as a stopped game.
    return level == 1 ? dmControlState::Paused : level == 2 ? dmControlState::Running : dmControlState::Stopped;
}
} // namespace

wxString dmSettingsStore::PresetName(const dmSettings& settings)
{
    if (settings.choice.tournament)
        return wxString::Format("Tournament%d", settings.game.period);
    return dmInfo(settings.choice.mode).presetGroup;
}

dmSettings dmSettingsStore::Load()
{
    dmSettings settings;
    wxConfigBase* config = &file;
    // A file that holds none of our groups is a new one (the main window's may be there).
    const bool newFile = !config->HasGroup(stateGroup) && !config->HasGroup(preferencesGroup) &&
                         std::none_of(groupNames.begin(), groupNames.end(),
                                      [&](const char* group) { return config->HasGroup(wxString("/") + group); });

    dmPresets& presets = settings.presets;
    int periodCount = presets.GetPeriodCount();
    for (size_t i = 0; i < groupNames.size(); ++i)
    {
        // Missing groups get the built-in records, counted as the built-in tournament is.
        const int count = ReadPreset(config, groupNames[i], presets.ByIndex(i), PlaceOf(presets, i));
        // The first tournament record decides how many are played.
        if (i == singleGroups)
            periodCount = count;
    }
    presets.SetPeriodCount(std::clamp(periodCount, 2, dmPresets::maxPeriods));

    dmSavedGame& game = settings.game;
    wxString name;
    int settingType;
    int controlNum;
    {
        PathKeeper keep(config);
        config->SetPath(stateGroup);
        game.time[dmSide::White].SetMilliseconds(ClockTime(ReadInt(config, "WhiteCurrentTime", 60000)));
        game.time[dmSide::Black].SetMilliseconds(ClockTime(ReadInt(config, "BlackCurrentTime", 60000)));
        // A move in progress: the part used and the times before it (written only while there is one).
        game.moveElapsed = dmBounds::clockMs.Clamp(ReadInt(config, "MoveElapsed", 0));
        game.committed[dmSide::White].SetMilliseconds(
            ClockTime(ReadInt(config, "WhiteCommittedTime", game.time[dmSide::White].GetMilliseconds())));
        game.committed[dmSide::Black].SetMilliseconds(
            ClockTime(ReadInt(config, "BlackCommittedTime", game.time[dmSide::Black].GetMilliseconds())));
        game.moveNumber[dmSide::White] = dmBounds::moveNumber.Clamp(ReadInt(config, "WhiteMoveNum", 1));
        game.moveNumber[dmSide::Black] = dmBounds::moveNumber.Clamp(ReadInt(config, "BlackMoveNum", 1));
        game.state = StateFromLevel(ReadInt(config, "ActivityLevel", 0));
        game.whitePosition = dmPositionFromIndex(ReadInt(config, "WhitesSide", 0));
        settingType = ReadInt(config, "SettingType", 1);
        controlNum = ReadInt(config, "ControlNum", 1);
        game.toMove = dmSideFromIndex(ReadInt(config, "WhosTurn", 0));
        for (const auto& [side, active, used] : {std::tuple{dmSide::White, "WhiteInOvertime", "WhiteOvertimeUsed"},
                                                 {dmSide::Black, "BlackInOvertime", "BlackOvertimeUsed"}})
        {
            // More periods or moves used than any count allows is the flag's or the block's end, never
            // more: the rules see no reserve below none.
            game.overtime[side].active = ReadInt(config, active, 0) == 1;
            game.overtime[side].used = std::clamp(ReadInt(config, used, 0), 0, dmBounds::overtimeCount.max);
        }
        name = config->Read("CurrentSetting", wxString("UserIncrement"));
        // Without a first flag there is no flag state at all; the side that fell first has fallen.
        const int first = ReadInt(config, flagKeys[0], -1);
        if (first == 0 || first == 1)
        {
            dmFlagState& flags = game.flags;
            flags.first = dmSideFromIndex(first);
            flags.fallen[dmSide::White] = ReadInt(config, flagKeys[1], 0) == 1;
            flags.fallen[dmSide::Black] = ReadInt(config, flagKeys[2], 0) == 1;
            flags.fallen[*flags.first] = true;
            flags.inLastPeriod = ReadInt(config, flagKeys[3], 0) == 1;
            game.frozen = ReadInt(config, flagKeys[4], 0) == 1;
        }
    }

    // The preset in play is the group the state names; a tournament game is saved under
    // "TournamentN", which names no group, and then the period it was in counts.
    const auto named = std::find_if(groupNames.begin(), groupNames.end(), [&](const char* g) { return name == g; });
    const size_t index = static_cast<size_t>(named - groupNames.begin());
    if (named != groupNames.end() && index < singleGroups)
        settings.choice = {false, dmModes()[index].mode};
    else if (named != groupNames.end())
    {
        settings.choice = {true, dmMode::Standard};
        game.period = static_cast<int>(index - singleGroups) + 1;
    }
    else if (settingType == 0)
    {
        settings.choice = {true, dmMode::Standard};
        game.period = controlNum;
    }
    game.period = settings.choice.tournament ? std::clamp(game.period, 1, presets.GetPeriodCount()) : 1;

    {
        PathKeeper keep(config);
        config->SetPath(preferencesGroup);
        dmPreferences& preferences = settings.preferences;
        // A threshold nobody could mean (negative, or beyond what the faces show) means the default.
        const int lowTime = ReadInt(config, "LowTimeWarning", preferences.lowTimeMs);
        if (lowTime >= 0 && lowTime <= dmMaxClockMs)
            preferences.lowTimeMs = lowTime;
        preferences.sound = ReadInt(config, "Sound", preferences.sound ? 1 : 0) != 0;
        // On only when the file says so plainly: anything else keeps the faces as they always were.
        preferences.hideZeroHours = ReadInt(config, hideZeroHoursKey, 0) == 1;
        // The same: a clock does not begin to talk because of a stray value.
        preferences.announce = ReadInt(config, announceKey, 0) == 1;
        // Where the file does not say, the clocks are reset after a flag as they always were; a new
        // file keeps them, and says so at once.
        preferences.keepClocksAfterFlag = ReadInt(config, afterFlagKey, newFile ? 1 : 0) == 1;
        if (newFile)
            WriteInt(config, afterFlagKey, 1);
    }
    return settings;
}

void dmSettingsStore::WritePreferences(const dmPreferences& preferences)
{
    wxConfigBase* config = &file;
    PathKeeper keep(config);
    config->SetPath(preferencesGroup);
    WriteInt(config, "LowTimeWarning", preferences.lowTimeMs);
    WriteInt(config, "Sound", preferences.sound ? 1 : 0);
    // Written once it has been turned on: a file that never had it keeps the lines it had.
    if (preferences.hideZeroHours || config->HasEntry(hideZeroHoursKey))
        WriteInt(config, hideZeroHoursKey, preferences.hideZeroHours ? 1 : 0);
    if (preferences.announce || config->HasEntry(announceKey))
        WriteInt(config, announceKey, preferences.announce ? 1 : 0);
    if (preferences.keepClocksAfterFlag || config->HasEntry(afterFlagKey))
        WriteInt(config, afterFlagKey, preferences.keepClocksAfterFlag ? 1 : 0);
}

bool dmSettingsStore::SavePreferences(const dmPreferences& preferences)
{
    WritePreferences(preferences);
    return file.FlushInBackground();
}

void dmSettingsStore::WriteGame(const dmSettings& settings)
{
    wxConfigBase* config = &file;
    const dmSavedGame& game = settings.game;
    PathKeeper keep(config);
    config->SetPath(stateGroup);
    config->Write("CurrentSetting", PresetName(settings));
    WriteInt(config, "WhiteCurrentTime", game.time[dmSide::White].GetMilliseconds());
    WriteInt(config, "BlackCurrentTime", game.time[dmSide::Black].GetMilliseconds());
    WriteInt(config, "WhiteMoveNum", game.moveNumber[dmSide::White]);
    WriteInt(config, "BlackMoveNum", game.moveNumber[dmSide::Black]);
    WriteInt(config, "ActivityLevel", static_cast<int>(game.state));
    WriteInt(config, "WhitesSide", dmIndex(game.whitePosition));
    WriteInt(config, "SettingType", settings.choice.tournament ? 0 : 1);
    WriteInt(config, "ControlNum", settings.choice.tournament ? game.period : 1);
    WriteInt(config, "NumControls", settings.presets.CountOf(settings.choice));
    WriteInt(config, "WhosTurn", dmIndex(game.toMove));
    // Only a side in its overtime has these; files without them load as before. A file that has
    // them gets them written, not deleted: of a key written twice by hand the toolkit deletes one
    // line, and the other would bring an overtime back at the next start.
    for (const auto& [side, active, used] : {std::tuple{dmSide::White, "WhiteInOvertime", "WhiteOvertimeUsed"},
                                             {dmSide::Black, "BlackInOvertime", "BlackOvertimeUsed"}})
    {
        if (game.overtime[side] == dmOvertime{} && !config->HasEntry(active) && !config->HasEntry(used))
            continue;
        WriteInt(config, active, game.overtime[side].active ? 1 : 0);
        WriteInt(config, used, game.overtime[side].used);
    }
    // Only a game paused in the middle of a move has these; files without them load as before.
    const char* const moveKeys[] = {"MoveElapsed", "WhiteCommittedTime", "BlackCommittedTime"};
    if (game.state == dmControlState::Paused && game.moveElapsed > 0)
    {
        WriteInt(config, moveKeys[0], game.moveElapsed);
        WriteInt(config, moveKeys[1], game.committed[dmSide::White].GetMilliseconds());
        WriteInt(config, moveKeys[2], game.committed[dmSide::Black].GetMilliseconds());
    }
    else
    {
        // No move in progress: 0, where the file has the keys (for the same reason as above).
        for (const char* key : moveKeys)
            if (config->HasEntry(key))
                WriteInt(config, key, 0);
    }
    if (game.flags.Any())
    {
        WriteInt(config, flagKeys[0], dmIndex(*game.flags.first));
        WriteInt(config, flagKeys[1], game.flags.fallen[dmSide::White] ? 1 : 0);
        WriteInt(config, flagKeys[2], game.flags.fallen[dmSide::Black] ? 1 : 0);
        WriteInt(config, flagKeys[3], game.flags.inLastPeriod ? 1 : 0);
        WriteInt(config, flagKeys[4], game.frozen ? 1 : 0);
    }
    else
    {
        // The first flag is said to be none rather than deleted: a hand-edited file may hold the
        // key twice, and a delete takes only its last line away, leaving the first to read back as
        // a flag. Without a first flag the others are not read.
        if (config->HasEntry(flagKeys[0]))
            WriteInt(config, flagKeys[0], -1);
        for (const char* key : flagKeys)
            if (key != flagKeys[0])
                config->DeleteEntry(key, false);
    }
}

bool dmSettingsStore::SaveGame(const dmSettings& settings)
{
    WriteGame(settings);
    // Written on the file's own thread: a slow disk must not hold up the clock.
    return file.FlushInBackground();
}

void dmSettingsStore::WriteAll(const dmSettings& settings)
{
    WriteGame(settings);
    for (size_t i = 0; i < groupNames.size(); ++i)
        WritePreset(&file, groupNames[i], settings.presets.ByIndex(i), PlaceOf(settings.presets, i));
    WritePreferences(settings.preferences);
}

bool dmSettingsStore::Save(const dmSettings& settings)
{
    WriteAll(settings);
    return file.FlushInBackground();
}

bool dmSettingsStore::SaveAndWait(const dmSettings& settings)
{
    WriteAll(settings);
    return file.Flush();
}

namespace
{
const char* const broadcastGroup = "/Broadcast";
const char* const arbiterGroup = "/Arbiter";

// The group's keys, each with its field; the arbiter's view has no board.
template <typename Fields, typename Each>
void ForLoginKeys(Fields& fields, bool withBoard, Each each)
{
    each("Url", fields.url);
    each("Event", fields.event);
    if (withBoard)
        each("Board", fields.board);
    each("User", fields.user);
    each("PasswordFile", fields.passwordFile);
    each("CaFile", fields.caFile);
}

dmBroadcastFields LoadLogin(wxConfigBase* config, const char* group)
{
    dmBroadcastFields fields;
    if (!config->HasGroup(group))
        return fields;
    PathKeeper keep(config);
    config->SetPath(group);
    const bool broadcast = group == broadcastGroup;
    ForLoginKeys(fields, broadcast, [&](const char* key, std::string& value) {
        wxString text;
        if (config->Read(key, &text))
            value = text.utf8_string();
    });
    // Only a written 0 turns it off: a group written by hand before this key broadcasts.
    fields.on = !broadcast || ReadInt(config, "Enabled", 1) != 0;
    return fields;
}

void SaveLogin(wxConfigBase* config, const char* group, const dmBroadcastFields& fields)
{
    PathKeeper keep(config);
    config->DeleteGroup(group);
    config->SetPath(group);
    const bool broadcast = group == broadcastGroup;
    if (broadcast)
        WriteInt(config, "Enabled", fields.on ? 1 : 0);
    ForLoginKeys(fields, broadcast, [&](const char* key, const std::string& value) {
        if (!value.empty())
            config->Write(key, wxString::FromUTF8(value));
    });
}
} // namespace

dmBroadcastFields dmSettingsStore::LoadBroadcast() const
{
    return LoadLogin(&file, broadcastGroup);
}

namespace
{
const char* const pgnClocksGroup = "/PgnClocks";
} // namespace

dmPgnClockOptions dmSettingsStore::LoadPgnClockOptions() const
{
    wxConfigBase* config = &file;
    PathKeeper keep(config);
    config->SetPath(pgnClocksGroup);
    return {.tenths = ReadInt(config, "Tenths", 0) == 1, .moveTimes = ReadInt(config, "MoveTimes", 0) == 1};
}

bool dmSettingsStore::SavePgnClockOptions(const dmPgnClockOptions& options)
{
    {
        wxConfigBase* config = &file;
        PathKeeper keep(config);
        config->SetPath(pgnClocksGroup);
        WriteInt(config, "Tenths", options.tenths ? 1 : 0);
        WriteInt(config, "MoveTimes", options.moveTimes ? 1 : 0);
    }
    return file.FlushInBackground();
}

dmBroadcastFields dmSettingsStore::LoadArbiter() const
{
    return LoadLogin(&file, arbiterGroup);
}

bool dmSettingsStore::SaveArbiter(const dmBroadcastFields& fields)
{
    SaveLogin(&file, arbiterGroup, fields);
    return file.FlushInBackground();
}

bool dmSettingsStore::SaveBroadcast(const dmBroadcastFields& fields)
{
    SaveLogin(&file, broadcastGroup, fields);
    return file.FlushInBackground();
}
