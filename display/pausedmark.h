#pragma once

#include <wx/gdicmn.h>

class dmBackBuffer;
class wxWindow;

// What the band under the faces says of the game: nothing while a clock runs (or a flag has just
// fallen), that it has not started yet, or that it is paused.
enum class dmGameMark
{
    none,
    notStarted,
    paused,
};

// The mark of a game that is paused or not started yet: "PAUSED" in large white letters, or
// "READY" in the faces' green (both in the players' language), across the band under the faces'
// frames, where it can be read from across the table. It never reaches into the frames, so the
// digits stay as they are: an arbiter reads the times of a paused game.
class dmPausedMark
{
public:
    // Drawn into the window's backing bitmap, laid out for a client area of that size.
    dmPausedMark(wxWindow* window, int width, int height);

    // Draws the mark, or clears its band, when that changes.
    void SetShown(dmGameMark mark);
    dmGameMark GetShown() const { return shown; }
    bool IsShown() const { return shown != dmGameMark::none; }
    // Draws it again (a face's label area, cleared, reaches into the band); nothing while hidden.
    void Redraw();
    // Lays it out again for a client area of that size; Redraw shows it.
    void SetLayoutSize(int width, int height);
    // The band under the frames that the mark has to itself, and where its letters were drawn.
    wxRect Band() const;
    const wxRect& GetTextRect() const { return textRect; }

private:
    void Draw();

    wxWindow* window;
    int width;
    int height;
    dmGameMark shown = dmGameMark::none;
    wxRect textRect;
};
