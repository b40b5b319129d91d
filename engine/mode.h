#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "engine/overtime.h"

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
    Byoyomi,    // after the main time, periods of the amount, each renewed by a move made within it
    Canadian,   // after the main time, blocks of a number of moves in the amount
};

// How many modes there are: one more than the last above. The table in mode.cpp has a row for each,
// in this order, and does not compile otherwise.
inline constexpr std::size_t dmModeCount = static_cast<std::size_t>(dmMode::Canadian) + 1;

// Everything that depends on the mode, in one row per mode.
struct dmModeInfo
{
    dmMode mode;
    int code;                // the number stored in the configuration file
    const char* presetGroup; // the configuration file's group of the mode's single-period preset
    // The labels are in English, marked for translation; the windows that show them translate them.
    const char* dialogLabel; // the settings dialog's Control Type box
    const char* statusLabel; // the status panel
    const char* amountLabel; // the settings dialog's label of the amount's field, with its mnemonic
    const char* helpText;    // the help page's sentence on the mode
    bool hasAmount;          // an increment, delay or time per move
    // Each move starts with the amount as all the time it has (the gong), so the low-time warning
    // must not begin at a threshold that large.
    bool amountIsMoveTime;
    // The built-in single-period preset: its amount and both players' start time, in milliseconds.
    int presetAmount;
    int presetStartTime;
    // The amount and the overtime's count (periods or moves) go to the adjuster, for the modes that
    // have them.
    std::unique_ptr<dmTimeAdjuster> (*createAdjuster)(dmMode mode, int amount, int count);
    // The overtime's count after the main time: how many periods, or the moves of a block.
    dmOvertimeKind overtime = dmOvertimeKind::None;
    const char* countLabel = nullptr; // the settings dialog's label of the count's field
    int presetCount = 0;              // the built-in preset's
};

// All modes, one row each in the order of dmMode: every list of modes (the presets, the preset
// groups in the file, the settings dialog's Control Type box, the help page) is in this order.
std::span<const dmModeInfo, dmModeCount> dmModes();
const dmModeInfo& dmInfo(dmMode mode);
// The mode's row in dmModes(), and so its place in every list of modes.
constexpr std::size_t dmModeRow(dmMode mode)
{
    return static_cast<std::size_t>(mode);
}

// The configuration file's number of a mode; any number that names no mode reads as Standard.
dmMode dmModeFromCode(int code);
int dmModeCode(dmMode mode);
