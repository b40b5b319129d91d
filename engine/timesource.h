#pragma once

// Where the clock's time comes from: a monotonic millisecond count. Wall-clock time must never
// be used, or a clock correction in the middle of a game would add or remove minutes.
class dmTimeSource
{
public:
    virtual ~dmTimeSource() = default;
    virtual long long NowMs() const = 0;

    // The process-wide steady clock.
    static const dmTimeSource& Steady();
};

// A time source that only moves when told to, for tests and simulations.
class dmManualTimeSource : public dmTimeSource
{
public:
    long long NowMs() const override { return now; }
    void Advance(long long ms) { now += ms; }
    void Set(long long ms) { now = ms; }

private:
    long long now = 0;
};
