#pragma once

class wxDialog;
class wxRadioBox;

// What the program needs of GTK and X11 beneath the toolkit's own interface: the display
// connection, GTK's own dialogs and the keyboard's layouts. Elsewhere than on GTK these do nothing.

// Before the toolkit starts: GTK is told to leave OpenGL alone (unless the user's environment says
// otherwise). Everything here is drawn with cairo; at its start GTK would otherwise load the GL
// driver to choose a visual for GL, which under a software renderer (a virtual X server, a machine
// without a GPU driver) maps a compiler library of some 40 MB and takes a share of the start-up.
void dmPrepareToolkit();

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

// The Latin letter (upper case) on the key with this hardware key code (wxKeyEvent::GetRawKeyFlags
// on GTK) in the first Latin layout among the user's, or 0: none of them is Latin, or that one has
// no letter there. A layout is Latin when its keys, unshifted, make all of a to z. This is where
// a letter command is on a keyboard whose layout in use writes another script.
int dmLatinLetterOnKey(unsigned hardwareKeyCode);

// Makes a radio box work from the keyboard as a radio group does: the mnemonic of its title
// focuses its chosen item, and an item that an arrow key moves the focus to becomes the choice (the
// toolkit's arrows there only move the focus), told as a click on the item tells it.
void dmRadioBoxKeys(wxRadioBox& box);
