// The cost of putting a time on a clock face: one ShowTime (nine elements, 53 shapes, one screen
// update) and one whole Redraw (time, label area, frame), on a face of the standard 800 x 575
// client area. "bitmap" draws into the backing bitmap of a window that is not on screen; "screen"
// also paints the change onto a shown window, as the running program does. Each reports the heap
// allocations per iteration (see alloc_counter.h).
#include <memory>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/alloc_report.h"
#include "display/backbuffer.h"
#include "display/clockface.h"
#include "engine/time.h"
#include "tests/common/guitest.h"

namespace
{

struct Window
{
    explicit Window(bool onScreen)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxDefaultSize);
        frame->SetClientSize(800, 575);
        frame->Bind(wxEVT_PAINT, [f = frame](wxPaintEvent&) { dmBackBuffer::For(f).Paint(); });
        if (onScreen)
        {
            frame->Show();
            dmSettle();
        }
        face = std::make_unique<dmClockFace>(1, 1, frame, 800, 575);
        face->SetShown(1);
        face->ShowMoveNumber(12);
        face->ShowActive();
    }
    ~Window()
    {
        face.reset();
        frame->Destroy();
        dmSettle();
    }

    wxFrame* frame;
    std::unique_ptr<dmClockFace> face;
};

void ShowTime(benchmark::State& state)
{
    Window window(state.range(0) != 0);
    int ms = 5023400;
    const dmAllocCount before = dmAllocationsSoFar();
    for (auto _ : state)
    {
        ms -= 100; // a new tenth each time, as on a running clock
        window.face->ShowTime(dmTime(ms));
    }
    dmReportAllocations(state, before);
}

void Redraw(benchmark::State& state)
{
    Window window(state.range(0) != 0);
    window.face->ShowTime(dmTime(5023400));
    const dmAllocCount before = dmAllocationsSoFar();
    for (auto _ : state)
        window.face->Redraw();
    dmReportAllocations(state, before);
}

BENCHMARK(ShowTime)->ArgName("screen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Redraw)->ArgName("screen")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    dmCountAllocationsOfThisThread();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
