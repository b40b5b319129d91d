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
    virtual int Charged(const dmPlayerClock& /*mover*/, int d) const { return d; }
    // What a move of d has given the waiter so far (the hourglass's sand).
    virtual int Given(int /*d*/) const { return 0; }
    // What is left of the move's free delay after d, in milliseconds.
    virtual int DelayLeft(int /*d*/) const { return 0; }
    // The mover's overtime line after a move of d; the line of a side not moving is the one of d = 0.
    virtual dmOvertimeShown OvertimeAt(const dmPlayerClock& /*mover*/, int /*d*/) const { return {}; }

private:
    const dmMode mode;

protected:
    const int amount;
};

// The adjuster of a mode; the amount is kept by the modes that have one, the count by those with an
// overtime (at least 1).
std::unique_ptr<dmTimeAdjuster> dmCreateAdjuster(dmMode mode, int amount, int count = 0);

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
    int Charged(const dmPlayerClock& mover, int d) const override;
    int DelayLeft(int d) const override;
};

// The modes with an overtime after the main time: the amount is a period's or a block's length,
// the count the number of periods or the moves of a block. What a move has cost is worked out
// from where the mover stood at its start, so that a tick, a pause and a restart all see the same.
class dmOvertimeAdjuster : public dmTimeAdjuster
{
public:
    dmOvertimeAdjuster(dmMode mode, int amount, int count) : dmTimeAdjuster(mode, amount), count(count) {}
    void OnTick(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    void OnHalt(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    int Charged(const dmPlayerClock& mover, int d) const override;
    int GetCount() const { return count; }

protected:
    // The mover's countdown and overtime at a moment of its move.
    struct Moment
    {
        long long shownMs;
        dmOvertime overtime;
    };
    virtual Moment At(const dmPlayerClock& mover, int d) const = 0;
    // Commits the moment: the clock's time and overtime become it.
    static void Commit(dmPlayerClock& mover, const Moment& moment, long long ms);

    const int count;
};

// Byo-yomi: after the main time, `count` periods of `amount`. A move made within a period starts it
// afresh; a period that runs out is spent and the next starts at once; the last running out is the
// flag. What is left of a period never carries over.
class dmByoyomiAdjuster : public dmOvertimeAdjuster
{
public:
    using dmOvertimeAdjuster::dmOvertimeAdjuster;
    void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    dmOvertimeShown OvertimeAt(const dmPlayerClock& mover, int d) const override;

private:
    Moment At(const dmPlayerClock& mover, int d) const override;
    // The periods still in reserve after the running countdown.
    int Spare(const dmOvertime& overtime) const;
};

// Canadian overtime: after the main time, blocks of `count` moves in `amount`. The block's last move
// starts a new block at once, and what was left of the old one is dropped; a block's time running
// out is the flag.
class dmCanadianAdjuster : public dmOvertimeAdjuster
{
public:
    using dmOvertimeAdjuster::dmOvertimeAdjuster;
    void OnMoveDone(dmPlayerClock& mover, dmPlayerClock& waiter, int d) override;
    dmOvertimeShown OvertimeAt(const dmPlayerClock& mover, int d) const override;

private:
    Moment At(const dmPlayerClock& mover, int d) const override;
};
