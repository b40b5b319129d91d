#!/usr/bin/env python3
"""Measures when the running clock wakes and what that costs, for one build of Duomark or two (a
build before a change and one after it, measured in the same windows of time), beside the floor
program (an idle frame with a 50 ms timer) and a naive tenths clock (the same frame repainting a
small rectangle every 100 ms). Each program runs in its own virtual X server and home.

  tenths     how late each tenth shown on White's running clock (at 800 x 600 and full screen)
             reached the window after its true boundary: Duomark started with
             DUOMARK_WAKE_TRACE naming a file, where it writes, for
             each new tenth, the moment the stopwatch reached it and the moment its pixels were
             sent (the stopwatch counts whole milliseconds, so the boundary is the start of the
             millisecond in which the stopwatch reached it); tenths that a late wake-up jumped over
             are counted apart;
  flags      how late the flag was announced after zero (the same trace), over games whose clock
             starts at 1 s, each flag's message closed with its OK;
  wake-ups   context switches of the program's main thread per second (voluntary: it went to
             sleep, once per wake-up; and all of its threads' switches), with White's clock
             running, paused and stopped;
  processor  utime + stime, and the scheduler's run time, of every program over the same window,
             at 800 x 600 and full screen on a 1920 x 1080 screen (under openbox);
  start-up   launch to the window mapped and to the first picture, and peak resident memory,
             launches of the two builds taking turns.
A build without the trace (one from before it existed) has no tenths or flags figures. Nothing here
passes or fails on a figure; the script fails only when a measurement cannot be made.
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_bench as rb  # noqa: E402


def main_thread_switches(pid):
    """(voluntary, all) context switches: of the main thread, and of every thread summed."""
    def read(path):
        voluntary = involuntary = 0
        with open(path) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    voluntary = int(line.split()[1])
                elif line.startswith("nonvoluntary_ctxt_switches:"):
                    involuntary = int(line.split()[1])
        return voluntary, involuntary

    main = read("/proc/%d/task/%d/status" % (pid, pid))[0]
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            total += sum(read("/proc/%d/task/%s/status" % (pid, task)))
        except OSError:
            pass
    return main, total


def percentile(values, q):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    return ordered[min(len(ordered) - 1, max(0, int(round(q / 100.0 * (len(ordered) - 1)))))]


def read_trace(path, kind):
    """(due µs, came µs, extra) of each line of that kind."""
    found = []
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) == 4 and parts[0] == kind:
                    found.append(tuple(int(v) for v in parts[1:]))
    except OSError:
        pass
    return found


# --- the measurements ------------------------------------------------------------------------------

def measure_tenths(binary, seconds, full_screen, log):
    """Lateness (ms) of each tenth shown over `seconds` of White's running clock, the tenths jumped
    over, and the lateness (ms) of each wake-up against its aim; None without the trace."""
    trace = tempfile.NamedTemporaryFile(prefix="duomark-trace-", delete=False).name
    start_ms = (int(seconds) + 60) * 1000
    screen = "%dx%dx24" % rb.FULL_SCREEN if full_screen else "1280x1024x24"
    run = rb.Run(binary, "Duomark", rb.duomark_shows(start_ms // 100), config=rb.timing_config(start_ms),
                 env={"DUOMARK_WAKE_TRACE": trace}, screen=screen, window_manager=full_screen)
    try:
        run.focus()
        if full_screen:
            rb.press(run, "F11")
            if not run.program.wait_for(lambda: run.x.geometry(run.window)[2:] == rb.FULL_SCREEN, 10):
                raise AssertionError("Duomark did not go full screen")
            if not run.program.wait_for(lambda: rb.duomark_shows(start_ms // 100)(run.x.band(run.window)), 10):
                raise AssertionError("the faces were not drawn at full screen")
        rb.press(run, "Control_L")
        time.sleep(seconds)
    finally:
        run.close()
    tenths = read_trace(trace, "tenth")
    wakes = read_trace(trace, "wake")
    os.unlink(trace)
    if not tenths:
        return None
    late = [(came - due) / 1000.0 for due, came, _ in tenths]
    log("tenths of %s: %d shown, median %.2f ms, worst %.2f ms" % (binary, len(late), statistics.median(late), max(late)))
    return {"late": late, "skipped": sum(extra for _, _, extra in tenths),
            "wakes": [(came - due) / 1000.0 for due, came, _ in wakes if due > 0]}


def measure_flags(binary, count, log):
    """Lateness (ms) of each of `count` flags after zero; None without the trace."""
    trace = tempfile.NamedTemporaryFile(prefix="duomark-trace-", delete=False).name
    run = rb.Run(binary, "Duomark", rb.duomark_shows(10), config=rb.timing_config(1000),
                 env={"DUOMARK_WAKE_TRACE": trace})
    flags = []
    try:
        for i in range(count):
            run.focus()
            rb.press(run, "Control_L")
            if not run.program.wait_for(lambda: len(read_trace(trace, "flag")) > i, 10):
                if i == 0:
                    return None  # a build without the trace
                raise AssertionError("flag %d was not announced" % (i + 1))
            message = run.program.wait_window("^Message$", 10)
            # Escape: the players' keys are held off the message for its first second.
            run.program.key("Escape", window=message)
            if not run.program.wait_for(lambda: not run.program.windows("^Message$"), 10):
                raise AssertionError("the flag's message did not close")
            if not run.program.wait_for(lambda: rb.duomark_shows(10)(run.x.band(run.window)), 10):
                raise AssertionError("the game did not start afresh after the flag")
        flags = [(came - due) / 1000.0 for due, came, _ in read_trace(trace, "flag")]
    finally:
        run.close()
        os.unlink(trace)
    log("flags of %s: %d, median %.2f ms, worst %.2f ms" % (binary, len(flags), statistics.median(flags), max(flags)))
    return flags


def sample(runs):
    return [(rb.cpu_times(r.pid), main_thread_switches(r.pid), rb.cpu_times(r.program.xvfb.pid)[1]) for r in runs]


def shares(runs, seconds):
    """Each program's processor share (% of one core), its X server's, and its wake-ups per second,
    over the same window of time."""
    before, t0 = sample(runs), time.monotonic()
    time.sleep(seconds)
    after, t1 = sample(runs), time.monotonic()
    span = t1 - t0
    found = []
    for (c0, s0, x0), (c1, s1, x1) in zip(before, after):
        found.append({"stat": 100 * (c1[0] - c0[0]) / span, "sched": max(0.0, 100 * (c1[1] - c0[1]) / span),
                      "x": max(0.0, 100 * (x1 - x0) / span), "wakes": (s1[0] - s0[0]) / span,
                      "switches": max(0.0, (s1[1] - s0[1]) / span)})  # a thread may end meanwhile
    return found


def measure_side_by_side(args, builds, full_screen, log):
    """The floor, the tenths clock and each build at once, each clock running, over cpu_runs windows;
    at 800 x 600 also one window paused and one stopped. {name: {state: [figures of each window]}}."""
    screen = "%dx%dx24" % rb.FULL_SCREEN if full_screen else "1280x1024x24"
    others = [("floor", args.floor, "Duomark floor"), ("tenths", args.tenths, "Duomark tenths")]
    runs = {}
    try:
        for name, binary, title in others:
            run = rb.Run(binary, title, rb.floor_drawn, screen=screen, window_manager=full_screen)
            runs[name] = run
            if full_screen:
                run.program.window = str(run.window)
                run.program.set_wm_state(True, "FULLSCREEN")
        for name, binary in builds:
            run = rb.Run(binary, "Duomark", rb.duomark_drawn, screen=screen, window_manager=full_screen)
            runs[name] = run
            run.focus()
            if full_screen:
                rb.press(run, "F11")
        if full_screen:
            for name, run in runs.items():
                if not run.program.wait_for(lambda: run.x.geometry(run.window)[2:] == rb.FULL_SCREEN, 10):
                    raise AssertionError("%s did not go full screen" % name)
        time.sleep(args.settle)
        for name, _ in builds:
            rb.press(runs[name], "Control_L")
        time.sleep(1.0)
        for name, _ in builds:
            if rb.faces_read(runs[name].x.band(runs[name].window))[0] == rb.START_TENTHS:
                raise AssertionError("White's clock did not start in %s" % name)
        names = list(runs)
        results = {name: {"running": [], "paused": [], "stopped": []} for name in names}

        def window(state):
            for name, figures in zip(names, shares([runs[n] for n in names], args.cpu_seconds)):
                results[name][state].append(figures)

        for i in range(args.cpu_runs):
            window("running")
            log("%s, window %d: %s" % ("full screen" if full_screen else "800 x 600", i + 1,
                                       {n: results[n]["running"][-1] for n in names}))
        if not full_screen:
            for name, _ in builds:
                rb.press(runs[name], "p")
            time.sleep(1.0)
            window("paused")
            for name, _ in builds:
                rb.press(runs[name], "r")
            time.sleep(1.0)
            window("stopped")
            log("paused and stopped: %s" % {n: (results[n]["paused"][-1], results[n]["stopped"][-1]) for n in names})
        return results
    finally:
        for run in runs.values():
            run.close()


def measure_startup(builds, launches, log):
    found = {name: [] for name, _ in builds}
    for name, binary in builds:  # one unmeasured launch each, for the page cache
        rb.Run(binary, "Duomark", rb.duomark_drawn).close()
    for i in range(launches):
        for name, binary in builds:
            run = rb.Run(binary, "Duomark", rb.duomark_drawn)
            time.sleep(0.3)
            found[name].append({"mapped": run.mapped_ms, "drawn": run.drawn_ms, "hwm": run.peak_rss_mb()})
            run.close()
        log("start-up, launch %d: %s" % (i + 1, {n: found[n][-1] for n in found}))
    return found


# --- the table ------------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--duomark", required=True, help="the build measured (after a change)")
    parser.add_argument("--before", help="a build to measure beside it (before the change)")
    parser.add_argument("--floor", required=True)
    parser.add_argument("--tenths", required=True, help="the naive tenths clock")
    parser.add_argument("--short", action="store_true",
                        help="a quick look (about 3 minutes): 20 s of tenths at each size, 10 flags, one 10 s window of each "
                             "kind, 3 launches")
    parser.add_argument("--tenths-seconds", type=float, default=180)
    parser.add_argument("--flags", type=int, default=50)
    parser.add_argument("--cpu-runs", type=int, default=3)
    parser.add_argument("--cpu-seconds", type=float, default=20)
    parser.add_argument("--launches", type=int, default=9)
    parser.add_argument("--settle", type=float, default=2.0)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    if args.short:
        args.tenths_seconds, args.flags, args.cpu_runs, args.cpu_seconds, args.launches = 20, 10, 1, 10, 3

    def log(text):
        if not args.quiet:
            print("  " + text, file=sys.stderr, flush=True)

    begun = time.monotonic()
    builds = [("after", args.duomark)] + ([("before", args.before)] if args.before else [])
    columns = [name for name, _ in builds] + ["floor", "tenths"]
    rows = []

    def row(figure, values, goal=""):
        rows.append([figure] + [values.get(c, "") for c in columns] + [goal])

    for name, binary in builds:
        for full_screen in (False, True):
            size = "full screen 1920 x 1080" if full_screen else "800 x 600"
            t = measure_tenths(binary, args.tenths_seconds, full_screen, log)
            if t is None:
                row("tenth on the window after its boundary, %s (ms): median, 99th percentile, worst" % size,
                    {name: "no trace"})
                break
            row("tenth on the window after its boundary, %s (ms): median, 99th percentile, worst" % size,
                {name: "%.2f, %.2f, %.2f (%d tenths)" % (statistics.median(t["late"]), percentile(t["late"], 99),
                                                        max(t["late"]), len(t["late"]))}, "≤ 2 ms at the 99th")
            row("tenths jumped over by a late wake-up, %s" % size, {name: "%d" % t["skipped"]})
            if t["wakes"]:
                row("wake-up after its aim, %s (ms): median, 99th percentile, worst" % size,
                    {name: "%.2f, %.2f, %.2f" % (statistics.median(t["wakes"]), percentile(t["wakes"], 99),
                                                 max(t["wakes"]))})
        f = measure_flags(binary, args.flags, log)
        if f:
            row("flag announced after zero (ms): median, 99th percentile, worst",
                {name: "%.2f, %.2f, %.2f (%d flags)" % (statistics.median(f), percentile(f, 99), max(f), len(f))},
                "≤ 2 ms")

    for full_screen in (False, True):
        results = measure_side_by_side(args, builds, full_screen, log)
        size = "full screen 1920 x 1080" if full_screen else "800 x 600"
        med = lambda name, state, field: statistics.median([w[field] for w in results[name][state]])  # noqa: E731

        def ratio(name, state, field):
            ratios = [o[field] / f[field] for o, f in zip(results[name][state], results["floor"][state]) if f[field] > 0]
            return " (%.2f x)" % statistics.median(ratios) if ratios else ""

        for field, what in (("stat", "utime+stime"), ("sched", "scheduler run time")):
            row("CPU, clock running, %s: %% of one core (%s; x the floor)" % (size, what),
                {n: "%.2f%s" % (med(n, "running", field), ratio(n, "running", field)) for n in columns}, "≤ 1.0 x")
        row("CPU of each one's X server meanwhile, %s (%%)" % size, {n: "%.2f" % med(n, "running", "x") for n in columns})
        states = ("running",) if full_screen else ("running", "paused", "stopped")
        for state in states:
            row("wake-ups per second, clock %s, %s: main thread's voluntary switches (all threads' switches)" %
                (state, size), {n: "%.1f (%.1f)" % (med(n, state, "wakes"), med(n, state, "switches")) for n in columns},
                {"running": "10", "paused": "0", "stopped": "0"}[state] if state else "")

    startup = measure_startup(builds, args.launches, log)
    for field, what, fmt in (("mapped", "start-up to window mapped (ms)", "%.0f"),
                             ("drawn", "start-up to first picture (ms)", "%.0f"),
                             ("hwm", "peak resident memory after start-up (MB)", "%.1f")):
        row(what + ": median, least", {n: (fmt + ", " + fmt) % (statistics.median([r[field] for r in startup[n]]),
                                                                 min(r[field] for r in startup[n])) for n in startup})

    header = ["figure"] + columns + ["goal"]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    print("Wake-ups and their cost; %.0f s of tenths, %d flags, %d window(s) of %g s at each size, %d launches; "
          "%.0f s in all." % (args.tenths_seconds, args.flags, args.cpu_runs, args.cpu_seconds, args.launches,
                              time.monotonic() - begun))
    print()
    print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(str(v).ljust(w) for v, w in zip(r, widths)) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
