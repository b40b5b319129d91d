#pragma once

#include "engine/overtime.h"

class dmTime;

// What a player clock needs from the face that shows it. The clock face implements it; the
// engine stays free of any drawing code, and tests can record what reaches the face.
class dmClockView
{
public:
    virtual ~dmClockView() = default;

    virtual void SetSideIndex(int sideIndex) = 0;
    virtual void SetShown(int flag) = 0;
    virtual void ShowTime(const dmTime& time) = 0;
    virtual void ShowMoveNumber(int moveNumber) = 0;
    virtual void SetToMove(bool flag) = 0;
    virtual void ShowActive() = 0;
    virtual void ShowIdle() = 0;
    // The whole seconds of a running delay still to come (rounded up); 0 when no delay runs.
    virtual void ShowDelay(int seconds) = 0;
    // The line under the move number: the overtime's periods left or moves still to make.
    virtual void ShowOvertime(const dmOvertimeShown& overtime) = 0;
};
