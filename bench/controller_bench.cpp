// The cost of the game controller's work while a clock runs, on the whole program built in-process
// (main window shown, status panel, both faces) on a manual clock:
//   - Tick: one timer notification of a running game (stopwatch sample, preview on the mover's
//     clock, expiry test, drawing the change and putting it on the screen). The argument is the
//     time that passes between two ticks: 0 shows no new figure, 100 a new tenth at every tick,
//     50 (the program's period) a new tenth at every other tick.
//   - ShowTime: one new tenth on the mover's face, as a tick draws it.
//   - RedrawAll: the status panel and both faces redrawn whole.
// Each also reports the heap allocations per iteration made on the GUI thread, by operator new
// ("new") and by anything at all ("malloc", operator new included; toolkit and C libraries too).
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "app/app.h"
#include "app/frame.h"
#include "app/controller.h"
#include "bench/alloc_report.h"
#include "display/clockface.h"
#include "engine/timesource.h"
#include "settings/configfile.h"
#include "tests/common/guitest.h"

dmApp& wxGetApp()
{
    return *static_cast<dmApp*>(wxApp::GetInstance());
}

namespace
{
dmManualTimeSource theClock;

dmController& Game()
{
    return *wxGetApp().GetController();
}

void Tick(benchmark::State& state)
{
    const long long step = state.range(0);
    dmController& game = Game();
    // One tick outside the count: the first preview after a redraw may differ from the rest.
    theClock.Advance(step);
    game.Notify();
    const dmAllocCount before = dmAllocationsSoFar();
    for (auto _ : state)
    {
        theClock.Advance(step);
        game.Notify();
    }
    dmReportAllocations(state, before);
    if (!game.IsClockRunning())
        state.SkipWithError("the clock stopped");
}

void ShowTime(benchmark::State& state)
{
    dmClockFace& face = Game().GetLeftFace();
    int ms = face.GetTime().GetMilliseconds();
    const dmAllocCount before = dmAllocationsSoFar();
    for (auto _ : state)
    {
        ms -= 100; // a new tenth each time, as on a running clock
        face.ShowTime(dmTime(ms));
    }
    dmReportAllocations(state, before);
}

void RedrawAll(benchmark::State& state)
{
    dmController& game = Game();
    const dmAllocCount before = dmAllocationsSoFar();
    for (auto _ : state)
        game.RedrawAll();
    dmReportAllocations(state, before);
}

BENCHMARK(Tick)->ArgName("step_ms")->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShowTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawAll)->Unit(benchmark::kMicrosecond);

// White on the left, to move, with nearly a hundred hours: no benchmark runs long enough to
// reach zero.
const char* const config = "[TimerState]\n"
                           "CurrentSetting=UserStandard\n"
                           "SettingType=1\n"
                           "WhiteCurrentTime=359999000\n"
                           "BlackCurrentTime=359999000\n";
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new dmApp);
    if (!wxEntryStart(argc, argv))
    {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }

    const wxString configPath = wxFileName::CreateTempFileName("duomark-bench");
    {
        wxFile file(configPath, wxFile::write);
        file.Write(config, std::char_traits<char>::length(config));
    }
    auto* configFile = new dmConfigFile(configPath);
    delete wxConfigBase::Set(configFile);
    wxGetApp().messageSink = [](const wxString& text) { fprintf(stderr, "%s\n", text.utf8_str().data()); };

    wxGetApp().Build(theClock, *configFile);
    dmSettle();
    Game().PlayerKey(dmPosition::Left); // White's clock runs
    // The ticks come from the benchmarks alone, not from the wake-up timer (no event loop runs
    // while they do, and it is stopped for the settling).
    Game().GetWakeTimer().Stop();
    dmSettle();

    dmCountAllocationsOfThisThread();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    wxGetApp().frame->Close(true);
    dmSettle();
    delete wxConfigBase::Set(nullptr);
    wxRemoveFile(configPath);
    wxEntryCleanup();
    return 0;
}
