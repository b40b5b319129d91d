#include "app/controller.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include <wx/stattext.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "app/alerts.h"
#include "app/announcer.h"
#include "display/accessible.h"
#include "display/backbuffer.h"
#include "display/clockface.h"
#include "display/pausedmark.h"
#include "display/statuspanel.h"
#include "engine/timesource.h"
#include "settings/configfile.h"
#include "settings/gamelogstore.h"

namespace
{
// While a clock runs it is looked at at least this often, even when nothing on it changes: the
// sleep check pauses a move as it stood at the last look.
constexpr long long longestWakeMs = 1000;
} // namespace

dmController::dmController(wxWindow& window, dmControllerListener& listener_, dmSettingsStore& settingsStore,
                           const dmTimeSource& timeSource)
    : frame(window), listener(listener_), store(settingsStore), game(timeSource), clock(timeSource),
      wake([this] { Notify(); })
{
    layoutSize = frame.GetClientSize();
    leftFace = std::make_unique<dmClockFace>(0, 0, &frame, layoutSize.x, layoutSize.y);
    rightFace = std::make_unique<dmClockFace>(1, 1, &frame, layoutSize.x, layoutSize.y);
    pausedMark = std::make_unique<dmPausedMark>(&frame, layoutSize.x, layoutSize.y);
    statusPanel = new dmStatusPanel(&frame);
    for (auto& timer : timers)
        timer = std::make_unique<dmAccessibleTimer>(&frame);
    timers[0]->SetRect(leftFace->FrameRect());
    timers[1]->SetRect(rightFace->FrameRect());
    // The client area is not always the one asked for (a Wayland frame counts its decorations in
    // its size), and windows are resized and made full screen: the layout follows it. A burst of
    // size events is laid out once, when they have all been handled.
    frame.Bind(wxEVT_SIZE, &dmController::OnFrameSize, this);
    settings = store.Load();
    HideZeroHours(settings.preferences.hideZeroHours);
    alerts = std::make_unique<dmAlerts>(&frame);
    alerts->SetPreferences(settings.preferences);
    announcer = std::make_unique<dmAnnouncer>();
    announcer->SetAnnouncing(settings.preferences.announce);
    game.AttachFaces(leftFace.get(), rightFace.get());
    game.Setup(settings.presets.PeriodsOf(settings.choice), settings.game);
    logStore = std::make_unique<dmGameLogStore>(dmGameLogStore::DefaultFolder());
    FindLog();
    UpdateStatus();
}

void dmController::FindLog()
{
    const std::vector<std::string> names = logStore->List();
    logStore->SetNewest(names.empty() ? std::string() : names.back());
    if (names.empty() || !logStore->Read(names.back(), lastLog))
        return;
    // A game at the start of its preset is a new one, whatever the last log says (a reset whose
    // end line was lost).
    if (!lastLog.ended && !dmAtStartOfGame(settings))
    {
        logName = names.back();
        currentLog = std::move(lastLog);
        lastLog = dmGameLog{};
    }
}

void dmController::TakeLog(long long agoMs)
{
    const std::vector<dmLogEntry>& entries = game.GetLog();
    if (entries.empty())
        return;
    const auto taken = static_cast<std::ptrdiff_t>(entries.size());
    const long long nowMs = dmWallClockMs() - agoMs;
    std::string text;
    if (logName.empty())
    {
        const long long now = nowMs / 1000;
        currentLog = dmGameLog{};
        currentLog.started = now;
        logName = logStore->NewName(now);
        resetLogName.clear();
        text = dmGameLogText::Header(now);
    }
    for (dmLogEntry entry : entries)
    {
        entry.timeOfDayMs = nowMs;
        text += dmGameLogText::Line(entry);
        currentLog.entries.push_back(entry);
    }
    game.ClearLog();
    if (boardObserver)
        boardObserver->BoardEvents(std::vector<dmLogEntry>(currentLog.entries.end() - taken, currentLog.entries.end()));
    logStore->Append(logName, text);
    listener.LogChanged();
}

void dmController::EndLog(dmLogEnd why)
{
    TakeLog();
    if (logName.empty())
        return;
    logStore->Append(logName, dmGameLogText::EndLine(why));
    currentLog.ended = true;
    lastLog = std::move(currentLog);
    currentLog = dmGameLog{};
    logName.clear();
}

dmController::~dmController()
{
    frame.Unbind(wxEVT_SIZE, &dmController::OnFrameSize, this);
    wake.Stop();
}

void dmController::OnFrameSize(wxSizeEvent& event)
{
    event.Skip();
    if (relayoutPending)
        return;
    relayoutPending = true;
    // Runs only while the controller is there (the window may close first).
    const wxWeakRef<dmController> self(this);
    frame.CallAfter([self] {
        if (self)
            self->Relayout();
    });
}

dmGame::KeyResult dmController::PlayerKey(dmPosition position)
{
    dmGame::KeyResult result;
    // The clocks held at a flag are for the arbiter to read: no key moves them.
    if (game.IsFrozen())
        return result;
    bool expired = false;
    {
        // A move changes both faces in several places; they reach the screen as one picture,
        // before the game is written to disk.
        const dmBackBuffer::Batch batch(dmBackBuffer::For(&frame));
        if (trace.IsOn())
            tickReadingMs = clock.NowMs();
        result = game.PlayerKey(position);
        // A clock that starts, or a move that begins, shows at once what it shows while it runs
        // (the delay's seconds): the next wake-up is only when that changes.
        if (result.started || result.moved)
            expired = game.Tick();
        alerts->Observe(game, *leftFace, *rightFace);
        announcer->Observe(game);
        if (result.started)
            RedrawAll();
        ShowToScreenReader();
    }
    if (result.flagFell || expired)
    {
        FallenFlag();
        return result;
    }
    // Saved once the next period, if any, has begun: a restart resumes it rather than beginning it
    // again.
    if (result.moved)
        SaveProgress();
    TakeLog();
    ShowPaused();
    SetPauseState(!game.IsRunning(), true);
    Aim();
    return result;
}

void dmController::RunGame()
{
    if (game.IsRunning())
        return;
    bool expired = false;
    {
        const dmBackBuffer::Batch batch(dmBackBuffer::For(&frame));
        game.Run();
        if (trace.IsOn())
            tickReadingMs = clock.NowMs();
        expired = game.Tick();
        alerts->Observe(game, *leftFace, *rightFace);
        announcer->Observe(game);
        RedrawAll();
    }
    TakeLog();
    if (expired)
        FallenFlag();
    else
        Aim();
}

void dmController::TogglePause()
{
    if (game.IsFrozen())
        return;
    if (pauseResumes)
        RunGame();
    else
        PauseGame();
    SetPauseState(!pauseResumes, pauseOffered);
}

void dmController::SetPauseState(bool resumes, bool offered)
{
    if (resumes == pauseResumes && offered == pauseOffered)
        return;
    pauseResumes = resumes;
    pauseOffered = offered;
    listener.StateChanged();
}

void dmController::SetBoardObserver(dmBoardObserver* observer)
{
    boardObserver = observer;
    if (boardObserver)
        boardObserver->BoardMayHaveChanged(game);
}

void dmController::Aim()
{
    inhibitor.Hold(game.IsRunning());
    if (boardObserver)
        boardObserver->BoardMayHaveChanged(game);
    const std::optional<dmNextChange> next = game.NextChange(alerts->LowTimeInForce());
    if (!next)
    {
        wake.Stop();
        return;
    }
    wake.AimIn(std::min(next->inMs, longestWakeMs));
}

void dmController::PauseGame()
{
    if (game.Pause())
        SaveProgress();
    announcer->Observe(game);
    ShowToScreenReader();
    ShowPaused();
    TakeLog();
    Aim();
}

void dmController::HideZeroHours(bool hide)
{
    for (dmClockFace* face : {leftFace.get(), rightFace.get()})
        face->SetHideZeroHours(hide);
}

void dmController::ShowFlags()
{
    const dmFlagState& flags = game.GetFlags();
    const bool both = flags.fallen[dmSide::White] && flags.fallen[dmSide::Black];
    for (dmSide side : dmBothSides)
    {
        const bool white = side == dmSide::White;
        dmClockFace& face = (game.GetWhitePosition() == dmPosition::Left) == white ? *leftFace : *rightFace;
        face.SetFlagMark(!flags.fallen[side]       ? dmFlagMark::none
                         : both && flags.first == side ? dmFlagMark::fallenFirst
                                                       : dmFlagMark::fallen);
    }
}

void dmController::ShowPaused()
{
    const bool paused = game.GetState() == dmControlState::Paused;
    pausedMark->SetShown(paused ? dmGameMark::paused : game.HasStarted() ? dmGameMark::none : dmGameMark::notStarted);
}

void dmController::Notify()
{
    if (trace.IsOn())
        trace.Write("wake", wake.GetAimedAtUs(), dmWakeTrace::NowUs());
    Tick();
    Aim();
}

void dmController::Tick()
{
    if (!game.IsRunning())
        return;
    if (const long long slept = game.CheckSleep())
    {
        SaveProgress();
        announcer->Observe(game);
        TakeLog(slept);
        ShowPaused();
        SetPauseState(!game.IsRunning(), true);
        listener.SleepNoticed(slept);
        return;
    }
    const int before = trace.IsOn() ? game.GetCurrent().GetMover()->GetDisplayed().GetMilliseconds() : 0;
    bool expired = false;
    {
        // One paint for the tick, also when both clocks change (the hourglass).
        const dmBackBuffer::Batch batch(dmBackBuffer::For(&frame));
        if (trace.IsOn())
            tickReadingMs = clock.NowMs();
        expired = game.Tick();
        alerts->Observe(game, *leftFace, *rightFace);
        announcer->Observe(game);
        ShowToScreenReader();
    }
    if (trace.IsOn())
        TraceTenth(before);
    if (expired)
        FallenFlag();
}

void dmController::TraceTenth(int before)
{
    // The pixels have been sent. The tenth now shown became due when the running time was at the
    // last millisecond of it (59.9 at 59999 ms), on the stopwatch's millisecond grid; tenths a late
    // wake-up jumped over are counted, as they never reached the screen.
    const int after = game.GetCurrent().GetMover()->GetDisplayed().GetMilliseconds();
    if (after >= before || after / 100 == before / 100 || after < 0)
        return;
    const long long dueMs = tickReadingMs - (99 - after % 100);
    trace.Write("tenth", dueMs * 1000, dmWakeTrace::NowUs(), before / 100 - after / 100 - 1);
}

void dmController::FallenFlag()
{
    // The mover's time as the tick that found the flag showed it: zero was that long before.
    const long long zeroMs = tickReadingMs + game.GetCurrent().GetMover()->GetDisplayed().GetMilliseconds();
    game.Freeze();
    ShowPaused();
    Aim();
    // The game is over on time either way: its file ends here. Play that a correction lets go on
    // after it is a new file's.
    EndLog(dmLogEnd::Flag);
    alerts->FlagFell();
    const dmSide loser = game.GetCurrent().GetTurn();
    announcer->FlagFell(loser);
    if (trace.IsOn())
        trace.Write("flag", zeroMs * 1000, dmWakeTrace::NowUs());
    if (!settings.preferences.keepClocksAfterFlag)
    {
        listener.FlagFell(loser);
        ResetGame();
        return;
    }
    // The clocks stay as they fell, on disk too, until a new game.
    SaveProgress();
    SetPauseState(false, false);
    RedrawAll();
    listener.FlagFell(loser);
}

void dmController::Stop()
{
    game.Halt();
    ShowPaused();
    Aim();
}

void dmController::ResetGame()
{
    const std::string ended = logName;
    EndLog(game.GetFlags().Any() ? dmLogEnd::Flag : dmLogEnd::Reset);
    resetLogName = ended;
    game.Reset();
    if (boardObserver)
        boardObserver->BoardReset(game);
    alerts->NewGame(*leftFace, *rightFace);
    announcer->NewGame();
    RedrawAll();
    SaveProgress();
    SetPauseState(false, false);
    Aim();
}

bool dmController::Undo()
{
    bool expired = false;
    {
        const dmBackBuffer::Batch batch(dmBackBuffer::For(&frame));
        const bool backFromReset = game.UndoesReset();
        if (!game.Undo())
            return false;
        // The game a stray R ended goes on in its own file, after the end line the R wrote (which
        // a reader then knows to be taken back), so that its log, and the PGN's clock times made
        // from it, stay whole.
        if (backFromReset && logName.empty() && !resetLogName.empty())
        {
            logName = std::exchange(resetLogName, std::string());
            currentLog = std::move(lastLog);
            currentLog.ended = false;
            lastLog = dmGameLog{};
        }
        if (trace.IsOn())
            tickReadingMs = clock.NowMs();
        // The move taken back may have run out meanwhile.
        expired = game.Tick();
        alerts->Observe(game, *leftFace, *rightFace);
        RedrawAll();
    }
    SaveProgress();
    TakeLog();
    if (expired)
    {
        FallenFlag();
        return true;
    }
    SetPauseState(!game.IsRunning(), true);
    Aim();
    return true;
}

dmSettings dmController::GetSettings() const
{
    dmSettings current = settings;
    current.game = game.Snapshot();
    return current;
}

std::optional<wxString> dmController::KeepSettings(dmSettings& edits)
{
    // Another game starts afresh from its first control's start times; the board stays as it is.
    // The dialog tells beforehand what it will be from the same rule.
    edits.game = dmGameAfterEdit(GetSettings(), edits);
    if (store.Save(edits))
        return std::nullopt;
    return store.GetFile().GetProblem();
}

void dmController::ApplySettings(const dmSettings& newSettings)
{
    const dmSettingsEdit edit = dmEditOf(GetSettings(), newSettings);
    if (edit == dmSettingsEdit::newGame)
        EndLog(dmLogEnd::Preset);
    else if (edit == dmSettingsEdit::restart)
        EndLog(dmLogEnd::Reset);
    settings = newSettings;
    game.Setup(settings.presets.PeriodsOf(settings.choice), settings.game);
    announcer->NewGame();
    if (edit == dmSettingsEdit::correction)
    {
        game.NoteCorrection();
        TakeLog();
    }
    alerts->SetPreferences(settings.preferences);
    alerts->Observe(game, *leftFace, *rightFace);
    HideZeroHours(settings.preferences.hideZeroHours);
    RedrawAll();
    Aim();
}

void dmController::SetPreferences(const dmPreferences& preferences)
{
    if (preferences.hideZeroHours != settings.preferences.hideZeroHours)
    {
        HideZeroHours(preferences.hideZeroHours);
        RedrawAll();
    }
    settings.preferences = preferences;
    alerts->SetPreferences(preferences);
    alerts->Observe(game, *leftFace, *rightFace);
    announcer->SetAnnouncing(preferences.announce);
    store.SavePreferences(preferences);
    Aim(); // another threshold is another moment
    listener.StateChanged();
}

bool dmController::SaveAtEnd(std::chrono::steady_clock::time_point deadline)
{
    settings.game = game.Snapshot();
    store.Save(settings);
    const bool configWritten = store.GetFile().WaitForWritesUntil(deadline);
    const bool logWritten = !logStore || logStore->WaitUntil(deadline);
    if (configWritten && logWritten)
        return true;
    std::fprintf(stderr, "duomark: the disk did not finish the last save in time; ending without it\n");
    if (!configWritten)
        dmConfigFile::AbandonInstalled();
    if (!logWritten)
    {
        // Never destroyed, and kept where a leak checker sees it.
        static auto* const abandoned = new std::vector<dmGameLogStore*>;
        abandoned->push_back(logStore.release());
    }
    return false;
}

void dmController::SayTime(bool sideToMove)
{
    announcer->SayTime(game, sideToMove);
}

void dmController::SaveProgress()
{
    settings.game = game.Snapshot();
    store.SaveGame(settings);
}

void dmController::ShowClocks()
{
    game.ShowClocks();
    RedrawAll();
}

void dmController::Relayout()
{
    relayoutPending = false;
    const wxSize size = frame.GetClientSize();
    if (size == layoutSize || size.x <= 0 || size.y <= 0)
        return;
    layoutSize = size;
    ++relayouts;
    leftFace->SetLayoutSize(size.x, size.y);
    rightFace->SetLayoutSize(size.x, size.y);
    pausedMark->SetLayoutSize(size.x, size.y);
    timers[0]->SetRect(leftFace->FrameRect());
    timers[1]->SetRect(rightFace->FrameRect());
    statusPanel->FitToWindow();
    dmBackBuffer& buffer = dmBackBuffer::For(&frame);
    const dmBackBuffer::Batch batch(buffer);
    wxDC& dc = buffer.DC();
    dc.SetBackground(wxBrush(wxTheColourDatabase->Find("BLACK")));
    dc.Clear();
    buffer.Flush(wxRect(buffer.GetSize()));
    RedrawAll();
}

void dmController::RedrawAll()
{
    UpdateStatus();
    const dmBackBuffer::Batch batch(dmBackBuffer::For(&frame));
    leftFace->Redraw();
    rightFace->Redraw();
    ShowFlags();
    // After the faces: their label areas reach into the mark's band.
    ShowPaused();
    pausedMark->Redraw();
    ShowToScreenReader();
}

void dmController::ShowToScreenReader()
{
    for (const dmPosition position : {dmPosition::Left, dmPosition::Right})
    {
        const dmSide side = position == game.GetWhitePosition() ? dmSide::White : dmSide::Black;
        const int ms = game.GetClock(side).GetDisplayed().GetMilliseconds();
        const SpokenName name{side, std::max(ms, 0) / 1000, dmSpokenPeriodOf(game, side)};
        std::optional<SpokenName>& spoken = spokenNames[dmIndex(position)];
        if (spoken == name)
            continue;
        spoken = name;
        timers[dmIndex(position)]->SetName(dmSpokenSide(side, ms, name.period, false));
    }
}

void dmController::UpdateStatus()
{
    const dmSetting& period = game.GetCurrentSetting();
    statusPanel->RefreshLegend();
    statusPanel->ShowControlNumber(game.IsTournament() ? game.GetPeriodNumber() : 0);
    statusPanel->ShowControlType(period.mode);
    statusPanel->ShowDuration(period.duration);
    statusPanel->ShowMoves(period.movesRequired);
    wxString status;
    for (const wxStaticText* label : {statusPanel->GetControlLabel(), statusPanel->GetTypeLabel(),
                                      statusPanel->GetDurationLabel(), statusPanel->GetMovesLabel()})
        if (label && label->IsShown() && !label->GetLabel().empty())
            status = dmSpokenList(status, label->GetLabel());
    dmSetAccessibleStatus(statusPanel, status);
}
