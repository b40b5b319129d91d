// Reading and writing the store through the application's configuration object. The file is
// hand-editable, so everything read from it is checked before the game can use it.
#include <wx/confbase.h>

#include <algorithm>
#include <climits>

#include "engine/saturate.h"
#include "settings/settingsstore.h"

namespace
{
const char* const stateGroup = "/TimerState";

// Puts the configuration's current path back however the caller left it.
class PathKeeper
{
public:
    explicit PathKeeper(wxConfigBase* config) : config(config), saved(config->GetPath()) {}
    ~PathKeeper() { config->SetPath(saved); }
    PathKeeper(const PathKeeper&) = delete;
    PathKeeper& operator=(const PathKeeper&) = delete;

private:
    wxConfigBase* config;
    wxString saved;
};

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

// A value counts as a number only when all of it is one: "12abc" or "0x10" take the key's
// default instead of a guess. Numbers beyond the 32-bit range are clamped to it.
int ParseWholeInt(const wxString& text, int fallback)
{
    size_t begin = 0;
    size_t end = text.length();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-'))
        negative = text[begin++] == '-';
    if (begin == end)
        return fallback;
    long long value = 0;
    for (size_t i = begin; i < end; ++i)
    {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9')
            return fallback;
        value = std::min(value * 10 + (static_cast<int>(c.GetValue()) - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    return dmSaturate(negative ? -value : value);
}

int ReadInt(wxConfigBase* config, const char* key, int fallback)
{
    wxString text;
    if (!config->Read(key, &text))
        return fallback;
    return ParseWholeInt(text, fallback);
}

void WriteInt(wxConfigBase* config, const char* key, int value)
{
    config->Write(key, static_cast<long>(value));
}
} // namespace

void dmSettingsStore::LoadPreset(dmSetting* record, const wxString& groupName, const dmSetting* defaultRecord)
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || !record)
        return;
    PathKeeper keep(config);
    // Asked with an absolute name, so that the answer does not depend on the caller's path.
    if (config->HasGroup("/" + groupName))
    {
        config->SetPath("/" + groupName);
        record->controlNum = ReadInt(config, "ControlNum", 1);
        record->numControls = ReadInt(config, "NumControls", 1);
        record->duration = ReadInt(config, "Duration", 10000);
        record->whiteStartTime.SetMilliseconds(ReadInt(config, "WhiteStartTime", 60000));
        record->blackStartTime.SetMilliseconds(ReadInt(config, "BlackStartTime", 60000));
        record->movesRequired = ReadInt(config, "MovesRequired", 32000);
        record->controlType = ReadInt(config, "ControlType", 1);
    }
    else if (defaultRecord)
    {
        SavePreset(defaultRecord, groupName);
        *record = *defaultRecord;
    }
}

void dmSettingsStore::SavePreset(const dmSetting* record, const wxString& groupName)
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || !record)
        return;
    PathKeeper keep(config);
    config->SetPath("/" + groupName);
    WriteInt(config, "ControlType", record->controlType);
    WriteInt(config, "ControlNum", record->controlNum);
    WriteInt(config, "NumControls", record->numControls);
    WriteInt(config, "Duration", record->duration);
    WriteInt(config, "WhiteStartTime", record->whiteStartTime.GetMilliseconds());
    WriteInt(config, "BlackStartTime", record->blackStartTime.GetMilliseconds());
    WriteInt(config, "MovesRequired", record->movesRequired);
}

void dmSettingsStore::NormaliseRecords()
{
    // A single-period preset is one period, whatever the file says.
    for (dmSetting* record : {userStandard, userIncrement, userIncrementBefore, userBronstein, userHourglass, userGong})
    {
        record->controlNum = 1;
        record->numControls = 1;
    }
    // The chain takes its length from the first tournament record and re-reads it from each
    // record it selects, so all three must agree; each period also carries its own number.
    const int periods = std::clamp(userTournament1->numControls, 2, 3);
    for (int number = 1; number <= 3; ++number)
    {
        dmSetting* record = TournamentRecord(number, true);
        record->controlNum = number;
        record->numControls = periods;
    }
}

void dmSettingsStore::LoadAll()
{
    const std::array<dmSetting*, 9> user = UserRecords();
    const std::array<dmSetting*, 9> defaults = DefaultRecords();
    for (size_t i = 0; i < user.size(); ++i)
        LoadPreset(user[i], groupNames[i], defaults[i]);
    NormaliseRecords();
    LoadState();
}

void dmSettingsStore::LoadState()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config)
        return;
    wxString name;
    {
        PathKeeper keep(config);
        config->SetPath(stateGroup);
        whiteCurrentTime.SetMilliseconds(ReadInt(config, "WhiteCurrentTime", 60000));
        blackCurrentTime.SetMilliseconds(ReadInt(config, "BlackCurrentTime", 60000));
        whiteMoveNum = ReadInt(config, "WhiteMoveNum", 1);
        blackMoveNum = ReadInt(config, "BlackMoveNum", 1);
        activityLevel = ReadInt(config, "ActivityLevel", 0);
        whitesSide = ReadInt(config, "WhitesSide", 0);
        settingType = ReadInt(config, "SettingType", 1);
        controlNum = ReadInt(config, "ControlNum", 1);
        numControls = ReadInt(config, "NumControls", 1);
        whosTurn = ReadInt(config, "WhosTurn", 0);
        name = config->Read("CurrentSetting", wxString("UserIncrement"));
    }

    // The game reads any non-zero side or turn as 1; storing it so keeps the values two-valued.
    whitesSide = whitesSide != 0 ? 1 : 0;
    whosTurn = whosTurn != 0 ? 1 : 0;
    // An unknown run state restores as a stopped game.
    if (activityLevel < 0 || activityLevel > 2)
        activityLevel = 0;
    // An unknown kind is read as the default, a single-period game.
    if (settingType != 0 && settingType != 1)
        settingType = 1;

    if (SelectByName(name))
        return;
    if (settingType == 0)
    {
        // A tournament game is saved under "TournamentN", which names no group: the period it
        // was in decides the current record, and must be one the chain has.
        controlNum = std::clamp(controlNum, 1, userTournament1->numControls);
        Select(TournamentRecord(controlNum, true));
        return;
    }
    const std::array<dmSetting*, 9> user = UserRecords();
    if (std::find(user.begin(), user.begin() + 6, current) == user.begin() + 6)
        current = userIncrement;
    Select(current);
}

void dmSettingsStore::SaveState()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config)
        return;
    const wxString name = GetPresetName();
    PathKeeper keep(config);
    config->SetPath(stateGroup);
    config->Write("CurrentSetting", name);
    WriteInt(config, "WhiteCurrentTime", whiteCurrentTime.GetMilliseconds());
    WriteInt(config, "BlackCurrentTime", blackCurrentTime.GetMilliseconds());
    WriteInt(config, "WhiteMoveNum", whiteMoveNum);
    WriteInt(config, "BlackMoveNum", blackMoveNum);
    WriteInt(config, "ActivityLevel", activityLevel);
    WriteInt(config, "WhitesSide", whitesSide);
    WriteInt(config, "SettingType", settingType);
    WriteInt(config, "ControlNum", controlNum);
    WriteInt(config, "NumControls", numControls);
    WriteInt(config, "WhosTurn", whosTurn);
}

void dmSettingsStore::SaveAll()
{
    SaveState();
    const std::array<dmSetting*, 9> user = UserRecords();
    for (size_t i = 0; i < user.size(); ++i)
        SavePreset(user[i], groupNames[i]);
    FlushConfig();
}

bool dmSettingsStore::FlushConfig()
{
    wxConfigBase* config = wxConfigBase::Get();
    return config && config->Flush();
}
