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

    // The last seconds of a byo-yomi period that tick.
    static constexpr int tickingSeconds = 5;

private:
    void Play(dmSound sound);
    // A tick for each of the last seconds of the running byo-yomi period.
    void TickPeriod(const dmGame& game);

    dmPreferences preferences;
    dmLowTimeWatch watch;
    std::unique_ptr<dmSoundSink> desktop;
    dmSoundSink* testSink = nullptr;
    // The whole second of each side's period that last ticked; -1: none since it was above them.
    dmPerSide<int> ticked{-1, -1};
};
