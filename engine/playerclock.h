#pragma once

#include "engine/overtime.h"
#include "engine/time.h"

class dmClockView;

// One side's clock: committed remaining time, the time last sent to its face, and its move
// counter. Every change of a time or move number is pushed to the attached face at once.
// The highest move number a clock counts to, and the configuration file keeps. No game of chess
// reaches it.
inline constexpr int dmLastMoveNumber = 9999;

class dmPlayerClock
{
public:
    void AttachFace(dmClockView* face);
    void SetSideIndex(int i);
    void Show();
    bool IsShown() const { return shown != 0; }
    bool WouldExpire(int deltaMs) const;
    void Preview(const dmTime& delta);
    // The milliseconds a Preview of delta would show.
    int Previewed(const dmTime& delta) const;
    void Add(const dmTime& delta);
    void ResetTo(const dmTime& value);
    const dmTime& GetRemaining() const { return remaining; }
    const dmTime& GetDisplayed() const { return displayed; }
    // The next move's number, which stops at dmLastMoveNumber: a number past it could not be kept.
    void NextMove();
    void SetMoveNumber(int n);
    int GetMoveNumber() const { return moveNumber; }
    void SetToMove(bool flag);
    bool IsToMove() const { return toMove; }
    void ShowActive();
    void ShowIdle();
    // What is left of a running delay in milliseconds, 0 when none runs. The face hears of it only
    // when the whole seconds it shows change.
    void ShowDelay(int ms);
    // The whole seconds of the running delay the face shows, 0 when none runs.
    int GetDelaySeconds() const { return delaySeconds; }
    // The side's overtime as of the start of its move; only a completed or halted move changes it.
    const dmOvertime& GetOvertime() const { return overtime; }
    void SetOvertime(const dmOvertime& value) { overtime = value; }
    // The face hears of the overtime's line only when it changes.
    void ShowOvertime(const dmOvertimeShown& line);
    const dmOvertimeShown& GetOvertimeShown() const { return overtimeShown; }

private:
    dmClockView* face = nullptr;
    dmTime remaining;
    int moveNumber = 1;
    int sideIndex = 0;
    int shown = 0;
    dmTime displayed;
    bool toMove = false;
    int delaySeconds = 0; // as last sent to the face
    dmOvertime overtime;
    dmOvertimeShown overtimeShown; // as last sent to the face
};
