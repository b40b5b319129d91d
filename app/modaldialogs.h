#pragma once

#include <vector>

#include <wx/modalhook.h>

class wxDialog;
class wxWindow;

// The modal dialogs open over a window, innermost last: every dialog shown modally (ours, the
// toolkit's message boxes, GTK's file chooser) passes through the toolkit's modal hook. A request
// to end the program from outside ends them one at a time, innermost first, as their Cancel would.
class dmModalDialogs : public wxModalDialogHook
{
public:
    explicit dmModalDialogs(wxWindow& owner);
    ~dmModalDialogs() override;
    dmModalDialogs(const dmModalDialogs&) = delete;
    dmModalDialogs& operator=(const dmModalDialogs&) = delete;

    // The innermost modal dialog over the owner (its parents lead to it), or null.
    wxDialog* Innermost() const;
    // Asks the innermost dialog to end as its Cancel button would (the close box where it has
    // none), once; its modal loop unwinds after the caller returns to the event loop. True while
    // a dialog is open.
    bool EndInnermost();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    wxWindow& owner;
    std::vector<wxDialog*> open;  // a dialog may come in twice (a native one shown through the toolkit's)
    wxDialog* ended = nullptr;    // the dialog last asked to end, while it is still open
};
