#pragma once

class wxConfigBase;

// Where the main window was left: its size and place while neither maximised nor full screen, and
// whether it was either. Kept in the configuration file's group "/Window", apart from the
// settings: only the window writes it, so that files the program saves without a window keep the
// groups they had. A file without the group (written before windows could be resized) gives
// nothing, and the window takes its built-in size and place.
struct dmWindowPlace
{
    static constexpr int noValue = -1;
    // The client area's size, or noValue when the file holds none that can be read.
    int width = noValue;
    int height = noValue;
    // The frame's position on the desktop; meaningful only with hasPosition.
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    bool maximized = false;
    bool fullScreen = false;

    bool HasSize() const { return width != noValue && height != noValue; }

    // The place in the file's group "/Window". The numbers are only made sane as numbers
    // (no size below 1 or beyond a limit no screen reaches); fitting them to the screens is the
    // window's business (dmWindowKeeper).
    static dmWindowPlace Load(wxConfigBase& file);
    // Writes the group "/Window" for the next save of the file to take along (the save at exit).
    void Write(wxConfigBase& file) const;
};
