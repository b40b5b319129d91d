#pragma once

#include "engine/time.h"

class dmPlayerClock;
class dmTimeAdjuster;

enum dmControlState
{
    Stopped = 0,
    Paused = 1,
    Running = 2,
};

// One time-control period: who is to move, the two clocks, the move that ends the period, the
// start times, and the adjuster that charges the time. Owns its adjuster.
class dmTimeControl
{
public:
    explicit dmTimeControl(dmTimeAdjuster* adjuster);
    ~dmTimeControl();
    dmTimeControl(const dmTimeControl&) = delete;
    dmTimeControl& operator=(const dmTimeControl&) = delete;

    void SetClock(int side, dmPlayerClock* clock);
    dmPlayerClock* GetClock(int side) const; // 0 White's clock, 1 Black's
    void SetTurn(int turn);
    int GetTurn() const { return turn; }
    void SetStartTime(int side, const dmTime& time);
    const dmTime& GetStartTime(int side) const;
    void SetLastMove(int n) { lastMove = n; }
    int GetLastMove() const { return lastMove; }
    dmPlayerClock* GetMover() const { return mover; }
    dmPlayerClock* GetWaiter() const { return waiter; }
    int GetModeCode() const { return modeCode; }
    int GetAmount() const;
    dmControlState GetState() const { return state; }
    void SetState(dmControlState s) { state = s; }
    bool IsRunning() const { return state == Running; }

    void Begin(bool resuming);
    bool Tick(int delta);
    void Pause(int delta);
    void Halt(int delta);
    bool MoveDone(int delta);

private:
    dmTimeAdjuster* adjuster;
    dmTime whiteStart;
    dmTime blackStart;
    int turn = 0;
    dmPlayerClock* mover = nullptr;
    dmPlayerClock* waiter = nullptr;
    dmPlayerClock* whiteClock = nullptr;
    dmPlayerClock* blackClock = nullptr;
    dmControlState state = Stopped;
    int lastMove = 32000;
    int modeCode = 0;
};
