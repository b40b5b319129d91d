#include "engine/game.h"

#include <algorithm>

#include "engine/saturate.h"
#include "engine/timeadjuster.h"
#include "engine/timesource.h"

namespace
{
// A preset holds at most three periods.
constexpr size_t maxPeriods = 3;
// A late tick is not a sleep: the boot-time count must run ahead by more than this.
constexpr long long sleepThresholdMs = 2000;
} // namespace

dmGame::dmGame(const dmTimeSource& timeSource) : stopwatch(timeSource), source(&timeSource)
{
    clocks[dmSide::White].SetSideIndex(dmIndex(dmSide::White));
    clocks[dmSide::Black].SetSideIndex(dmIndex(dmSide::Black));
    periods.push_back(dmSetting{});
    BuildChain();
}

void dmGame::AttachFaces(dmClockView* left, dmClockView* right)
{
    faces = {left, right};
    const size_t white = static_cast<size_t>(dmIndex(whitePosition));
    clocks[dmSide::White].AttachFace(faces[white]);
    clocks[dmSide::Black].AttachFace(faces[1 - white]);
}

void dmGame::Setup(const std::vector<dmSetting>& chainPeriods, const dmSavedGame& saved)
{
    periods.assign(chainPeriods.begin(), chainPeriods.begin() + std::min(chainPeriods.size(), maxPeriods));
    if (periods.empty())
        periods.push_back(dmSetting{});
    Restore(saved);
}

void dmGame::BuildChain()
{
    chain = dmTimeControlList();
    int lastMove = 0;
    for (const dmSetting& setting : periods)
    {
        auto period = std::make_unique<dmTimeControl>(dmCreateAdjuster(setting.mode, setting.duration, setting.overtimeCount));
        period->SetClock(dmSide::White, &clocks[dmSide::White]);
        period->SetClock(dmSide::Black, &clocks[dmSide::Black]);
        lastMove = dmSaturatingAdd(lastMove, setting.movesRequired);
        period->SetLastMove(lastMove);
        period->SetStartTime(dmSide::White, setting.startTime[dmSide::White]);
        period->SetStartTime(dmSide::Black, setting.startTime[dmSide::Black]);
        chain.Append(std::move(period));
    }
}

void dmGame::Restore(const dmSavedGame& saved)
{
    BuildChain();
    current = chain.Enter(saved.period);
    whitePosition = saved.whitePosition;
    AttachFaces(faces[0], faces[1]);
    current->SetTurn(saved.toMove);
    const bool paused = saved.state == dmControlState::Paused;
    const bool moveGoesOn = paused && saved.moveElapsed > 0;
    for (dmSide side : dmBothSides)
    {
        clocks[side].ResetTo(moveGoesOn ? saved.committed[side] : saved.time[side]);
        clocks[side].SetOvertime(saved.overtime[side]);
        clocks[side].SetMoveNumber(saved.moveNumber[side]);
        clocks[side].Add(dmTime(0));
        // A delay shown belongs to the move being left; a move that goes on shows its own again.
        clocks[side].ShowDelay(0);
    }
    // A game comes back halted; the side to move's key resumes a paused move, or starts the
    // period afresh when the game was stopped.
    current->SetState(paused ? dmControlState::Paused : dmControlState::Stopped);
    current->ShowOvertime();
    flags = saved.flags;
    // Only a game whose flag fell can be held at it.
    frozen = saved.frozen && flags.Any();
    if (flags.inLastPeriod)
        current->StopAddingTime();
    started = paused || frozen;
    flagNoted = false;
    undo.reset();
    stopwatch.Freeze();
    ChargeMove();
    if (moveGoesOn)
    {
        moveStart -= saved.moveElapsed;
        current->Pause(-saved.moveElapsed);
    }
}

dmSavedGame dmGame::Snapshot() const
{
    dmSavedGame saved;
    for (dmSide side : dmBothSides)
    {
        saved.time[side] = clocks[side].GetDisplayed();
        saved.committed[side] = clocks[side].GetRemaining();
        saved.moveNumber[side] = clocks[side].GetMoveNumber();
        saved.overtime[side] = clocks[side].GetOvertime();
    }
    saved.toMove = current->GetTurn();
    const bool stopped = current->GetState() == dmControlState::Stopped;
    saved.state = stopped ? dmControlState::Stopped : dmControlState::Paused;
    saved.moveElapsed = stopped ? 0 : dmSaturate(Elapsed());
    saved.whitePosition = whitePosition;
    saved.period = GetPeriodNumber();
    saved.flags = flags;
    saved.frozen = frozen;
    return saved;
}

void dmGame::Reset()
{
    std::optional<UndoPoint> before;
    if (started && !frozen)
        before = UndoPoint{Snapshot(), 0, true};
    Restore(dmStartOfGame(periods.front(), whitePosition));
    undo = before;
}

void dmGame::Freeze()
{
    Halt();
    frozen = true;
    undo.reset();
}

bool dmGame::Undo()
{
    if (!undo)
        return false;
    UndoPoint point = *undo;
    if (point.reset)
    {
        Restore(point.before);
        NoteCorrection();
        return true;
    }
    const bool running = current->IsRunning();
    // Only time that ran counts: the stopwatch stands still while the game is paused.
    dmSavedGame& back = point.before;
    back.moveElapsed = dmSaturate(back.moveElapsed + (stopwatch.Read() - point.reading));
    back.state = dmControlState::Paused;
    Restore(back);
    if (running)
        Start(false);
    NoteCorrection();
    return true;
}

void dmGame::ShowClocks()
{
    for (dmSide side : dmBothSides)
    {
        clocks[side].Show();
        clocks[side].Add(dmTime(0));
    }
    // A move paused in the middle shows what is left of it.
    if (current->GetState() == dmControlState::Paused)
        current->Pause(-dmSaturate(Elapsed()));
}

long long dmGame::Elapsed() const
{
    return stopwatch.Read() - moveStart;
}

void dmGame::ChargeMove()
{
    moveStart = stopwatch.Read();
    // The faces show the times the move starts with.
    shownElapsed = 0;
}

dmPosition dmGame::PositionToMove() const
{
    return current->GetTurn() == dmSide::White ? whitePosition : dmOther(whitePosition);
}

void dmGame::Note(dmLogKind kind, dmSide side, int tookMs)
{
    dmLogEntry entry;
    entry.kind = kind;
    entry.side = side;
    entry.moveNumber = clocks[side].GetMoveNumber();
    entry.tookMs = tookMs;
    for (dmSide each : dmBothSides)
        entry.leftMs[each] = clocks[each].GetDisplayed().GetMilliseconds();
    entry.period = GetPeriodNumber();
    log.push_back(entry);
}

void dmGame::NoteCorrection()
{
    Note(dmLogKind::Correction, current->GetTurn(), current->GetState() == dmControlState::Stopped ? 0 : dmSaturate(Elapsed()));
}

dmGame::KeyResult dmGame::PlayerKey(dmPosition position)
{
    KeyResult result;
    if (frozen || position != PositionToMove())
        return result;
    if (current->IsRunning())
    {
        const int elapsed = dmSaturate(Elapsed());
        // A key is judged by the stopwatch when it is handled, not by the last tick: a busy
        // machine may hand over a key that came after zero before the tick that would have seen
        // the flag.
        if (current->Expired(-elapsed))
        {
            result.flagFell = Tick();
            return result;
        }
        UndoPoint before{Snapshot(), stopwatch.Read(), false};
        ChargeMove();
        flagNoted = false;
        result.moved = true;
        const dmSide mover = current->GetTurn();
        const int moveNumber = clocks[mover].GetMoveNumber();
        const int period = GetPeriodNumber();
        const bool complete = current->MoveDone(-elapsed);
        // The clocks as the move left them (an increment given before the next move included),
        // before the next period adds its time: that is the period entry's, so that a period's
        // moves add up to what its clocks lost.
        Note(dmLogKind::Move, mover, elapsed);
        dmLogEntry& moveEntry = log.back();
        moveEntry.moveNumber = moveNumber;
        moveEntry.period = period;
        for (dmSide side : dmBothSides)
            moveEntry.leftMs[side] = clocks[side].GetRemaining().GetMilliseconds();
        if (complete)
        {
            result.periodChanged = true;
            current = chain.Advance();
            current->SetClock(dmSide::White, &clocks[dmSide::White]);
            current->SetClock(dmSide::Black, &clocks[dmSide::Black]);
            current->SetTurn(dmSide::White);
            current->SetState(dmControlState::Stopped);
            current->ShowOvertime();
            stopwatch.Freeze();
            ChargeMove();
        }
        result.started = Run();
        if (complete)
            Note(dmLogKind::Period, dmSide::White, 0);
        undo = before;
        return result;
    }
    result.started = Run();
    return result;
}

bool dmGame::Run()
{
    // A clock that starts or resumes begins what a key can no longer take back.
    if (frozen || current->IsRunning())
        return false;
    undo.reset();
    return Start(true);
}

bool dmGame::Start(bool note)
{
    const dmControlState state = current->GetState();
    if (state == dmControlState::Running)
        return false;
    stopwatch.Continue();
    started = true;
    current->Begin(state == dmControlState::Paused);
    if (state == dmControlState::Paused && note)
        Note(dmLogKind::Resume, current->GetTurn(), dmSaturate(Elapsed()));
    // The faces show the move as it stood when it was paused, or its start.
    shownElapsed = dmSaturate(Elapsed());
    // A sleep counts only while a clock runs: the time stopped or paused before is none.
    lastNow = source->NowMs();
    lastBoot = source->BootMs();
    lastReading = stopwatch.Read();
    return true;
}

bool dmGame::Pause()
{
    if (!current->IsRunning())
        return false;
    current->Pause(-dmSaturate(Elapsed()));
    stopwatch.Freeze();
    Note(dmLogKind::Pause, current->GetTurn(), dmSaturate(Elapsed()));
    return true;
}

void dmGame::Halt()
{
    if (current->GetState() == dmControlState::Stopped)
        return;
    const int elapsed = dmSaturate(Elapsed());
    current->Halt(-elapsed);
    stopwatch.Freeze();
    ChargeMove();
}

bool dmGame::Tick()
{
    if (!current->IsRunning())
        return false;
    const int elapsed = dmSaturate(Elapsed());
    const bool expired = current->Tick(-elapsed);
    shownElapsed = elapsed;
    if (expired && !flagNoted)
    {
        flagNoted = true;
        const dmSide side = current->GetTurn();
        flags.fallen[side] = true;
        if (!flags.first)
            flags.first = side;
        if (static_cast<size_t>(GetPeriodNumber()) == chain.GetCount())
        {
            flags.inLastPeriod = true;
            current->StopAddingTime();
        }
        Note(dmLogKind::Flag, side, elapsed);
    }
    return expired;
}

long long dmGame::CheckSleep()
{
    if (!current->IsRunning())
        return 0;
    const long long now = source->NowMs();
    const long long boot = source->BootMs();
    const long long slept = (boot - lastBoot) - (now - lastNow);
    if (slept > sleepThresholdMs)
    {
        // Nobody played while the machine slept, nor while it went to sleep unnoticed: the move
        // is charged up to the last tick the game saw.
        current->Pause(-dmSaturate(lastReading - moveStart));
        stopwatch.FreezeAt(lastReading);
        Note(dmLogKind::Pause, current->GetTurn(), dmSaturate(lastReading - moveStart));
        return slept;
    }
    lastNow = now;
    lastBoot = boot;
    lastReading = stopwatch.Read();
    return 0;
}

std::optional<dmNextChange> dmGame::NextChange(int lowTimeMs) const
{
    if (!current->IsRunning())
        return std::nullopt;
    dmNextChange next = dmNextChangeOf(*current, shownElapsed, lowTimeMs);
    next.inMs = std::max(0LL, next.inMs - (Elapsed() - shownElapsed));
    return next;
}
