#pragma once

#include <array>
#include <string>

#include <wx/string.h>

#include "settings/pgnclocks.h"
#include "settings/presets.h"
#include "settings/settings.h"

class dmConfigFile;

// The group "/Broadcast" as the Broadcast dialog keeps it: the texts of its fields, unchecked
// (the program checks them as it checks its command line). A password has no key: it is never
// written to the file.
struct dmBroadcastFields
{
    bool on = true; // Enabled: 0 keeps the fields but broadcasts nothing
    std::string url{};
    std::string event{};
    std::string board{};
    std::string user{};
    std::string passwordFile{};
    std::string caFile{};
    bool operator==(const dmBroadcastFields&) const = default;
};

// The settings in the configuration file: ten preset groups, the group "/TimerState" and the group
// "/Preferences" (which older files lack: its defaults then hold). The file is hand-editable, so
// everything read from it is checked: what is missing or cannot be read falls back, and nothing
// read can make the game misbehave. The numbers the file stores (mode codes, run states, 0/1 for
// sides) are converted here and nowhere else. The file's other groups (the main window's) are
// left as they are.
class dmSettingsStore
{
public:
    // The configuration group of each preset: the single-period presets in the mode table's order
    // (each named by its row), then the three tournament records.
    static const std::array<const char*, dmPresets::recordCount> groupNames;

    // Reads everything. A preset group that is missing is written with its built-in values.
    dmSettings Load();
    // The saves below but SaveAndWait are handed to the configuration file's writer thread and
    // return without waiting for the disk (dmConfigFile::FlushInBackground), so that a slow disk
    // holds up no key and no window; a write that then fails is told by the file's problem
    // listener. They return false when the file is one that is never replaced.
    //
    // Everything: the state group, the ten presets and the preferences (the settings dialog's OK).
    bool Save(const dmSettings& settings);
    // The same, written to disk before it returns; false when that failed.
    bool SaveAndWait(const dmSettings& settings);
    // The state group alone, after every move, pause, period change and reset.
    bool SaveGame(const dmSettings& settings);
    // The preferences group alone, after each change from the menu or the M key.
    bool SavePreferences(const dmPreferences& preferences);
    // The broadcast's group: what is there (empty texts for missing keys), and all of it replaced.
    dmBroadcastFields LoadBroadcast() const;
    bool SaveBroadcast(const dmBroadcastFields& fields);
    // The group "/Arbiter": the login of the arbiter's view opened from this clock, kept as the
    // broadcast's is, without a board or a switch.
    dmBroadcastFields LoadArbiter() const;
    bool SaveArbiter(const dmBroadcastFields& fields);
    // The group "/PgnClocks": how File > Add Clock Times to PGN... wrote its last copy (tenths, each
    // move's time), off where the file does not plainly say 1.
    dmPgnClockOptions LoadPgnClockOptions() const;
    bool SavePgnClockOptions(const dmPgnClockOptions& options);
    // The name the state group gives the preset in play.
    static wxString PresetName(const dmSettings& settings);

    // Over the file the settings are kept in, which outlives the store.
    explicit dmSettingsStore(dmConfigFile& file) : file(file) {}
    dmConfigFile& GetFile() const { return file; }

private:
    void WriteGame(const dmSettings& settings);
    void WritePreferences(const dmPreferences& preferences);
    void WriteAll(const dmSettings& settings);

    dmConfigFile& file;
};
