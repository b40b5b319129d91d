#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/logentry.h"
#include "engine/nextchange.h"
#include "engine/playerclock.h"
#include "engine/savedgame.h"
#include "engine/setting.h"
#include "engine/side.h"
#include "engine/stopwatch.h"
#include "engine/timecontrollist.h"

class dmClockView;
class dmTimeSource;

// The rules of play, without a window: the two clocks, the chain of periods of the current
// preset and the stopwatch, and what the keys, the pause, a reset and the passing of time do to
// them. Elapsed time always comes from the stopwatch, never from counting ticks, so a late or
// lost tick loses no time. It reports what happened and leaves drawing, saving and messages to
// its caller; what happened to the clocks also goes into a list of log entries (without the time
// of day) that the caller takes after each call.
class dmGame
{
public:
    // What a player's key did.
    struct KeyResult
    {
        bool moved = false;         // a running move was completed and charged
        bool periodChanged = false; // ... and it completed the period
        bool started = false;       // the clock went from stopped or paused to running
        bool flagFell = false;      // the mover's time ran out before the key: no move was made
    };

    explicit dmGame(const dmTimeSource& timeSource);

    // The faces of the left and right halves; White's clock shows on the side it plays on.
    void AttachFaces(dmClockView* left, dmClockView* right);
    // Builds the chain of the given periods (at least one; a tournament has two or three) and
    // puts the saved game into it.
    void Setup(const std::vector<dmSetting>& periods, const dmSavedGame& saved);
    void Restore(const dmSavedGame& saved);
    // The game as it would be restored: a running move comes back paused, with the part of it
    // used up to now. (The faces' times are those of the last tick or pause; Pause first for
    // times that are exact to the moment.)
    dmSavedGame Snapshot() const;
    // Back to the start of the first period: its start times, move 1 for both, White to move,
    // stopped. White stays on the side it plays on. A game under way can be had back with Undo,
    // as it stood, paused.
    void Reset();
    // Switches both faces on and shows the times.
    void ShowClocks();

    // The key of the side on that half: ends its running move and starts the other side's clock,
    // or starts its own clock when the game is stopped or paused. Other keys do nothing. A move
    // that completes its period starts the next period at once. A key that comes when the mover's
    // time has already run out makes no move: the flag fell, as a Tick at that moment would say.
    KeyResult PlayerKey(dmPosition position);
    // Starts or resumes the side to move's clock; false when it was already running.
    bool Run();
    // Pauses a running move; false when nothing was running.
    bool Pause();
    // Charges the running move and stops the game.
    void Halt();
    // Shows the running move's time; true when the side to move has no time left. The flag is
    // then in the flag state (GetFlags) until a new game.
    bool Tick();
    // Halts the game at the fallen flag with the clocks as they stand: the players' keys and Run
    // do nothing until a Reset, or a Restore of a game that is not frozen (a correction).
    void Freeze();
    bool IsFrozen() const { return frozen; }
    const dmFlagState& GetFlags() const { return flags; }
    // Takes back the last player's key that ended a move: both clocks, move numbers, the period
    // and the side to move as they were before it, and the time since charged to that side as if
    // there had been no key; or takes back a Reset of a game under way, which comes back paused.
    // One level: false when there is nothing to take back (a pause, a flag, a new start or a
    // correction since, or a second Undo). Logged as a correction.
    bool Undo();
    bool CanUndo() const { return undo.has_value(); }
    // Whether Undo would take back a Reset.
    bool UndoesReset() const { return undo && undo->reset; }
    // Called at each tick before Tick: when the machine slept (more than 2 s) since the last call
    // while a clock ran, pauses the game as it stood at that call, before the sleep, and returns
    // how long the machine slept in milliseconds; otherwise 0.
    long long CheckSleep();
    // While a clock runs: how long from now on the stopwatch until a Tick would show or decide
    // something new against what the last Tick (or the start of running) showed: a tenth, a second
    // of the delay or its end, a clock crossing lowTimeMs, the flag. 0 when that is overdue.
    // Nothing while no clock runs.
    std::optional<dmNextChange> NextChange(int lowTimeMs) const;

    // The log entries of what happened since the last ClearLog: moves, pauses and resumptions, a
    // new period, a fallen flag, and the corrections the caller notes.
    const std::vector<dmLogEntry>& GetLog() const { return log; }
    void ClearLog() { log.clear(); }
    // Logs the clocks as they stand now as a correction made by hand.
    void NoteCorrection();

    dmPosition PositionToMove() const;
    dmControlState GetState() const { return current->GetState(); }
    // Whether a clock has run since the game was set up at its start (or reset): false for a game
    // not started, true for one under way, paused, or halted by a flag. A game that comes back
    // paused has started; one that comes back stopped has not.
    bool HasStarted() const { return started; }
    bool IsRunning() const { return current->IsRunning(); }
    const dmTimeControl& GetCurrent() const { return *current; }
    const dmSetting& GetCurrentSetting() const { return periods[static_cast<size_t>(GetPeriodNumber() - 1)]; }
    int GetPeriodNumber() const { return chain.GetCurrentNumber(); }
    bool IsTournament() const { return periods.size() > 1; }
    int GetPeriodCount() const { return static_cast<int>(periods.size()); }
    // The definitions of the chain's periods, in order.
    const std::vector<dmSetting>& GetPeriods() const { return periods; }
    const dmPlayerClock& GetClock(dmSide side) const { return clocks[side]; }
    dmPosition GetWhitePosition() const { return whitePosition; }

private:
    void BuildChain();
    // Run without the resumption's log entry when `note` is false.
    bool Start(bool note);
    long long Elapsed() const;
    void ChargeMove();
    void Note(dmLogKind kind, dmSide side, int tookMs);

    std::vector<dmSetting> periods;
    dmTimeControlList chain;
    dmTimeControl* current = nullptr;
    dmStopwatch stopwatch;
    dmPerSide<dmPlayerClock> clocks;
    std::array<dmClockView*, 2> faces{}; // by position: left, right
    dmPosition whitePosition = dmPosition::Left;
    long long moveStart = 0; // stopwatch reading when the running move began
    int shownElapsed = 0;    // of the running move, as the last Tick (or Run) showed it
    const dmTimeSource* source;
    std::vector<dmLogEntry> log;
    bool flagNoted = false; // the fallen flag of the running move is in the log
    bool started = false;
    dmFlagState flags;
    bool frozen = false;
    // What Undo brings back: the game as it was just before the key (its move's time up to the
    // key) and the stopwatch then, or the game before a Reset.
    struct UndoPoint
    {
        dmSavedGame before;
        long long reading = 0;
        bool reset = false;
    };
    std::optional<UndoPoint> undo;
    // At the last CheckSleep (or the start of running): both counts and the stopwatch reading.
    long long lastNow = 0;
    long long lastBoot = 0;
    long long lastReading = 0;
};
