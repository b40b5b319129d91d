#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>

#include <wx/gdicmn.h>
#include <wx/tracker.h>

#include "app/inhibitor.h"
#include "app/waketimer.h"
#include "app/waketrace.h"
#include "engine/game.h"
#include "engine/spokentime.h"
#include "settings/gamelog.h"
#include "settings/settingsstore.h"

class dmAlerts;
class dmAnnouncer;
class dmAccessibleTimer;
class dmClockFace;
class dmGameLogStore;
class dmPausedMark;
class dmStatusPanel;
class dmTimeSource;
class wxSizeEvent;
class wxWindow;

// What the controller tells the window it draws into. Each call comes on the window's thread, from
// within the controller's own work: the listener reads what it shows from the controller.
class dmControllerListener
{
public:
    // The side's flag fell: the game is halted. Unless the clocks are kept after a flag, its log
    // is ended and the game is reset once this returns (a modal message may hold it until the
    // players have seen it).
    virtual void FlagFell(dmSide side) = 0;
    // The machine slept this many milliseconds while a clock ran: the game was paused as it stood
    // before the sleep.
    virtual void SleepNoticed(long long sleptMs) = 0;
    // The game's log (GetShownLog) has new entries, or is another game's.
    virtual void LogChanged() = 0;
    // The state that commands show changed: the Pause command's, or the preferences.
    virtual void StateChanged() = 0;

protected:
    ~dmControllerListener() = default;
};

// Hears of the board for a broadcast. Each call comes on the window's thread and must not wait.
class dmBoardObserver
{
public:
    // After anything that may have changed the board (a key, a pause, a reset, a correction) and
    // at every wake-up while a clock runs: what is new is the observer's to find out.
    virtual void BoardMayHaveChanged(const dmGame& game) = 0;
    // What the game logged, stamped with the time of day.
    virtual void BoardEvents(const std::vector<dmLogEntry>& entries) = 0;
    // The game was reset (which its log does not hold); the new state follows.
    virtual void BoardReset(const dmGame& game) = 0;

protected:
    ~dmBoardObserver() = default;
};

// The game's controller: it owns the wake-up timer, feeds keys and ticks to the game, owns the faces
// and the status panel and draws them into the window, saves the game after every change that
// matters, keeps the game's log, and tells its listener of a fallen flag, a sleep and the log.
class dmController : public wxTrackable
{
public:
    // Draws into the window, which must outlive it. The settings are loaded from the store, and
    // kept in it. Tests drive the clock with a manual time source.
    dmController(wxWindow& window, dmControllerListener& listener, dmSettingsStore& store,
                 const dmTimeSource& timeSource);
    ~dmController();
    dmController(const dmController&) = delete;
    dmController& operator=(const dmController&) = delete;

    // What the key did; a key that came after the mover's time ran out announces the flag.
    dmGame::KeyResult PlayerKey(dmPosition position);
    void RunGame();
    void PauseGame();
    // Charges the running move and stops the game.
    void Stop();
    // One wake-up of the timer: the running move shown as it stands, the flag decided, and the
    // timer aimed at the next change.
    void Notify();
    // Back to the preset's start; a game under way can be had back with Undo.
    void ResetGame();
    // Takes back the last player's key, or a reset of a game under way (dmGame::Undo); false when
    // there was nothing to take back.
    bool Undo();
    bool IsClockRunning() const { return game.IsRunning(); }
    // The Pause command: pauses the game, or resumes it when the last Pause paused it. It is the
    // command's own state, not the game's: at the start and after a reset nothing runs, and a
    // first Pause only arms the next, which starts the side to move. A player's key or a sleep
    // sets it from the game again.
    void TogglePause();
    // Whether the next Pause resumes (its item then reads Unpause).
    bool PauseResumes() const { return pauseResumes; }
    // Whether the Pause item is offered: from a player's key after the start or a reset on.
    bool PauseOffered() const { return pauseOffered; }

    // The settings with the game as it stands (a running move charged up to now).
    dmSettings GetSettings() const;
    // The settings dialog's OK: the edits as the game takes them (another game starts afresh,
    // dmEditOf), saved, but not played yet (ApplySettings, once the dialog is closed). Nothing when
    // they are handed to the writer, else why not: the file's problem, or an empty text.
    std::optional<wxString> KeepSettings(dmSettings& edits);
    // Plays on with these settings: the presets and preset in play, and the game as given.
    void ApplySettings(const dmSettings& settings);
    // At the end of the program: everything handed to the writers (the configuration file's and
    // the game log's), which are given until the deadline. One still writing then hangs on the
    // disk: it is left to it, never joined, so that the program can end, and the files keep what
    // was last written whole. False then.
    bool SaveAtEnd(std::chrono::steady_clock::time_point deadline);
    void ShowClocks();
    void RedrawAll();
    // Lays the faces and the status panel out for the client area as it is now, and redraws.
    void Relayout();
    // How many times the faces have been laid out again for a new client size.
    int GetRelayoutCount() const { return relayouts; }
    void UpdateStatus();
    // Takes the preferences from the menu: the warning and the sounds follow at once, and the
    // preferences are handed to the configuration file's writer (no wait for the disk).
    void SetPreferences(const dmPreferences& preferences);
    dmAlerts& GetAlerts() const { return *alerts; }
    dmAnnouncer& GetAnnouncer() const { return *announcer; }
    // What a screen reader finds over the left and the right face.
    const dmAccessibleTimer& GetAccessibleTimer(dmPosition position) const { return *timers[dmIndex(position)]; }
    // Speaks the time of the side to move, or of the other side.
    void SayTime(bool sideToMove);

    // Writes the game state alone to the configuration file at once, so that a crash or a kill
    // loses at most the move in progress. Called after each completed move, pause, period change
    // and reset, always after the time has been charged and shown.
    void SaveProgress();

    // The time log of the game in play, or of the last game when this one has no entry yet.
    const dmGameLog& GetShownLog() const { return currentLog.entries.empty() ? lastLog : currentLog; }
    // The current game's log file, empty until the game's first entry.
    const std::string& GetLogName() const { return logName; }
    dmGameLogStore& GetLogStore() const { return *logStore; }

    const dmGame& GetGame() const { return game; }
    const dmPlayerClock& GetWhiteClock() const { return game.GetClock(dmSide::White); }
    const dmPlayerClock& GetBlackClock() const { return game.GetClock(dmSide::Black); }
    const dmTimeControl& GetCurrent() const { return game.GetCurrent(); }
    int GetCurrentNumber() const { return game.GetPeriodNumber(); }
    dmPosition GetWhitePosition() const { return game.GetWhitePosition(); }
    dmClockFace& GetLeftFace() const { return *leftFace; }
    dmClockFace& GetRightFace() const { return *rightFace; }
    dmStatusPanel& GetStatusPanel() const { return *statusPanel; }
    const dmPausedMark& GetPausedMark() const { return *pausedMark; }
    const dmSettings& GetStoredSettings() const { return settings; }
    // The one-shot timer that wakes the game at its next change (benchmarks tick by hand); it is
    // aimed only while a clock runs.
    dmWakeTimer& GetWakeTimer() { return wake; }
    // Who hears of the board (a broadcast), or nobody; it must outlive the calls, and is told the
    // board as it stands at once.
    void SetBoardObserver(dmBoardObserver* observer);

private:
    void OnFrameSize(wxSizeEvent& event);
    // After anything that may start, stop or change the running move: the timer is aimed at the
    // next moment something changes, or stopped while no clock runs, and the screen is kept awake
    // exactly while one runs.
    void Aim();
    // The running move shown as it stands; the flag when it fell.
    void Tick();
    // Writes the tenth a tick showed to the trace, against the moment it became due.
    void TraceTenth(int before);
    // The side to move's flag fell: stops the game, ends its log, tells the players and resets.
    void FallenFlag();
    // Appends what the game logged since the last call to the game's file (a new game's first
    // entry makes the file), and has the chart follow. `agoMs`: the entries happened that long
    // before now (a pause at the start of a sleep, noticed on waking).
    void TakeLog(long long agoMs = 0);
    // The game is over: its file says why, and the next entry begins a new game.
    void EndLog(dmLogEnd why);
    // At start-up: a restored game in the middle goes on in the newest log, unless that one ended.
    void FindLog();

    // Shows the paused mark while the game is paused, the not-started one before its first clock
    // runs, and none while it runs or after a flag.
    void ShowPaused();
    void HideZeroHours(bool hide);
    // Marks the faces of the sides whose flag has fallen.
    void ShowFlags();
    // Sets the Pause command's state, and tells the listener when it changed.
    void SetPauseState(bool resumes, bool offered);
    // The faces' names for the screen reader, as their whole seconds stand now.
    void ShowToScreenReader();

    wxWindow& frame; // the window drawn into
    dmControllerListener& listener;
    dmSettingsStore& store;
    dmGame game;
    dmSettings settings; // the presets and the preset in play; the game as last set up
    std::unique_ptr<dmClockFace> leftFace;
    std::unique_ptr<dmClockFace> rightFace;
    std::unique_ptr<dmPausedMark> pausedMark;
    dmStatusPanel* statusPanel = nullptr; // a child window of the main window
    wxSize layoutSize;                    // the client size the faces are laid out for
    bool relayoutPending = false;
    std::unique_ptr<dmAlerts> alerts;
    std::unique_ptr<dmAnnouncer> announcer;
    std::array<std::unique_ptr<dmAccessibleTimer>, 2> timers; // by position
    // What each timer's name says, so that it is put into words again only when that changes (a
    // whole second), not at every tick.
    struct SpokenName
    {
        dmSide side;
        int seconds;
        dmSpokenPeriod period;
        bool operator==(const SpokenName&) const = default;
    };
    std::array<std::optional<SpokenName>, 2> spokenNames; // by position
    int relayouts = 0;
    bool pauseResumes = false;
    bool pauseOffered = false;
    const dmTimeSource& clock;
    dmWakeTimer wake;
    dmWakeTrace trace;
    long long tickReadingMs = 0; // the clock at the last tick, while tracing
    std::unique_ptr<dmGameLogStore> logStore;
    std::string logName;
    // The file of the game the last Reset ended: U may take the Reset back, and the game goes on there.
    std::string resetLogName;
    dmGameLog currentLog;
    dmGameLog lastLog;
    dmBoardObserver* boardObserver = nullptr;
    // Gives the screen back when the program ends, after the destructor has stopped the ticks.
    dmInhibitor inhibitor;
};
