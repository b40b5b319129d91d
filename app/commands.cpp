#include "app/commands.h"

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "app/heldkeys.h"
#include "app/toolkitgtk.h"

namespace
{
struct MenuTitle
{
    dmMenu menu;
    const char* title;
};

const MenuTitle menuTitles[] = {
    {dmMenu::File, wxTRANSLATE("&File")},
    {dmMenu::Edit, wxTRANSLATE("&Edit")},
    {dmMenu::Settings, wxTRANSLATE("&Settings")},
    {dmMenu::View, wxTRANSLATE("&View")},
    // TRANSLATORS: the menu of the spoken times and announcements.
    {dmMenu::Speech, wxTRANSLATE("S&peech")},
    // TRANSLATORS: the menu at the end of the menu bar.
    {dmMenu::Help, wxTRANSLATE("&Help")},
};

bool IsLetter(int code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}
} // namespace

wxString dmKeyName(int key, bool shift)
{
    return wxAcceleratorEntry(shift ? wxACCEL_SHIFT : wxACCEL_NORMAL, key).ToString();
}

wxString dmMenuTitle(dmMenu menu)
{
    for (const MenuTitle& title : menuTitles)
        if (title.menu == menu)
            return wxStripMenuCodes(wxGetTranslation(title.title));
    return {};
}

wxString dmCommandLabel(const dmCommand& command, bool other)
{
    wxString label = wxGetTranslation(other && command.otherLabel ? command.otherLabel : command.label);
    if (command.key != WXK_NONE)
        label << "\t" << wxAcceleratorEntry(command.shift ? wxACCEL_SHIFT : wxACCEL_NORMAL, command.key).ToRawString();
    return label;
}

wxMenuBar* dmBuildMenuBar(std::span<const dmCommand> commands)
{
    auto* bar = new wxMenuBar;
    for (const MenuTitle& title : menuTitles)
    {
        auto* menu = new wxMenu;
        for (const dmCommand& command : commands)
        {
            if (command.menu != title.menu || !command.label)
                continue;
            if (command.separatorBefore)
                menu->AppendSeparator();
            switch (command.kind)
            {
            case dmCommand::Kind::Item:
                menu->Append(command.id, dmCommandLabel(command));
                break;
            case dmCommand::Kind::Check:
                menu->AppendCheckItem(command.id, dmCommandLabel(command));
                break;
            case dmCommand::Kind::Choices:
            {
                auto* choices = new wxMenu;
                int id = command.id;
                for (const char* choice : command.choices)
                    choices->AppendRadioItem(id++, wxGetTranslation(choice));
                menu->AppendSubMenu(choices, dmCommandLabel(command));
                break;
            }
            }
        }
        bar->Append(menu, wxGetTranslation(title.title));
    }
    return bar;
}

const dmCommand* dmCommandForKey(std::span<const dmCommand> commands, const wxKeyEvent& event)
{
    int code = event.GetKeyCode();
    // A key that writes a character beyond ASCII has no key code of the toolkit's (WXK_NONE) or
    // one of no use here; an ASCII character that is no letter (a French layout's comma, where
    // the Latin M of another layout would be) stays what it is.
    const wxChar character = event.GetUnicodeKey();
    if (code == WXK_NONE || (code > 127 && code < WXK_START) || (character > 127 && !IsLetter(code)))
        if (const int letter = dmLatinLetterOnKey(event.GetRawKeyFlags()))
            code = letter;
    // Nor is a key without a code any of the rows that have no key.
    if (code == WXK_NONE)
        return nullptr;
    bool shift = false;
    if (IsLetter(code))
    {
        // Shift is left alone (P is P either way) unless a row takes the letter with it.
        if ((event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_META)) != 0 || dmSuperDown())
            return nullptr;
        code = wxToupper(code);
        shift = event.ShiftDown();
    }
    else if (event.GetModifiers() != wxMOD_NONE)
        return nullptr;
    const dmCommand* plain = nullptr;
    for (const dmCommand& command : commands)
    {
        if (command.key != code)
            continue;
        if (command.shift == shift)
            return &command;
        if (!command.shift)
            plain = &command;
    }
    return plain;
}

const dmCommand* dmCommandWithId(std::span<const dmCommand> commands, int id)
{
    for (const dmCommand& command : commands)
    {
        const int count = command.kind == dmCommand::Kind::Choices ? static_cast<int>(command.choices.size()) : 1;
        if (command.label && id >= command.id && id < command.id + count)
            return &command;
    }
    return nullptr;
}
