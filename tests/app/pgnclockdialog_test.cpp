/*
 * Builds the dialog from parsed PGN text and a count of clock presses, without showing it, and
 * checks which games it lets the user confirm. The helpers look up controls among the dialog's
 * direct children and imitate a click in the list; the tests then compare the OK button's state
 * with the message the dialog displays.
 */
#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/stattext.h>

#include "app/pgnclockdialog.h"

namespace
{
// Looks at direct children only and returns the first match, or null when there is none, which the
// one-game test relies on.
template <typename Window>
Window* Find(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* found = dynamic_cast<Window*>(child))
            return found;
    return nullptr;
}

// The line that tells whether the game fits: the last text of the dialog, unwrapped.
std::string FitLine(wxWindow* dialog)
{
    wxString line;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            line = text->GetLabel();
    // Where the text wraps depends on font and width, so line breaks become spaces before
    // comparing.
    line.Replace("\n", " ");
    return line.utf8_string();
}

void Choose(wxListBox* list, int game)
{
    // SetSelection sends no event, so the dialog would not notice the change without the one built
    // below.
    list->SetSelection(game);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(game);
    list->ProcessWindowEvent(event);
}

TEST(PgnClockDialog, OffersOnlyAGameWhoseMovesAreThePresses)
{
    // Each side's move counts separately: "1. d4 d5 2. c4" is 3 moves, matching 3 presses.
    const std::vector<dmPgnGame> games =
        dmReadPgn("[White \"A\"]\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *\n[White \"C\"]\n1. d4 d5 2. c4 *\n"
                  "[White \"E\"]\n1. e4 e5 2. Ke9 *\n");
    ASSERT_EQ(games.size(), 3u);
    dmPgnClockDialog dialog(nullptr, games, 3, {.tenths = true});
    auto* list = Find<wxListBox>(&dialog);
    ASSERT_NE(list, nullptr);
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    EXPECT_EQ(list->GetString(1), "2. C - ? (3 moves)");

    EXPECT_EQ(dialog.GetGame(), 1u); // the one of three moves, chosen first
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_EQ(FitLine(&dialog), "Game 2 has the clock's 3 moves.");
    EXPECT_TRUE(dialog.GetOptions().tenths);
    EXPECT_FALSE(dialog.GetOptions().moveTimes);

    Choose(list, 0);
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_EQ(FitLine(&dialog), "The game has 5 moves, the clock 3 presses: nothing can be written.");
    Choose(list, 2);
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_EQ(FitLine(&dialog), "The game's moves cannot be read from \"Ke9\" on: nothing can be written.");
}

TEST(PgnClockDialog, AFileOfOneGameThatDoesNotFitCannotBeWritten)
{
    const std::vector<dmPgnGame> games = dmReadPgn("1. e4 *");
    dmPgnClockDialog dialog(nullptr, games, 2, {});
    EXPECT_EQ(Find<wxListBox>(&dialog), nullptr);
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
    EXPECT_EQ(FitLine(&dialog), "The game has 1 move, the clock 2 presses: nothing can be written.");
}
} // namespace
