#pragma once

class dmTimeSource;

// A millisecond stopwatch whose freezes do not nest: one Continue always ends a freeze.
// The live reading runs on from its origin even while the reading is frozen.
class dmStopwatch
{
public:
    explicit dmStopwatch(const dmTimeSource& source);

    void Start(long long startAt = 0); // origin = now - startAt; not frozen
    void Freeze();                     // frozen value = live reading
    void FreezeAt(long long reading);  // frozen value = an earlier reading
    void Continue();                   // Start at the frozen value (0 when not frozen)
    long long Read() const;            // frozen value while frozen, else the live reading
    bool IsFrozen() const { return frozen; }

private:
    long long Live() const;

    const dmTimeSource* source;
    long long origin = 0;
    long long frozenValue = 0;
    bool frozen = false;
};
