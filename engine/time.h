#pragma once

// The most a clock can hold: the faces show two digits of hours, so 99:59:59.9.
inline constexpr int dmMaxClockMs = 99 * 3600000 + 59 * 60000 + 59 * 1000 + 900;

// A signed millisecond count together with its split into hours, minutes, seconds and tenths,
// so that the displays can read the digits without dividing again.
class dmTime
{
public:
    dmTime() = default;
    // Keeps the parts as given (no re-split); the total is computed wide and saturated.
    dmTime(int hours, int minutes, int seconds, int tenths);
    explicit dmTime(int milliseconds);

    void SetMilliseconds(int milliseconds);
    int GetMilliseconds() const { return milliseconds; }
    int GetHours() const { return hours; }
    int GetMinutes() const { return minutes; }
    int GetSeconds() const { return seconds; }
    int GetTenths() const { return tenths; }
    // The same count of milliseconds.
    bool operator==(const dmTime& other) const { return milliseconds == other.milliseconds; }

private:
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int tenths = 0;
    int milliseconds = 0;
};
