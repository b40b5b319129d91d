#pragma once

#include <vector>

#include <wx/dialog.h>

#include "settings/pgnclocks.h"
#include "settings/pgnreader.h"

class wxCheckBox;
class wxListBox;
class wxStaticText;

// File > Add Clock Times to PGN...'s choices between the file and the copy: which of the file's
// games (a file of several; the one whose moves are as many as the clock's presses is chosen
// first), whole seconds or tenths, and each move's own time or not. A line tells whether the game
// fits the clock's presses; OK is there only for a game that does.
class dmPgnClockDialog : public wxDialog
{
public:
    dmPgnClockDialog(wxWindow* parent, const std::vector<dmPgnGame>& games, int presses,
                     const dmPgnClockOptions& options);

    size_t GetGame() const;
    dmPgnClockOptions GetOptions() const;

    // The game first chosen: the first whose moves are as many as the presses, else the last.
    static size_t Fitting(const std::vector<dmPgnGame>& games, int presses);

private:
    void ShowFit();

    const std::vector<dmPgnGame>& games;
    const int presses;
    wxListBox* list = nullptr; // only for a file of several games
    wxStaticText* fit = nullptr;
    wxCheckBox* tenths = nullptr;
    wxCheckBox* moveTimes = nullptr;
};
