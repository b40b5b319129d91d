/*
 * Drives a two-player game from key presses and timer ticks, keeping the stopwatch, the current
 * period, both clocks, the faces and the settings store in step. The constructor loads the store,
 * and RebuildChain turns its records into periods and goes to the saved one. While a clock runs,
 * PlayerKey, Notify and PauseGame measure the move by the stopwatch and hand it, negated, to the
 * current period. An expired tick halts, announces and resets the game. Time must be measured
 * before it is charged, and charged before the store is saved.
 */
#include "engine/gametimer.h"

#include <algorithm>

#include "app/app.h"
#include "app/frame.h"
#include "display/backbuffer.h"
#include "display/clockface.h"
#include "display/statuspanel.h"
#include "engine/saturate.h"
#include "engine/timeadjuster.h"
#include "engine/timecontrol.h"
#include "engine/timecontrollist.h"
#include "engine/timesource.h"
#include "settings/settingsstore.h"

namespace
{
// The presets hold at most three periods; a hand-edited count must not build more.
constexpr int maxPeriods = 3;
constexpr int tickMs = 50;
} // namespace

dmGameTimer::dmGameTimer(dmApp& application) : dmGameTimer(application, dmTimeSource::Steady())
{
}

// The faces, the panel and the loaded store must exist before RebuildChain, which attaches the
// faces, reads the records and fills the panel.
dmGameTimer::dmGameTimer(dmApp& application, const dmTimeSource& timeSource)
    : stopwatch(timeSource), app(application)
{
    wxWindow* window = app.frame;
    int width = 0;
    int height = 0;
    window->GetClientSize(&width, &height);
    leftFace = std::make_unique<dmClockFace>(0, 0, window, width, height);
    rightFace = std::make_unique<dmClockFace>(1, 1, window, width, height);
    statusPanel = new dmStatusPanel(window);
    store = std::make_unique<dmSettingsStore>();
    store->LoadAll();
    RebuildChain();
}

dmGameTimer::~dmGameTimer()
{
    // The qualified name matters: this class's own Stop halts the game and leaves the wxTimer
    // ticking.
    wxTimer::Stop();
}

void dmGameTimer::SampleMove()
{
    moveElapsed = dmTime(dmSaturate(stopwatch.Read() - moveStart.GetMilliseconds()));
}

// Samples first and moves the start after; the other order would measure zero. With a start of
// 4000 and a reading of 9000, moveElapsed becomes 5000 and moveStart 9000.
void dmGameTimer::ChargeMove()
{
    SampleMove();
    moveStart = dmTime(dmSaturate(stopwatch.Read()));
}

void dmGameTimer::AttachFaces()
{
    if (store->whitesSide == 0)
    {
        whiteClock.AttachFace(leftFace.get());
        blackClock.AttachFace(rightFace.get());
    }
    else
    {
        whiteClock.AttachFace(rightFace.get());
        blackClock.AttachFace(leftFace.get());
    }
}

void dmGameTimer::RebuildChain()
{
    chain.reset();
    const int saved = store->controlNum;

    dmSetting* record = store->First();
    store->Select(record);
    chain = std::make_unique<dmTimeControlList>();
    int sum = 0;
    // The count is read again after every pass, as each record carries its own; at least one
    // period is always built and never more than the presets can hold.
    for (int built = 0; built == 0 || (built < store->numControls && built < maxPeriods); ++built)
    {
        auto* period = new dmTimeControl(dmCreateAdjuster(record->controlType, record->duration));
        current = period;
        period->SetClock(0, &whiteClock);
        period->SetClock(1, &blackClock);
        AttachFaces();
        period->SetTurn(0);
        // Move limits count from the start of the game: periods of 40 and 20 moves end at moves 40
        // and 60.
        sum = dmSaturatingAdd(sum, record->movesRequired);
        period->SetLastMove(sum);
        period->SetStartTime(0, record->whiteStartTime);
        period->SetStartTime(1, record->blackStartTime);
        chain->Append(period);
        store->Select(store->Next());
        record = store->current;
    }
    AttachFaces();

    store->Select(store->First());
    // Together with the Advance below, a saved number of 2 advances twice and moves the store on
    // once, so period and record match. Zero or less still advances once.
    for (int n = std::min(saved, maxPeriods) - 1; n >= 1; --n)
    {
        current = chain->Advance();
        store->Select(store->Next());
    }
    current = chain->Advance();
    store->controlNum = saved;

    current->SetTurn(store->whosTurn != 0 ? 1 : 0);
    whiteClock.ResetTo(store->whiteCurrentTime);
    blackClock.ResetTo(store->blackCurrentTime);
    whiteClock.SetMoveNumber(store->whiteMoveNum);
    blackClock.SetMoveNumber(store->blackMoveNum);
    whiteClock.SetSideIndex(0);
    blackClock.SetSideIndex(1);
    // Any other level leaves the state the new period was built with. Freezing before ChargeMove
    // makes the restored move start at the frozen reading, with nothing used yet.
    if (store->activityLevel == 0 || store->activityLevel == 1)
    {
        current->SetState(store->activityLevel == 0 ? Stopped : Paused);
        stopwatch.Freeze();
        ChargeMove();
    }
    whitesSide = store->whitesSide;
    whiteClock.Add(dmTime(0));
    blackClock.Add(dmTime(0));
    UpdateStatus();
}

int dmGameTimer::SideToMovePosition() const
{
    if (current->GetTurn() == 0)
        return whitesSide != 0 ? 1 : 0;
    return whitesSide != 1 ? 1 : 0;
}

void dmGameTimer::PlayerKey(int position)
{
    if (position != SideToMovePosition())
        return;
    const bool moving = current->IsRunning();
    if (moving)
    {
        {
            // A move changes both faces in several places; they reach the screen as one picture,
            // before the game is written to disk.
            const dmBackBuffer::Batch batch(dmBackBuffer::For(app.frame));
            ChargeMove();
            const bool complete = current->MoveDone(-moveElapsed.GetMilliseconds());
            if (complete)
            {
                current = chain->Advance();
                current->SetClock(0, &whiteClock);
                current->SetClock(1, &blackClock);
                current->SetTurn(0);
                // This moves store->current to the new period's record, which the redraw in
                // RunGame then shows.
                SaveToStore();
                // Stopped makes RunGame below start the new period with Begin(false) instead of
                // taking it for a running one.
                current->SetState(Stopped);
                stopwatch.Freeze();
                ChargeMove();
            }
        }
        SaveProgress();
    }
    RunGame();
}

void dmGameTimer::RunGame()
{
    const dmControlState state = current->GetState();
    if (state == Paused || state == Stopped)
    {
        stopwatch.Continue();
        RedrawAll();
    }
    if (state == Running)
        return;
    current->Begin(state == Paused);
    Start(tickMs, wxTIMER_CONTINUOUS);
}

void dmGameTimer::PauseGame()
{
    if (!current->IsRunning())
        return;
    // SampleMove, not ChargeMove: moveStart stays, so a move paused after 4000 ms goes on from
    // 4000 when resumed.
    SampleMove();
    current->Pause(-moveElapsed.GetMilliseconds());
    stopwatch.Freeze();
    SaveProgress();
}

void dmGameTimer::Notify()
{
    // The timer runs on while the game is stopped or paused; such ticks charge nothing.
    if (!current->IsRunning())
        return;
    bool expired = false;
    {
        // One paint for the tick, also when both clocks change (the hourglass).
        const dmBackBuffer::Batch batch(dmBackBuffer::For(app.frame));
        SampleMove();
        expired = current->Tick(-moveElapsed.GetMilliseconds());
    }
    if (expired)
    {
        Stop();
        // The turn is read before ResetGame, which rebuilds the chain and sets the turn from the
        // store.
        const int turn = current->GetTurn();
        announcing = true;
        app.AnnounceExpiry(turn);
        announcing = false;
        ResetGame();
    }
}

void dmGameTimer::Stop()
{
    if (current->GetState() == Stopped)
        return;
    ChargeMove();
    current->Halt(-moveElapsed.GetMilliseconds());
    stopwatch.Freeze();
    moveStart = dmTime(0);
    moveElapsed = dmTime(0);
}

void dmGameTimer::ResetGame()
{
    // SaveToStore may have left the store on a later period's record; a settingType of 0 goes back
    // to the first before the reset.
    if (store->current->settingType == 0)
        store->Select(store->userTournament1);
    store->ResetGameState();
    RebuildChain();
    RedrawAll();
    SaveProgress();
}

bool dmGameTimer::IsClockRunning() const
{
    return current->IsRunning();
}

int dmGameTimer::GetCurrentNumber() const
{
    return chain->GetCurrentNumber();
}

void dmGameTimer::RecordActivity()
{
    store->activityLevel = current->GetState();
}

// The times are the displayed ones, so elapsed time must be charged first. The activity level is
// left alone, and period 1 leaves store->current as it stands.
void dmGameTimer::SaveToStore()
{
    store->controlNum = chain->GetCurrentNumber();
    if (store->controlNum == 2)
        store->current = store->userTournament2;
    else if (store->controlNum == 3)
        store->current = store->userTournament3;
    store->whiteCurrentTime = whiteClock.GetDisplayed();
    store->blackCurrentTime = blackClock.GetDisplayed();
    store->whiteMoveNum = whiteClock.GetMoveNumber();
    store->blackMoveNum = blackClock.GetMoveNumber();
    store->whitesSide = whitesSide;
    store->whosTurn = current->GetTurn();
}

// Returns the live store, not a copy, so later saves show through the reference.
dmSettingsStore& dmGameTimer::SnapshotStore()
{
    SaveToStore();
    return *store;
}

// Unlike SaveProgress, this writes the activity level as it stands in the store; RecordActivity
// updates it.
void dmGameTimer::SaveGame()
{
    SaveToStore();
    store->SaveAll();
}

void dmGameTimer::SaveProgress()
{
    // The activity level saved is the one the game would come back in: a running game is
    // restored paused, with the time charged up to this moment.
    const int recorded = store->activityLevel;
    SaveToStore();
    store->activityLevel = current->GetState() == Stopped ? 0 : 1;
    store->SaveState();
    store->activityLevel = recorded;
    dmSettingsStore::FlushConfig();
}

void dmGameTimer::ShowClocks()
{
    whiteClock.Show();
    blackClock.Show();
    whiteClock.Add(dmTime(0));
    blackClock.Add(dmTime(0));
    RedrawAll();
}

void dmGameTimer::RedrawAll()
{
    UpdateStatus();
    leftFace->Redraw();
    rightFace->Redraw();
}

// Shows store->current, not the period itself, so the two must stay in step. A settingType of 1
// shows control number 0.
void dmGameTimer::UpdateStatus()
{
    const dmSetting* record = store->current;
    statusPanel->RefreshLegend();
    statusPanel->ShowControlNumber(record->settingType == 1 ? 0 : store->controlNum);
    statusPanel->ShowControlType(record->controlType);
    statusPanel->ShowDuration(record->duration);
    statusPanel->ShowMoves(record->movesRequired);
}
