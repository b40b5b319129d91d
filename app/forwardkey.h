#pragma once

class wxKeyEvent;
class dmFrame;

// The main window, once it exists; the parent of the time-expired message.
extern dmFrame* theMainFrame;

// Where a forwarded key goes while there is no main window (none by default). Tests of the
// panels set it to see what reaches the forwarding.
extern void (*dmForwardKeyFallback)(wxKeyEvent& event);

// Hands a key press received by a panel of the main window to the main window's key handler,
// so the keyboard commands work whichever window inside it has the focus.
void ForwardKey(wxKeyEvent& event);
