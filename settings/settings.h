#pragma once

#include "engine/savedgame.h"
#include "settings/presets.h"

// How the program warns: the time below which the side to move's digits turn red (0: never),
// and whether it makes sounds.
struct dmPreferences
{
    int lowTimeMs = 10000;
    bool sound = true;
    // A clock under an hour shows minutes, seconds and tenths only, larger.
    bool hideZeroHours = false;
    // The clock speaks its calls (the last minutes, a flag, the pause, a new period) unasked: off,
    // since with speakers on one table both players hear everything.
    bool announce = false;
    // After a flag the clocks stay as they fell (for the arbiter) until a new game; otherwise the
    // game goes back to its start once the message has been seen. A new configuration file keeps
    // the clocks; one written before the choice existed resets, as it always did.
    bool keepClocksAfterFlag = false;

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

// What settings edited from `before` (its game as it stands) make of the game in play.
enum class dmSettingsEdit
{
    // The same game as it stood: other records looked at or edited, the clocks as they were.
    none,
    // The clocks, move numbers, side to move or period set by hand: the same game, corrected.
    correction,
    // The clocks put back where the preset starts them (the settings dialog's Reset): the same
    // preset, a new game.
    restart,
    // Another preset, or another number of tournament controls: a new game, which starts afresh
    // from the first control's start times.
    newGame,
};

dmSettingsEdit dmEditOf(const dmSettings& before, const dmSettings& after);

// The game that keeping `after` plays: its own as edited, or, where it is another game
// (dmSettingsEdit::newGame), that game at its start. A correction lets a game held at its flag
// play on (the flags that fell stay known); a restart forgets them.
dmSavedGame dmGameAfterEdit(const dmSettings& before, const dmSettings& after);

// What keeping edited settings does, told before it is done: what it makes of the game, and what
// of the edits the game in play does not take.
struct dmEditOutcome
{
    dmSettingsEdit edit = dmSettingsEdit::none;
    // Clocks or move numbers set by hand that the new game replaces with its start.
    bool typedClocksLost = false;
    // New start times of a control the game has already begun: it goes on with its clocks, and they
    // count from the next game.
    bool startTimesLater = false;

    bool operator==(const dmEditOutcome& other) const = default;
};

dmEditOutcome dmOutcomeOf(const dmSettings& before, const dmSettings& after);

// Whether the game stands where its preset starts one: the first control's start times, move 1
// for both, White to move, stopped.
bool dmAtStartOfGame(const dmSettings& settings);
