#pragma once

#include <memory>

#include <wx/timer.h>

#include "engine/playerclock.h"
#include "engine/stopwatch.h"
#include "engine/time.h"

class dmApp;
class dmClockFace;
class dmStatusPanel;
class dmSettingsStore;
class dmTimeControl;
class dmTimeControlList;
class dmTimeSource;

// The game itself: both clocks, the chain of periods of the current preset, the presets store with
// the saved game, and the two faces. It is its own 50 ms timer; elapsed time always comes from the
// stopwatch, never from counting ticks, so a late or lost tick loses no time.
class dmGameTimer : public wxTimer
{
public:
    explicit dmGameTimer(dmApp& app);
    // Tests drive the clock with a manual time source.
    dmGameTimer(dmApp& app, const dmTimeSource& timeSource);
    ~dmGameTimer() override;

    void PlayerKey(int position);
    int SideToMovePosition() const;
    void RunGame();
    void PauseGame();
    void Stop() override;
    void Notify() override;
    void ResetGame();
    void RebuildChain();
    bool IsClockRunning() const;
    void RecordActivity();
    void SaveToStore();
    dmSettingsStore& SnapshotStore();
    void SaveGame();
    void ShowClocks();
    void RedrawAll();
    void UpdateStatus();

    // Writes the game state alone to the configuration file at once, so that a crash or a kill
    // loses at most the move in progress. Called after each completed move, pause, period change
    // and reset, always after the time has been charged.
    void SaveProgress();

    bool IsAnnouncing() const { return announcing; }
    const dmPlayerClock& GetWhiteClock() const { return whiteClock; }
    const dmPlayerClock& GetBlackClock() const { return blackClock; }
    const dmTimeControl& GetCurrent() const { return *current; }
    int GetCurrentNumber() const;
    int GetWhitesSide() const { return whitesSide; }
    dmClockFace& GetLeftFace() const { return *leftFace; }
    dmClockFace& GetRightFace() const { return *rightFace; }
    dmStatusPanel& GetStatusPanel() const { return *statusPanel; }
    dmSettingsStore& GetStore() const { return *store; }

private:
    void SampleMove();
    void ChargeMove();
    void AttachFaces();

    std::unique_ptr<dmTimeControlList> chain;
    dmTimeControl* current = nullptr;
    dmStopwatch stopwatch;
    dmPlayerClock whiteClock;
    dmPlayerClock blackClock;
    std::unique_ptr<dmClockFace> leftFace;
    std::unique_ptr<dmClockFace> rightFace;
    dmTime moveStart;
    dmTime moveElapsed;
    dmApp& app;
    std::unique_ptr<dmSettingsStore> store;
    int whitesSide = 0;
    dmStatusPanel* statusPanel = nullptr; // a child window of the main window
    bool announcing = false;
};
