#pragma once

#include <memory>

// Keeps the screen awake while a clock runs: asks the desktop not to blank the screen or go idle,
// and holds a delay lock on the machine's sleep. The buses are connected, and calls go out, without
// waiting for the answers, so the window never stalls on a slow, missing or silent service. When
// no desktop service answers (a bus that does not answer in time counts as none), the game goes on
// and one line on standard error says so, once for the whole run.
class dmInhibitor
{
public:
    dmInhibitor();
    // Gives back whatever is held, waiting a moment for the desktop to take it.
    ~dmInhibitor();
    dmInhibitor(const dmInhibitor&) = delete;
    dmInhibitor& operator=(const dmInhibitor&) = delete;

    // Asks for the screen to stay awake (true) or gives it back (false); cheap when nothing
    // changes.
    void Hold(bool awake);
    bool IsHeld() const { return wanted; }

    struct State;

private:
    void Connect();

    bool wanted = false;
    bool connected = false;
    std::shared_ptr<State> state; // shared with the answers still on their way
};
