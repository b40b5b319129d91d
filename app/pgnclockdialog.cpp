#include "app/pgnclockdialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
wxString Label(const dmPgnGame& game, size_t index)
{
    const wxString white = wxString::FromUTF8(game.Tag("White"));
    const wxString black = wxString::FromUTF8(game.Tag("Black"));
    const int moves = static_cast<int>(game.moves.size());
    // TRANSLATORS: a game of a PGN file in the list to choose from: its number, White, Black and
    // how many moves (half-moves: each player's press of the clock) its main line has.
    return wxString::Format(_("%d. %s - %s (%s)"), static_cast<int>(index) + 1, white.empty() ? wxString("?") : white,
                            black.empty() ? wxString("?") : black,
                            wxString::Format(wxPLURAL("%d move", "%d moves", moves), moves));
}
} // namespace

size_t dmPgnClockDialog::Fitting(const std::vector<dmPgnGame>& games, int presses)
{
    for (size_t i = 0; i < games.size(); ++i)
        if (games[i].unreadable.empty() && static_cast<int>(games[i].moves.size()) == presses)
            return i;
    return games.empty() ? 0 : games.size() - 1;
}

dmPgnClockDialog::dmPgnClockDialog(wxWindow* parent, const std::vector<dmPgnGame>& games, int presses,
                                   const dmPgnClockOptions& options)
    // TRANSLATORS: the title of the dialog between the PGN file and its copy with the clock's times.
    : wxDialog(parent, wxID_ANY, _("Clock Times")), games(games), presses(presses)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (games.size() > 1)
    {
        // TRANSLATORS: above the list of the games of a PGN file that holds several.
        column->Add(new wxStaticText(this, wxID_ANY, _("The file holds several games. Add the clock's times to:")),
                    wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 10));
        list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(420, 160));
        for (size_t i = 0; i < games.size(); ++i)
            list->Append(Label(games[i], i));
        list->SetSelection(static_cast<int>(Fitting(games, presses)));
        list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowFit(); });
        // A game chosen with a double click or Return (which the list takes for itself) is taken
        // as OK takes it.
        list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
            ShowFit();
            if (wxWindow* ok = FindWindow(wxID_OK); ok && ok->IsEnabled())
                EndModal(wxID_OK);
        });
        column->Add(list, wxSizerFlags(1).Expand().Border(wxALL, 10));
    }
    fit = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(420, -1));
    column->Add(fit, wxSizerFlags().Expand().Border(wxALL, 10));
    // TRANSLATORS: a check box: the clocks written as 0:02:58.6 rather than 0:02:58.
    tenths = new wxCheckBox(this, wxID_ANY, _("&Tenths of a second"));
    tenths->SetValue(options.tenths);
    column->Add(tenths, wxSizerFlags().Border(wxLEFT | wxRIGHT, 10));
    // TRANSLATORS: a check box: each move's comment also gets the time the move took, as [%emt 0:00:07].
    moveTimes = new wxCheckBox(this, wxID_ANY, _("The time each &move took"));
    moveTimes->SetValue(options.moveTimes);
    column->Add(moveTimes, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, 10));
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, 10));
    SetSizerAndFit(column);
    ShowFit();
    CentreOnParent();
}

size_t dmPgnClockDialog::GetGame() const
{
    return list ? static_cast<size_t>(std::max(list->GetSelection(), 0)) : 0;
}

dmPgnClockOptions dmPgnClockDialog::GetOptions() const
{
    return {.tenths = tenths->GetValue(), .moveTimes = moveTimes->GetValue()};
}

void dmPgnClockDialog::ShowFit()
{
    const dmPgnGame& game = games[GetGame()];
    const int moves = static_cast<int>(game.moves.size());
    wxString text;
    if (!game.unreadable.empty())
        // TRANSLATORS: %s is the first word of the game's moves that is no move, as in "Ke9".
        text = wxString::Format(_("The game's moves cannot be read from \"%s\" on: nothing can be written."),
                                wxString::FromUTF8(game.unreadable));
    else if (moves != presses)
        // TRANSLATORS: the first %s is a number of moves ("41 moves"), the second of presses ("42 presses").
        text = wxString::Format(_("The game has %s, the clock %s: nothing can be written."),
                                wxString::Format(wxPLURAL("%d move", "%d moves", moves), moves),
                                wxString::Format(wxPLURAL("%d press", "%d presses", presses), presses));
    else if (games.size() > 1)
        // TRANSLATORS: %d is the game's number in the file; %s its moves ("42 moves").
        text = wxString::Format(_("Game %d has the clock's %s."), static_cast<int>(GetGame()) + 1,
                                wxString::Format(wxPLURAL("%d move", "%d moves", moves), moves));
    else
        // TRANSLATORS: %s is the game's moves ("42 moves").
        text = wxString::Format(_("The game has the clock's %s."),
                                wxString::Format(wxPLURAL("%d move", "%d moves", moves), moves));
    fit->SetLabel(text);
    fit->Wrap(420);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->Enable(game.unreadable.empty() && moves == presses);
    Layout();
    Fit();
}
