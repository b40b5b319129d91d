#pragma once

#include <array>

#include <wx/string.h>

#include "engine/savedgame.h"
#include "settings/presets.h"

// How the program warns: the time below which the side to move's digits turn red (0: never),
// and whether it makes sounds.
struct dmPreferences
{
    int lowTimeMs = 10000;
    bool sound = true;

    bool operator==(const dmPreferences& other) const = default;
};

// Everything the program keeps: the presets, which of them is in play, the game in progress and
// the preferences.
struct dmSettings
{
    dmPresets presets;
    dmPresetChoice choice;
    dmSavedGame game;
    dmPreferences preferences;
};

// Where the main window was left: its size and place while neither maximised nor full screen, and
// whether it was either. A file without the group (written before windows could be resized) gives
// nothing, and the window takes its built-in size and place.
struct dmWindowPlace
{
    static constexpr int noValue = -1;
    // The client area's size, or noValue when the file holds none that can be read.
    int width = noValue;
    int height = noValue;
    // The frame's position on the desktop; meaningful only with hasPosition.
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    bool maximized = false;
    bool fullScreen = false;

    bool HasSize() const { return width != noValue && height != noValue; }
};

// The settings in the configuration file (wxConfigBase::Get()): ten preset groups, the group
// "/TimerState", the group "/Preferences" (which older files lack: its defaults then hold) and the
// main window's group "/Window". The file is hand-editable, so everything read from it is checked: what is
// missing or cannot be read falls back, and nothing read can make the game misbehave. The numbers
// the file stores (mode codes, run states, 0/1 for sides) are converted here and nowhere else.
class dmSettingsStore
{
public:
    // The configuration group of each preset: the single-period presets in the mode table's order
    // (each named by its row), then the three tournament records.
    static const std::array<const char*, dmPresets::recordCount> groupNames;

    // Reads everything. A preset group that is missing is written with its built-in values.
    static dmSettings Load();
    // The saves below but SaveAndWait are handed to the configuration file's writer thread and
    // return without waiting for the disk (dmConfigFile::FlushInBackground), so that a slow disk
    // holds up no key and no window; a write that then fails is told by the file's problem
    // listener. They return false when the file is one that is never replaced.
    //
    // Everything: the state group, the ten presets and the preferences (the settings dialog's OK).
    static bool Save(const dmSettings& settings);
    // The same, written to disk before it returns; false when that failed.
    static bool SaveAndWait(const dmSettings& settings);
    // The state group alone, after every move, pause, period change and reset.
    static bool SaveGame(const dmSettings& settings);
    // The preferences group alone, after each change from the menu or the M key.
    static bool SavePreferences(const dmPreferences& preferences);
    // The main window's place, from the group "/Window". The numbers are only made sane as numbers
    // (no size below 1 or beyond a limit no screen reaches); fitting them to the screens is the
    // window's business.
    static dmWindowPlace LoadWindow();
    // Writes the group "/Window" for the next save to take along (Save at exit). Only the window
    // writes it, so that files the program saves without a window keep the groups they had.
    static void WriteWindow(const dmWindowPlace& place);
    // The name the state group gives the preset in play.
    static wxString PresetName(const dmSettings& settings);

private:
    static void WriteGame(const dmSettings& settings);
    static void WritePreferences(const dmPreferences& preferences);
    static void WriteAll(const dmSettings& settings);
    static bool Flush();
    static bool FlushInBackground();
};
