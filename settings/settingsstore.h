#pragma once

#include <array>

#include <wx/string.h>

#include "engine/time.h"
#include "settings/setting.h"

// The nine editable presets, their nine built-in defaults, the current preset and the saved state
// of the game in progress. Persistence goes through wxConfigBase::Get().
class dmSettingsStore
{
public:
    dmSettingsStore();
    ~dmSettingsStore();
    dmSettingsStore(const dmSettingsStore&) = delete;
    dmSettingsStore& operator=(const dmSettingsStore&) = delete;

    void Select(dmSetting* record);
    dmSetting* First();
    dmSetting* Next();
    void ResetToDefaults();
    // The game back at the start of the current record: its start times on the clocks, both
    // move numbers 1, White to move, stopped.
    void ResetGameState();
    void CopyFrom(const dmSettingsStore& other);
    wxString GetPresetName() const;
    // Selects the user record of the group named; an unknown name selects nothing.
    bool SelectByName(const wxString& groupName);

    // Persistence (configuration groups "User..." and "/TimerState").
    void LoadPreset(dmSetting* record, const wxString& groupName, const dmSetting* defaultRecord);
    void SavePreset(const dmSetting* record, const wxString& groupName);
    void LoadAll();
    void SaveAll();   // state and nine presets, then written to disk
    void LoadState();
    void SaveState(); // the state group only; does not write to disk by itself
    // Writes the configuration to disk durably; false (with a message on stderr) when it failed.
    static bool FlushConfig();

    // The single-period preset of a control type code 0-5, else nullptr.
    dmSetting* UserPresetOfType(int controlType);

    dmSetting* current = nullptr;
    dmTime whiteCurrentTime;
    dmTime blackCurrentTime;
    int whiteMoveNum = 1;
    int blackMoveNum = 1;
    int whosTurn = 0;
    int activityLevel = 0;
    int whitesSide = 0;
    int settingType = 1;
    int controlNum = 1;
    int numControls = 1;

    dmSetting* userStandard;
    dmSetting* userIncrement;
    dmSetting* userIncrementBefore;
    dmSetting* userBronstein;
    dmSetting* userHourglass;
    dmSetting* userGong;
    dmSetting* userTournament1;
    dmSetting* userTournament2;
    dmSetting* userTournament3;
    dmSetting* defaultStandard;
    dmSetting* defaultIncrement;
    dmSetting* defaultIncrementBefore;
    dmSetting* defaultBronstein;
    dmSetting* defaultHourglass;
    dmSetting* defaultGong;
    dmSetting* defaultTournament1;
    dmSetting* defaultTournament2;
    dmSetting* defaultTournament3;

    // The configuration group of each user record, in load and save order.
    static const std::array<const char*, 9> groupNames;

private:
    std::array<dmSetting*, 9> UserRecords() const;
    std::array<dmSetting*, 9> DefaultRecords() const;
    // Period 1 and 2 by number, any other number the third.
    dmSetting* TournamentRecord(int number, bool user) const;
    // Brings records read from the file back to shapes the chain can be built from.
    void NormaliseRecords();
};
