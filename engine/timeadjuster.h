#pragma once

#include <memory>

#include "engine/mode.h"

class dmPlayerClock;

// The charging policy of one period: what happens to the clocks while a move runs, when it is
// completed, when the clock is halted without a move, and when the period starts. The clocks of
// the side to move (mover) and of the other side (waiter) are handed in; deltas are signed
// millisecond counts, negative when time is taken from the mover. The base class is standard
// time: the running move is shown as a preview, and a halt commits it. An adjuster is made by its
// mode's row of the mode table (dmCreateAdjuster), which hands it the mode it plays.
class dmTimeAdjuster
{
public:
    dmTimeAdjuster(dmMode mode, int amount) : mode(mode), amount(amount) {}
    virtual ~dmTimeAdjuster() = default;
    dmTimeAdjuster(const dmTimeAdjuster&) = delete;
    dmTimeAdjuster& operator=(const dmTimeAdjuster&) = delete;

    dmMode GetMode() const { return mode; }
    // The increment, delay or time per move in milliseconds; 0 for the modes without one.
    int GetAmount() const { return amount; }

    virtual void OnPeriodStart(dmPlayerClock& /*mover*/, dmPlayerClock& /*waiter*/) {}
    virtual void OnTick(dmPlayerClock& mover, dmPlayerClock& waiter, int d);
    virtual void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) = 0;
    virtual void OnHalt(dmPlayerClock& mover, dmPlayerClock& waiter, int d);
    // What a move of d (negative) has cost the mover so far: the flag falls when this uses up the
    // mover's time.
    virtual int Charged(int d) const { return d; }
    // What a move of d has given the waiter so far (the hourglass's sand).
    virtual int Given(int /*d*/) const { return 0; }
    // What is left of the move's free delay after d, in milliseconds.
    virtual int DelayLeft(int /*d*/) const { return 0; }

private:
    const dmMode mode;

protected:
    const int amount;
};

// The adjuster of a mode; the amount is kept by the modes that have one.
std::unique_ptr<dmTimeAdjuster> dmCreateAdjuster(dmMode mode, int amount);

class dmStandardAdjuster : public dmTimeAdjuster
{
public:
    using dmTimeAdjuster::dmTimeAdjuster;
    void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
};

class dmIncrementAdjuster : public dmTimeAdjuster
{
public:
    using dmTimeAdjuster::dmTimeAdjuster;
    void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
};

class dmIncrementBeforeAdjuster : public dmTimeAdjuster
{
public:
    using dmTimeAdjuster::dmTimeAdjuster;
    void OnPeriodStart(dmPlayerClock& mover, dmPlayerClock& waiter) override;
    void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
};

class dmBronsteinAdjuster : public dmTimeAdjuster
{
public:
    using dmTimeAdjuster::dmTimeAdjuster;
    void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
};

class dmHourglassAdjuster : public dmTimeAdjuster
{
public:
    using dmTimeAdjuster::dmTimeAdjuster;
    void OnTick(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    void OnHalt(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    int Given(int d) const override;
};

class dmGongAdjuster : public dmTimeAdjuster
{
public:
    using dmTimeAdjuster::dmTimeAdjuster;
    void OnPeriodStart(dmPlayerClock& mover, dmPlayerClock& waiter) override;
    void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
};

// Simple delay: the first `amount` of every move is free and the main time stands still until it
// has passed; then the time counts down. Unused delay is lost, so the clock never gains. While the
// delay runs the mover's face is told what is left of it (and told 0 when it is over).
class dmDelayAdjuster : public dmTimeAdjuster
{
public:
    using dmTimeAdjuster::dmTimeAdjuster;
    void OnTick(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    void OnHalt(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    int Charged(int d) const override;
    int DelayLeft(int d) const override;
};
