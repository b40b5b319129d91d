#pragma once

#include <string>
#include <vector>

#include "engine/clockview.h"
#include "engine/time.h"

// Stands in for the clock face: writes down every call as text, so that a test can compare what
// reached the face, with which values and in which order.
class RecordingView : public dmClockView
{
public:
    std::vector<std::string> calls;

    void SetSideIndex(int i) override { Log("SetSideIndex " + std::to_string(i)); }
    void SetShown(int flag) override { Log("SetShown " + std::to_string(flag)); }
    void ShowTime(const dmTime& t) override
    {
        Log("ShowTime " + std::to_string(t.GetMilliseconds()) + " " + std::to_string(t.GetHours()) + ":" +
            std::to_string(t.GetMinutes()) + ":" + std::to_string(t.GetSeconds()) + "." +
            std::to_string(t.GetTenths()));
    }
    void ShowMoveNumber(int n) override { Log("ShowMoveNumber " + std::to_string(n)); }
    void SetToMove(bool flag) override { Log(std::string("SetToMove ") + (flag ? "1" : "0")); }
    void ShowActive() override { Log("ShowActive"); }
    void ShowIdle() override { Log("ShowIdle"); }
    void ShowDelay(int seconds) override { Log("ShowDelay " + std::to_string(seconds)); }
    void ShowOvertime(const dmOvertimeShown& line) override
    {
        Log("ShowOvertime " + std::to_string(line.count) + (line.active ? " active" : ""));
    }

    // The calls since the last Take, which are then forgotten.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

private:
    void Log(std::string call) { calls.push_back(std::move(call)); }
};
