#pragma once

#include <memory>

#include "engine/mode.h"
#include "engine/overtime.h"
#include "engine/side.h"
#include "engine/time.h"

class dmPlayerClock;
class dmTimeAdjuster;

// The run state of a game. The numbers are the ones the configuration file stores.
enum class dmControlState
{
    Stopped = 0,
    Paused = 1,
    Running = 2,
};

// The move count of a period that no number of moves ends: the built-in presets hold it, and
// any count above dmMovesWithoutLimit reads as no limit (no game gets that far). The settings
// dialog shows such a period's field as dmNoMoveLimitShown.
inline constexpr int dmNoMoveLimit = 32768;
inline constexpr int dmMovesWithoutLimit = 32000;
inline constexpr int dmNoMoveLimitShown = 32767;

// What a running move shows at a moment of it, as a tick then would show it.
struct dmMoveShown
{
    int moverMs = 0;
    int waiterMs = 0;
    int delayLeftMs = 0; // of the move's free delay
    bool expired = false;
    dmOvertimeShown overtime; // the mover's

    bool operator==(const dmMoveShown&) const = default;
};

// One time-control period: who is to move, the two clocks, the move that ends the period, the
// start times, and the adjuster that charges the time.
class dmTimeControl
{
public:
    explicit dmTimeControl(std::unique_ptr<dmTimeAdjuster> adjuster);
    ~dmTimeControl();
    dmTimeControl(const dmTimeControl&) = delete;
    dmTimeControl& operator=(const dmTimeControl&) = delete;

    void SetClock(dmSide side, dmPlayerClock* clock) { clocks[side] = clock; }
    dmPlayerClock* GetClock(dmSide side) const { return clocks[side]; }
    void SetTurn(dmSide turn);
    dmSide GetTurn() const { return turn; }
    void SetStartTime(dmSide side, const dmTime& time) { startTimes[side] = time; }
    const dmTime& GetStartTime(dmSide side) const { return startTimes[side]; }
    void SetLastMove(int n) { lastMove = n; }
    int GetLastMove() const { return lastMove; }
    dmPlayerClock* GetMover() const { return clocks[turn]; }
    dmPlayerClock* GetWaiter() const { return clocks[dmOther(turn)]; }
    dmMode GetMode() const;
    int GetAmount() const;
    dmControlState GetState() const { return state; }
    void SetState(dmControlState s) { state = s; }
    bool IsRunning() const { return state == dmControlState::Running; }
    // From now on the period gives no increment and no delay to either side: its time counts as
    // plain time (once a flag has fallen in the last period). The hourglass and the gong, which
    // give nothing, keep their rule.
    void StopAddingTime();
    bool AddsTime() const { return plain == nullptr; }

    void Begin(bool resuming);
    // Whether a move of delta (negative) has used up the mover's time, as its adjuster counts it.
    bool Expired(int delta) const;
    bool Tick(int delta);
    // What a tick at delta (negative) into the running move would show; nothing is drawn.
    dmMoveShown ShownAt(int delta) const;
    void Pause(int delta);
    void Halt(int delta);
    bool MoveDone(int delta);
    // Tells both faces of the overtime as the clocks stand between moves.
    void ShowOvertime() const;

private:
    // The adjuster that charges the clocks now: the period's, or plain time once none is added.
    dmTimeAdjuster& Charging() const { return plain ? *plain : *adjuster; }

    std::unique_ptr<dmTimeAdjuster> adjuster;
    std::unique_ptr<dmTimeAdjuster> plain;
    dmPerSide<dmTime> startTimes;
    dmPerSide<dmPlayerClock*> clocks;
    dmSide turn = dmSide::White;
    dmControlState state = dmControlState::Stopped;
    int lastMove = dmNoMoveLimit;
};
