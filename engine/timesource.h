#pragma once

// Where the clock's time comes from: a monotonic millisecond count. Wall-clock time must never
// be used, or a clock correction in the middle of a game would add or remove minutes.
// The monotonic count stands still while the machine sleeps; the boot-time count runs on. The
// difference of their steps tells that the machine slept, and for how long.
class dmTimeSource
{
public:
    virtual ~dmTimeSource() = default;
    virtual long long NowMs() const = 0;
    // Milliseconds that also count the machine's sleep. A source that cannot tell gives NowMs.
    virtual long long BootMs() const { return NowMs(); }

    // The process-wide steady clock.
    static const dmTimeSource& Steady();
};

// The wall clock, in milliseconds since 1970: for time stamps only (a log line's time of day, a
// broadcast state's `ts`), never for a clock's time.
long long dmWallClockMs();

// A time source that only moves when told to, for tests and simulations.
class dmManualTimeSource : public dmTimeSource
{
public:
    long long NowMs() const override { return now; }
    long long BootMs() const override { return now + asleep; }
    void Advance(long long ms) { now += ms; }
    void Set(long long ms) { now = ms; }
    // The machine sleeps this long: only the boot-time count moves.
    void Sleep(long long ms) { asleep += ms; }

private:
    long long now = 0;
    long long asleep = 0;
};
