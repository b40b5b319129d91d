#pragma once

#include <span>

#include <wx/defs.h>
#include <wx/string.h>

class dmFrame;
class wxKeyEvent;
class wxMenuBar;

// The menus of the main window, in the menu bar's order; None: a key with no menu item.
enum class dmMenu
{
    None,
    File,
    Edit,
    Settings,
    View,
    Speech,
    Help,
};

// One command of the main window: its menu item, its key and what it does, as one row of a table
// (dmFrame::Commands). The menus are built from the table, in its order, and the keys dispatched
// through it, so that the key shown beside an item is the key that runs it.
struct dmCommand
{
    enum class Kind
    {
        Item,
        Check,
        Choices, // a submenu of radio items, one for each of `choices`, with ids from `id` on
    };

    int id = wxID_NONE;           // the menu item's id
    int key = WXK_NONE;           // the main window's key for it: an upper-case letter or a WXK_ code
    // The letter with Shift held: a command of its own. A letter without such a row acts either way.
    bool shift = false;
    const char* label = nullptr;  // the item's English text, marked with wxTRANSLATE; null: no item
    dmMenu menu = dmMenu::None;
    void (dmFrame::*run)() = nullptr;
    Kind kind = Kind::Item;
    bool separatorBefore = false;
    // The item's text while the command would undo itself (Pause: Unpause), or null.
    const char* otherLabel = nullptr;
    // The key is the command's only while this holds; otherwise it goes on to the toolkit.
    bool (dmFrame::*when)() const = nullptr;
    std::span<const char* const> choices = {}; // Choices: the English labels
    void (dmFrame::*choose)(int index) = nullptr;
    // What the command does, in a few words, for the help page's list (English, marked with
    // wxTRANSLATE); null: the command is not listed there.
    const char* help = nullptr;
    // Also taken from the program's other windows (the help, the chart), as the players' keys are.
    bool handedOn = false;
};

// The key's name as the menus show it beside an item ("P", "F11", "Shift+T").
wxString dmKeyName(int key, bool shift = false);

// The menu's title in the players' language, without its mnemonic.
wxString dmMenuTitle(dmMenu menu);

// The command's item text in the players' language (the other one when `other`), with its key
// shown as the accelerator.
wxString dmCommandLabel(const dmCommand& command, bool other = false);

// The menu bar of the commands that have an item.
wxMenuBar* dmBuildMenuBar(std::span<const dmCommand> commands);

// The command whose key was pressed, or null. A letter is a command's with Shift or without (unless
// a row takes it with Shift), but not with Alt, Ctrl or Super: those are the menus' and the desktop's shortcuts. Any other key is
// a command's only on its own. A key that writes no Latin character (a Russian layout's, say) is
// taken as the letter it has in the user's first Latin layout, as the toolkit's accelerators do:
// the commands stay where they are on the keyboard.
const dmCommand* dmCommandForKey(std::span<const dmCommand> commands, const wxKeyEvent& event);

// The command of the menu item, or null.
const dmCommand* dmCommandWithId(std::span<const dmCommand> commands, int id);
