#pragma once

#include <memory>

#include "app/sound.h"
#include "engine/lowtimewatch.h"
#include "settings/settings.h"

class dmClockFace;
class dmGame;
class wxWindow;

// The low-time warning and the sounds: turns a face's digits red while its side is low on time,
// sounds once when a side first goes low in a period and again when a flag falls, as the
// preferences say.
class dmAlerts
{
public:
    explicit dmAlerts(wxWindow* window);

    // Tests put a recorder here; nullptr goes back to the desktop's sounds.
    void SetSoundSink(dmSoundSink* sink) { testSink = sink; }
    void SetPreferences(const dmPreferences& preferences);
    const dmPreferences& GetPreferences() const { return preferences; }
    // The low-time threshold in force for the period last observed (0: no warning).
    int LowTimeInForce() const { return watch.ThresholdInForce(); }

    // After anything that changes the times or the side to move.
    void Observe(const dmGame& game, dmClockFace& left, dmClockFace& right);
    // A game starts afresh: no face is red, and each side will be announced again.
    void NewGame(dmClockFace& left, dmClockFace& right);
    void FlagFell();

private:
    void Play(dmSound sound);

    dmPreferences preferences;
    dmLowTimeWatch watch;
    std::unique_ptr<dmSoundSink> desktop;
    dmSoundSink* testSink = nullptr;
};
