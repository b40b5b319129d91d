#pragma once

#include <memory>
#include <optional>

#include "app/speech.h"
#include "engine/side.h"
#include "engine/spokentime.h"
#include "engine/timecontrol.h"

class dmGame;

// The clock's voice: a side's time on request, and, while announcements are on, the calls of the
// side to move's last minutes, a fallen flag, the pause and the resumption, and a new period.
// Everything is handed to the speech sink at the moment it happens, which never waits.
class dmAnnouncer
{
public:
    // Tests put a recorder here; nullptr goes back to the desktop's speech (made at its first use).
    void SetSpeechSink(dmSpeechSink* sink) { testSink = sink; }
    void SetAnnouncing(bool on) { announcing = on; }

    // The time of the side to move, or of the other side, with the state of its period.
    void SayTime(const dmGame& game, bool sideToMove);
    // After anything that changes the times, the side to move, the run state or the period.
    void Observe(const dmGame& game);
    void FlagFell(dmSide side);
    // A game starts afresh: nothing of the last one is compared with it.
    void NewGame() { last.reset(); }

private:
    struct Seen
    {
        dmControlState state;
        int period;
        dmSide turn;
        int moverMs;
    };

    void Say(const wxString& text);

    bool announcing = false;
    std::optional<Seen> last;
    std::unique_ptr<dmSpeechSink> desktop;
    dmSpeechSink* testSink = nullptr;
};

// What a side's period is in, for the spoken and the screen reader's texts.
dmSpokenPeriod dmSpokenPeriodOf(const dmGame& game, dmSide side);
