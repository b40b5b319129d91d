#pragma once

#include <memory>

class wxWindow;

// The sounds the clock makes.
enum class dmSound
{
    LowTime, // a side's time went below the warning threshold
    Flag,    // a side's time ran out
    Tick,    // one of the last seconds of a byo-yomi period
};

// Where sounds go. The program plays them through the desktop's event sounds; tests put a
// recorder in its place, as they put a manual clock in place of the steady one.
class dmSoundSink
{
public:
    virtual ~dmSoundSink() = default;
    virtual void Play(dmSound sound) = 0;
};

// The desktop's event sounds (libcanberra), played for the window: the desktop's volume, its
// sound theme and its "event sounds off" setting apply. Without a sound device or sound server a
// sound is simply not heard; nothing fails and nothing is printed.
std::unique_ptr<dmSoundSink> dmDesktopSounds(wxWindow* window);
