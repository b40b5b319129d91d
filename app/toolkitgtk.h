#pragma once

class wxDialog;

// What the program needs of GTK and X11 beneath the toolkit's own interface: the display
// connection and GTK's own dialogs. Elsewhere than on GTK these do nothing.

// Sends the requests still buffered (a window hidden, say) to the display server now, for a
// moment when the event loop will not run for a while.
void dmFlushDisplay();

// On X11, calls `save` when the connection to the display is lost (the X server ended, as at
// many a logout), before the toolkit ends the program as it does then. Once per program.
void dmWhenDisplayLost(void (*save)());

// Ends a modal dialog that GTK runs itself (a GTK message box, the file chooser) with GTK's
// Cancel response, as its Cancel button (or, without one, its close box) would; false when the
// dialog is not one of these.
bool dmEndNativeDialog(wxDialog& dialog);
