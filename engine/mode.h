#pragma once

#include <memory>
#include <span>

class dmTimeAdjuster;

// The timing modes. Each period of a game is played in one of them.
enum class dmMode
{
    Standard,
    AddAfter,   // an increment after each move
    AddBefore,  // an increment before each move
    Bronstein,  // the time used, up to the amount, is given back
    Hourglass,  // what the mover uses goes to the opponent
    Gong,       // a fixed time for each move
    Delay,      // the first seconds of each move are free; the main time waits until they pass
};

// Everything that depends on the mode, in one row per mode.
struct dmModeInfo
{
    dmMode mode;
    int code;                // the number stored in the configuration file
    const char* configWord;  // names the mode's preset group: "User" + word
    // The labels are in English, marked for translation; the windows that show them translate them.
    const char* dialogLabel; // the settings dialog's Control Type box
    const char* statusLabel; // the status panel
    const char* amountLabel; // the settings dialog's label of the amount's field
    bool hasAmount;          // an increment, delay or time per move
    std::unique_ptr<dmTimeAdjuster> (*createAdjuster)(int amount);
};

// All modes in the order of their codes.
std::span<const dmModeInfo> dmModes();
const dmModeInfo& dmInfo(dmMode mode);

// The configuration file's number of a mode; any number that names no mode reads as Standard.
dmMode dmModeFromCode(int code);
int dmModeCode(dmMode mode);
