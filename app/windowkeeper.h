#pragma once

#include <optional>

#include <wx/gdicmn.h>

#include "app/windowplace.h"

class wxMoveEvent;
class wxSizeEvent;
class wxTopLevelWindow;

// Remembers where the main window is, so that the next start opens it there: the size and place
// it has while neither maximised nor full screen (followed as it is moved and resized), and
// whether it is either. A place read back is fitted to the screens there are now.
class dmWindowKeeper
{
public:
    // The smallest client area: both faces, their labels and move numbers still whole and the
    // digits still readable from across a table.
    static wxSize MinClientSize() { return wxSize(480, 300); }

    explicit dmWindowKeeper(wxTopLevelWindow& window);
    ~dmWindowKeeper();
    dmWindowKeeper(const dmWindowKeeper&) = delete;
    dmWindowKeeper& operator=(const dmWindowKeeper&) = delete;

    // Before the window is first shown, its menu bar in place: the minimum size; the size, brought within the minimum and the screen, and
    // the position unless it is on no screen at all. What the place lacks stays as built.
    void RestoreSize(const dmWindowPlace& place);
    // Once the window is shown: maximised or full screen, as it was left.
    void RestoreState(const dmWindowPlace& place);
    // The place to remember now.
    dmWindowPlace Current() const;

private:
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    bool IsNormal() const;

    wxTopLevelWindow& window;
    // Last seen while neither maximised nor full screen; until then, what the window has.
    std::optional<wxPoint> normalPosition;
    std::optional<wxSize> normalSize;
};
