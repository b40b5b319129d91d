#include "settings/settingsstore.h"

#include "engine/saturate.h"

const std::array<const char*, 9> dmSettingsStore::groupNames = {
    "UserStandard", "UserIncrement", "UserIncrementBefore", "UserBronstein",  "UserHourglass",
    "UserGong",     "UserTournament1", "UserTournament2",   "UserTournament3",
};

namespace
{
// The preset word of each control type code, used to name single-period presets.
const char* const presetWords[6] = {"Standard", "Increment", "IncrementBefore", "Bronstein", "Hourglass", "Gong"};

constexpr int hour = 3600000;
constexpr int minute = 60000;
constexpr int second = 1000;
constexpr int noLimit = 32768;

dmSetting* Single(int controlType, int duration, int startTime)
{
    return new dmSetting(1, 1, controlType, duration, dmTime(startTime), dmTime(startTime), noLimit, 1);
}

dmSetting* Period(int number, int startTime, int movesRequired)
{
    return new dmSetting(number, 3, 1, 10 * second, dmTime(startTime), dmTime(startTime), movesRequired, 0);
}

// Both sets are built by the same code, so user and default records can never disagree.
void BuildPresets(dmSetting** records)
{
    records[0] = Single(0, 0, hour);
    records[1] = Single(1, 10 * second, 5 * minute);
    records[2] = Single(2, 10 * second, 5 * minute);
    records[3] = Single(3, 10 * second, 5 * minute);
    records[4] = Single(4, 0, minute);
    records[5] = Single(5, 10 * second, 10 * second);
    records[6] = Period(1, 2 * hour, 40);
    records[7] = Period(2, hour, 20);
    records[8] = Period(3, 30 * minute, noLimit);
}
} // namespace

dmSettingsStore::dmSettingsStore()
{
    dmSetting* user[9];
    dmSetting* defaults[9];
    BuildPresets(user);
    BuildPresets(defaults);
    userStandard = user[0];
    userIncrement = user[1];
    userIncrementBefore = user[2];
    userBronstein = user[3];
    userHourglass = user[4];
    userGong = user[5];
    userTournament1 = user[6];
    userTournament2 = user[7];
    userTournament3 = user[8];
    defaultStandard = defaults[0];
    defaultIncrement = defaults[1];
    defaultIncrementBefore = defaults[2];
    defaultBronstein = defaults[3];
    defaultHourglass = defaults[4];
    defaultGong = defaults[5];
    defaultTournament1 = defaults[6];
    defaultTournament2 = defaults[7];
    defaultTournament3 = defaults[8];
    // A store is never without a current preset; the configuration's default name is this one too.
    Select(userIncrement);
}

dmSettingsStore::~dmSettingsStore()
{
    for (dmSetting* record : UserRecords())
        delete record;
    for (dmSetting* record : DefaultRecords())
        delete record;
}

std::array<dmSetting*, 9> dmSettingsStore::UserRecords() const
{
    return {userStandard,  userIncrement, userIncrementBefore, userBronstein,  userHourglass,
            userGong,      userTournament1, userTournament2,   userTournament3};
}

std::array<dmSetting*, 9> dmSettingsStore::DefaultRecords() const
{
    return {defaultStandard, defaultIncrement,   defaultIncrementBefore, defaultBronstein,  defaultHourglass,
            defaultGong,     defaultTournament1, defaultTournament2,     defaultTournament3};
}

dmSetting* dmSettingsStore::TournamentRecord(int number, bool user) const
{
    if (number == 1)
        return user ? userTournament1 : defaultTournament1;
    if (number == 2)
        return user ? userTournament2 : defaultTournament2;
    return user ? userTournament3 : defaultTournament3;
}

void dmSettingsStore::Select(dmSetting* record)
{
    if (!record)
        return;
    current = record;
    controlNum = record->controlNum;
    numControls = record->numControls;
    settingType = record->settingType;
}

dmSetting* dmSettingsStore::First()
{
    if (settingType == 1)
        return current;
    return settingType == 0 ? userTournament1 : defaultTournament1;
}

dmSetting* dmSettingsStore::Next()
{
    if (settingType == 1)
        return current;
    controlNum = dmSaturatingAdd(controlNum, 1);
    if (controlNum > numControls)
        controlNum = 1;
    return TournamentRecord(controlNum, settingType == 0);
}

void dmSettingsStore::ResetToDefaults()
{
    if (!current)
        return;
    const std::array<dmSetting*, 9> user = UserRecords();
    const std::array<dmSetting*, 9> defaults = DefaultRecords();
    const dmSetting* source = nullptr;
    if (current->settingType == 1)
    {
        if (current->controlType >= 0 && current->controlType <= 5)
            source = defaults[static_cast<size_t>(current->controlType)];
    }
    else
    {
        for (size_t i = 6; i < 9; ++i)
            if (current == user[i] || current == defaults[i])
                source = defaults[i];
    }
    if (source && source != current)
        *current = *source;
    Select(current);
}

void dmSettingsStore::CopyFrom(const dmSettingsStore& other)
{
    if (&other == this)
        return;
    whiteCurrentTime = other.whiteCurrentTime;
    blackCurrentTime = other.blackCurrentTime;
    whiteMoveNum = other.whiteMoveNum;
    blackMoveNum = other.blackMoveNum;
    whosTurn = other.whosTurn;
    activityLevel = other.activityLevel;
    whitesSide = other.whitesSide;
    settingType = other.settingType;
    controlNum = other.controlNum;
    numControls = other.numControls;

    const std::array<dmSetting*, 9> mine = UserRecords();
    const std::array<dmSetting*, 9> theirs = other.UserRecords();
    const std::array<dmSetting*, 9> myDefaults = DefaultRecords();
    const std::array<dmSetting*, 9> theirDefaults = other.DefaultRecords();
    for (size_t i = 0; i < mine.size(); ++i)
    {
        *mine[i] = *theirs[i];
        // The other store's records belong to it: only the position of its choice is carried over.
        if (other.current == theirs[i])
            current = mine[i];
        else if (other.current == theirDefaults[i])
            current = myDefaults[i];
    }
}

wxString dmSettingsStore::GetPresetName() const
{
    if (!current)
        return "Unknown";
    if (current->settingType == 1)
    {
        wxString name = "User";
        if (current->controlType >= 0 && current->controlType <= 5)
            name += presetWords[current->controlType];
        return name;
    }
    return wxString::Format("Tournament%d", current->controlNum);
}

bool dmSettingsStore::SelectByName(const wxString& groupName)
{
    const std::array<dmSetting*, 9> user = UserRecords();
    for (size_t i = 0; i < groupNames.size(); ++i)
    {
        if (groupName == groupNames[i])
        {
            Select(user[i]);
            return true;
        }
    }
    return false;
}

void dmSettingsStore::ResetGameState()
{
    whiteCurrentTime = current->whiteStartTime;
    blackCurrentTime = current->blackStartTime;
    activityLevel = 0;
    whiteMoveNum = 1;
    blackMoveNum = 1;
    whosTurn = 0;
}

dmSetting* dmSettingsStore::UserPresetOfType(int controlType)
{
    if (controlType < 0 || controlType > 5)
        return nullptr;
    return UserRecords()[static_cast<size_t>(controlType)];
}
