#!/usr/bin/env python3
"""Measures the real duomark program from outside, side by side with the floor program (the
cheapest toolkit program with the same window, menu bar and 50 ms timer), and runs the Google
Benchmarks of the code paths. Prints one table; every figure is the median of several runs.

Each program runs in its own virtual X server with a fresh home folder. What is measured:
  start-up     launch to the main window mapped (a MapNotify seen on the root window) and to its
               first complete picture: for Duomark both faces read 1:00.0, for the floor the
               menu bar over a black client area; each Duomark launch is followed by a floor
               launch, and ratios and differences are taken within each pair;
  memory       peak resident size (VmHWM) once the first picture is complete;
  processor    utime + stime of the process over a window of time (and the same from the
               scheduler's nanosecond count, which does not round to 10 ms ticks), stopped and with
               White's clock running, each window shared with a floor program running beside it
               (the ratio is taken within each window); the X server's share is shown beside it,
               as drawing costs there too; and with the clock running full screen on a 1920 x 1080
               screen under a window manager (openbox), beside the floor made full screen too;
  accuracy     moves of 1 s, 10 s and 60 s made with real key presses (xdotool), the time charged
               (read from the game state that the program saves after every move) against the
               time between the two key presses on this script's monotonic clock;
  drift        the same for one long move (5 minutes unless told otherwise), made by separate
               program instances while the accuracy moves run.
Benchmarks are not tests: nothing here passes or fails on a figure. The script fails only when a
measurement cannot be made (a window never appears, a face cannot be read).
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import select
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import duomark_driver as driver  # noqa: E402

START_TENTHS = driver.tenths(m=1)  # a fresh Duomark shows 1:00.0 on both faces

# --- a little Xlib through ctypes ------------------------------------------------------------------


class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", _XMapEvent), ("pad", ctypes.c_long * 24)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda display, error: 0)  # kept alive for the whole run

_x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
_x11.XInitThreads()  # the drift games run in threads of their own, each on its own connection
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
_x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XGetImage.restype = ctypes.POINTER(_XImage)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                           ctypes.c_ulong, ctypes.c_int]
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
    [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                       ctypes.POINTER(ctypes.c_ulong)]
_x11.XSetErrorHandler(_ignore_errors)

_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_Z_PIXMAP = 2


class Band(driver.Screen):
    """Part of a window's picture: its left edge column (to find the client area) and the band of
    rows that holds the digits, read straight from the X server."""

    def __init__(self, width, height, column, rows, first_row):
        self.width, self.height = width, height
        self.column, self.rows, self.first_row = column, rows, first_row

    def pixel(self, x, y):
        x, y = int(x), int(y)
        if self.first_row <= y < self.first_row + len(self.rows):
            row = self.rows[y - self.first_row]
            return row[4 * x + 2], row[4 * x + 1], row[4 * x]
        if x == 2 and 0 <= y < self.height:
            return self.column[4 * y + 2], self.column[4 * y + 1], self.column[4 * y]
        return (-1, -1, -1)


class XConnection:
    """Our own connection to a program's X server: sees windows being mapped and reads pixels."""

    def __init__(self, display):
        self.dpy = _x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display %s" % display)
        self.root = _x11.XDefaultRootWindow(self.dpy)
        _x11.XSelectInput(self.dpy, self.root, _SUBSTRUCTURE_NOTIFY_MASK)
        _x11.XSync(self.dpy, 0)

    def close(self):
        _x11.XCloseDisplay(self.dpy)

    def wait_mapped(self, title, deadline):
        """The window id and the time a top-level window of that title was mapped."""
        event = _XEvent()
        fd = _x11.XConnectionNumber(self.dpy)
        while True:
            while _x11.XPending(self.dpy):
                _x11.XNextEvent(self.dpy, ctypes.byref(event))
                if event.type == _MAP_NOTIFY:
                    seen = time.monotonic()
                    window = event.xmap.window
                    if self.name(window) == title:
                        return window, seen
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("no window named %r was mapped" % title)
            select.select([fd], [], [], left)

    def name(self, window):
        out = ctypes.c_char_p()
        if not _x11.XFetchName(self.dpy, window, ctypes.byref(out)) or not out.value:
            return None
        value = out.value.decode(errors="replace")
        _x11.XFree(out)
        return value

    def geometry(self, window):
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        _x11.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y), ctypes.byref(w),
                          ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        _x11.XTranslateCoordinates(self.dpy, window, self.root, 0, 0, ctypes.byref(rx), ctypes.byref(ry),
                                   ctypes.byref(child))
        return rx.value, ry.value, w.value, h.value

    def grab(self, x, y, w, h):
        """Rows of BGRX bytes of a rectangle of the screen, or None."""
        image = _x11.XGetImage(self.dpy, self.root, x, y, w, h, 0xFFFFFFFF, _Z_PIXMAP)
        if not image:
            return None
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise AssertionError("expected a 32-bit screen, got %d bits per pixel" % im.bits_per_pixel)
            data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
            return [data[r * im.bytes_per_line:r * im.bytes_per_line + 4 * w] for r in range(im.height)]
        finally:
            _x11.XFree(image.contents.data)
            _x11.XFree(image)

    def band(self, window):
        """The left edge column and the digits' band of the window, or None when not readable."""
        x, y, w, h = self.geometry(window)
        column = self.grab(x + 2, y, 1, h)
        if column is None:
            return None
        column = b"".join(column)
        top = next((r for r in range(h) if column[4 * r:4 * r + 3] == b"\0\0\0"), None)
        if top is None:
            return Band(w, h, column, [], 0)
        u = (w // 3) // 16
        first = max(top + (h - top) // 2 - 2 * u - 2, 0)
        last = min(top + (h - top) // 2 + 3 * u + 2, h)
        rows = self.grab(x, y + first, w, last - first)
        return Band(w, h, column, rows or [], first)


def faces_read(band):
    top = band.client_top()
    width, height = band.width, band.height - top
    left, right = driver.Face(0, width, height, top), driver.Face(1, width, height, top)
    return left.read(band), right.read(band)


def duomark_shows(tenths):
    """Whether a picture shows that time on both faces."""
    def test(band):
        try:
            return faces_read(band) == (tenths, tenths)
        except AssertionError:
            return False
    return test


duomark_drawn = duomark_shows(START_TENTHS)


def floor_drawn(band):
    """The menu bar over a client area that is black wherever the band looks."""
    try:
        top = band.client_top()
    except AssertionError:
        return False
    if top == 0 or not band.rows:
        return False
    for y in range(band.first_row, band.first_row + len(band.rows), 7):
        for x in range(0, band.width, 37):
            if band.pixel(x, y) != (0, 0, 0):
                return False
    return True


# --- one program under measurement -----------------------------------------------------------------

class Run:
    """One launch of a program in its own X server and home, timed from the launch."""

    def __init__(self, binary, title, drawn, config=None, screen="1280x1024x24", window_manager=False, env=None):
        self.title, self.drawn_test = title, drawn
        self.program = driver.Program(binary, config=config, screen=screen, window_manager=window_manager)
        self.program.start_x()
        self.x = XConnection(self.program.display)
        self.errfile = tempfile.TemporaryFile()
        self.launched = time.monotonic()
        self.program.proc = subprocess.Popen([binary], env=dict(self.program.env(), **(env or {})),
                                             stdout=subprocess.DEVNULL, stderr=self.errfile)
        self.program.errfile = self.errfile
        deadline = self.launched + 20
        if window_manager:
            # The window manager's frame is what the root window sees mapped: the window is found
            # by its name instead, and the time to its mapping is not measured.
            self.window = int(self.program.wait_window("^%s$" % title, 20))
            self.mapped_ms = float("nan")
        else:
            self.window, seen = self.x.wait_mapped(title, deadline)
            self.mapped_ms = (seen - self.launched) * 1000
        while True:
            band = self.x.band(self.window)
            now = time.monotonic()
            if band is not None and self.drawn_test(band):
                break
            if now > deadline:
                raise AssertionError("%s never showed its first picture" % title)
            if self.program.proc.poll() is not None:
                raise AssertionError("%s ended early: %s" % (title, self.program.read_stderr()))
            time.sleep(0.005)
        self.drawn_ms = (now - self.launched) * 1000
        self.program.window = str(self.window)

    @property
    def pid(self):
        return self.program.proc.pid

    def peak_rss_mb(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024.0
        raise AssertionError("no VmHWM")

    def focus(self):
        self.program.focus()

    def close(self):
        self.x.close()
        # Nothing is left to save: the game state was read already.
        if self.program.proc.poll() is None:
            self.program.proc.kill()
            self.program.proc.wait()
        self.program.close()


def cpu_times(pid):
    """(utime + stime in seconds, scheduler run time of all threads in seconds) of a process."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    ns = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                ns += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return ticks / os.sysconf("SC_CLK_TCK"), ns / 1e9


def cpu_share(runs, seconds):
    """Percent of one core used by each program, and by its X server, over the same `seconds`."""
    def sample():
        return [(cpu_times(run.pid), cpu_times(run.program.xvfb.pid)) for run in runs]

    before, t0 = sample(), time.monotonic()
    time.sleep(seconds)
    after, t1 = sample(), time.monotonic()
    span = t1 - t0
    # A thread that ends meanwhile takes its scheduler time with it; never below zero.
    return [{"stat": 100 * (p1[0] - p0[0]) / span, "sched": max(0.0, 100 * (p1[1] - p0[1]) / span),
             "x": max(0.0, 100 * (x1[1] - x0[1]) / span)} for (p0, x0), (p1, x1) in zip(before, after)]


# --- key presses and the time charged --------------------------------------------------------------

_keys = threading.Lock()  # one key press at a time across all programs, so none waits on another


def press(run, key):
    """Presses a key with xdotool; the moment of the press is taken as the middle of the call."""
    with _keys:
        before = time.monotonic()
        run.program.xdotool("key", key)
        after = time.monotonic()
    return (before + after) / 2, after - before


def saved_time(run, side):
    try:
        return int(run.program.config().get("TimerState", {}).get(side + "CurrentTime"))
    except (OSError, TypeError, ValueError):
        return None


def wait_saved(run, side, old, timeout=5.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = saved_time(run, side)
        if value is not None and value != old:
            return value
        time.sleep(0.01)
    raise AssertionError("the %s clock's time was not saved after the move" % side)


def timing_config(start_ms):
    """The Standard preset (no increment) with both clocks at start_ms, White to move."""
    return ("[UserStandard]\nControlType=0\nControlNum=1\nNumControls=1\nDuration=0\nWhiteStartTime=%d\n"
            "BlackStartTime=%d\nMovesRequired=32768\n"
            "[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\nWhiteCurrentTime=%d\n"
            "BlackCurrentTime=%d\n" % (start_ms, start_ms, start_ms, start_ms))


class Moves:
    """A game in which each key press ends the running move and starts the other clock."""

    def __init__(self, binary, start_ms):
        self.run = Run(binary, "Duomark", duomark_shows(start_ms // 100), config=timing_config(start_ms))
        self.run.focus()
        self.saved = {"White": start_ms, "Black": start_ms}
        self.mover = "White"
        self.started, self.spread = press(self.run, "Control_L")  # White's clock starts

    def move(self, seconds):
        """Lets the mover think `seconds`, ends the move; returns (charged ms, measured ms, spread ms)."""
        time.sleep(max(0.0, self.started + seconds - time.monotonic()))
        ended, spread = press(self.run, "Control_L" if self.mover == "White" else "Return")
        value = wait_saved(self.run, self.mover, self.saved[self.mover])
        charged = self.saved[self.mover] - value
        self.saved[self.mover] = value
        measured = (ended - self.started) * 1000
        worst_spread = max(spread, self.spread) * 1000
        self.started, self.spread = ended, spread
        self.mover = "Black" if self.mover == "White" else "White"
        return charged, measured, worst_spread

    def close(self):
        self.run.close()


# --- the measurements ------------------------------------------------------------------------------

def measure_startup(args, log):
    results = {"duomark": [], "floor": []}
    programs = [("duomark", args.duomark, "Duomark", duomark_drawn), ("floor", args.floor, "Duomark floor", floor_drawn)]
    # One launch of each first, unmeasured, so both find the libraries in the page cache.
    for _, binary, title, drawn in programs:
        Run(binary, title, drawn).close()
    for i in range(args.runs):
        for key, binary, title, drawn in programs:
            run = Run(binary, title, drawn)
            time.sleep(0.3)
            results[key].append({"mapped": run.mapped_ms, "drawn": run.drawn_ms, "hwm": run.peak_rss_mb()})
            run.close()
            log("start-up %s run %d: mapped %.0f ms, drawn %.0f ms, peak %.1f MB" %
                (key, i + 1, results[key][-1]["mapped"], results[key][-1]["drawn"], results[key][-1]["hwm"]))
    return results


CPU_STATES = ("not yet started", "running", "stopped")


def measure_cpu(args, log):
    """Duomark before its first game (no timer yet), with White's clock running, and stopped again
    by R (the 50 ms timer goes on ticking), each over the same window of time as a floor program
    started beside it: the machine's load varies from minute to minute, and both see the same."""
    results = {state: [] for state in CPU_STATES}
    for i in range(args.cpu_runs):
        floor = Run(args.floor, "Duomark floor", floor_drawn)
        run = Run(args.duomark, "Duomark", duomark_drawn)
        run.focus()
        time.sleep(args.settle)

        def window(state):
            ours, theirs = cpu_share([run, floor], args.cpu_seconds)
            results[state].append({"ours": ours, "floor": theirs})

        window("not yet started")
        press(run, "Control_L")
        time.sleep(1.0)
        if faces_read(run.x.band(run.window))[0] == START_TENTHS:
            raise AssertionError("White's clock did not start")
        window("running")
        press(run, "r")  # back to the preset's start, both clocks halted
        time.sleep(1.0)
        reset = faces_read(run.x.band(run.window))
        time.sleep(0.3)
        if None in reset or reset[0] != reset[1] or faces_read(run.x.band(run.window)) != reset:
            raise AssertionError("R did not reset the game")
        window("stopped")
        run.close()
        floor.close()
        log("processor, run %d: %s" % (i + 1, {state: results[state][-1] for state in CPU_STATES}))
    return results


FULL_SCREEN = (1920, 1080)


def measure_full_screen(args, log):
    """White's clock running with the window full screen on a 1920 x 1080 screen (F11, under a
    window manager), beside the floor program made full screen by the window manager the same way
    a desktop would, each on a screen of that size."""
    results = []
    screen = "%dx%dx24" % FULL_SCREEN

    def full_screen(run):
        return run.x.geometry(run.window)[2:] == FULL_SCREEN

    for i in range(args.cpu_runs):
        floor = Run(args.floor, "Duomark floor", floor_drawn, screen=screen, window_manager=True)
        floor.program.window = str(floor.window)
        floor.program.set_wm_state(True, "FULLSCREEN")
        run = Run(args.duomark, "Duomark", duomark_drawn, screen=screen, window_manager=True)
        run.focus()
        press(run, "F11")
        for who in (floor, run):
            if not who.program.wait_for(lambda: full_screen(who), 10):
                raise AssertionError("%s did not go full screen" % who.title)
        if not run.program.wait_for(lambda: duomark_drawn(run.x.band(run.window)), 10):
            raise AssertionError("the faces were not drawn at full screen")
        time.sleep(args.settle)
        press(run, "Control_L")
        time.sleep(1.0)
        if faces_read(run.x.band(run.window))[0] == START_TENTHS:
            raise AssertionError("White's clock did not start")
        ours, theirs = cpu_share([run, floor], args.cpu_seconds)
        results.append({"ours": ours, "floor": theirs})
        run.close()
        floor.close()
        log("full screen, run %d: %s" % (i + 1, results[-1]))
    return results


def measure_timing(args, log):
    """Accuracy moves in one game, while other games each make one long move for the drift."""
    drift_results = []
    drift_errors = []

    def drift(seconds):
        try:
            game = Moves(args.duomark, (seconds + 120) * 1000)
            try:
                charged, measured, spread = game.move(seconds)
                drift_results.append((charged, measured, spread))
                log("drift over %d s: charged %d ms, measured %.1f ms (key call %.1f ms)" %
                    (seconds, charged, measured, spread))
            finally:
                game.close()
        except Exception as e:  # reported after the accuracy moves
            drift_errors.append(e)

    threads = []
    for i in range(args.drift_runs):
        threads.append(threading.Thread(target=drift, args=(args.drift_seconds,)))
        threads[-1].start()
        time.sleep(1.0)

    accuracy = {d: [] for d in args.moves}
    try:
        game = Moves(args.duomark, int(sum(args.moves) * args.move_runs + 120) * 1000)
        try:
            for i in range(args.move_runs):
                for d in args.moves:
                    charged, measured, spread = game.move(d)
                    accuracy[d].append((charged, measured, spread))
                    log("move of %g s: charged %d ms, measured %.1f ms (key call %.1f ms)" %
                        (d, charged, measured, spread))
        finally:
            game.close()
    finally:
        for t in threads:
            t.join()
    if drift_errors:
        raise drift_errors[0]
    return accuracy, drift_results


def google_benchmarks(args, log):
    """Median time (µs) and allocations per iteration of each Google Benchmark."""
    program = driver.Program("true")
    program.start_x()
    found = {}
    try:
        for binary in (args.controller_bench, args.display_bench):
            if not binary:
                continue
            out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_repetitions=%d" % args.bench_runs,
                                  "--benchmark_min_time=%g" % args.bench_min_time],
                                 env=program.env(), capture_output=True, text=True, check=True).stdout
            for b in json.loads(out)["benchmarks"]:
                if (b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median") or \
                        args.bench_runs == 1:
                    found[b["run_name"]] = {"cpu": b["cpu_time"], "real": b["real_time"], "unit": b["time_unit"],
                                            "new": b.get("new"), "malloc": b.get("malloc")}
            log("ran %s" % os.path.basename(binary))
    finally:
        program.close()
    return found


# --- the table ------------------------------------------------------------------------------------

def median(values):
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--duomark", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--controller-bench")
    parser.add_argument("--display-bench")
    parser.add_argument("--runs", type=int, default=9, help="launches of each program for start-up and memory")
    parser.add_argument("--cpu-runs", type=int, default=5)
    parser.add_argument("--move-runs", type=int, default=3, help="moves of each length")
    parser.add_argument("--cpu-seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=2.0, help="seconds between the first picture and a CPU window")
    parser.add_argument("--moves", type=lambda s: [float(v) for v in s.split(",")], default=[1, 10, 60])
    parser.add_argument("--drift-seconds", type=int, default=300)
    parser.add_argument("--drift-runs", type=int, default=3)
    parser.add_argument("--bench-runs", type=int, default=5)
    parser.add_argument("--bench-min-time", type=float, default=0.5)
    parser.add_argument("--quiet", action="store_true")
    parser.add_argument("--full-screen-only", action="store_true",
                        help="only the processor time at full screen (1920 x 1080), with the clock running")
    args = parser.parse_args()

    def log(text):
        if not args.quiet:
            print("  " + text, file=sys.stderr, flush=True)

    begun = time.monotonic()
    rows = []

    def row(figure, ours, floor="", ratio="", goal=""):
        rows.append((figure, ours, floor, ratio, goal))

    def full_screen_rows(results):
        span = "%g s" % args.cpu_seconds
        for field, what in (("stat", "utime+stime"), ("sched", "scheduler run time")):
            ours = median([r["ours"][field] for r in results])
            floor = median([r["floor"][field] for r in results])
            ratios = [r["ours"][field] / r["floor"][field] for r in results if r["floor"][field] > 0]
            row("CPU, clock running, full screen %d x %d: %% of one core over %s (%s)" % (FULL_SCREEN + (span, what)),
                "%.2f" % ours, "%.2f" % floor, "%.2f x" % median(ratios) if ratios else "-", "≤ 2 x")
        row("CPU of the X server meanwhile, full screen (%)", "%.2f" % median([r["ours"]["x"] for r in results]),
            "%.2f" % median([r["floor"]["x"] for r in results]))

    def print_table(title):
        print(title)
        print()
        header = ("figure", "Duomark", "floor", "ratio / difference", "goal")
        widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(5)]
        print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
        for r in rows:
            print("| " + " | ".join(str(v).ljust(w) for v, w in zip(r, widths)) + " |")

    if args.full_screen_only:
        full_screen_rows(measure_full_screen(args, log))
        print_table("Duomark against the floor program at full screen, medians of %d runs; %.0f s in all." %
                    (args.cpu_runs, time.monotonic() - begun))
        return 0

    startup = measure_startup(args, log)
    cpu = measure_cpu(args, log)
    full = measure_full_screen(args, log)
    accuracy, drift = measure_timing(args, log)
    bench = google_benchmarks(args, log)

    def m(key, field, source=startup):
        return median([r[field] for r in source[key]])

    def paired(field, compare):
        # Each Duomark launch is followed at once by a floor launch; the machine's load drifts
        # between launches, so the comparison is made within each pair, then the median taken.
        return median([compare(d[field], f[field]) for d, f in zip(startup["duomark"], startup["floor"])])

    fm, fd = m("floor", "mapped"), m("floor", "drawn")
    dm, dd = m("duomark", "mapped"), m("duomark", "drawn")
    row("start-up to window mapped (ms)", "%.0f" % dm, "%.0f" % fm,
        "%.2f x" % paired("mapped", lambda d, f: d / f), "≤ 1.2 x")
    row("start-up to first picture (ms; Duomark: faces read 1:00.0)", "%.0f" % dd, "%.0f" % fd,
        "%.2f x" % paired("drawn", lambda d, f: d / f), "≤ 1.2 x")
    fh, dh = m("floor", "hwm"), m("duomark", "hwm")
    row("peak resident memory after start-up (MB)", "%.1f" % dh, "%.1f" % fh,
        "%+.1f MB" % paired("hwm", lambda d, f: d - f), "≤ +8 MB")

    def c(state, who, field):
        return median([r[who][field] for r in cpu[state]])

    span = "%g s" % args.cpu_seconds
    for state in CPU_STATES:
        goal = {"running": "≤ 2 x", "stopped": "≤ 1.1 x"}.get(state, "")
        for field, what in (("stat", "utime+stime"), ("sched", "scheduler run time")):
            ours, floor = c(state, "ours", field), c(state, "floor", field)
            # The ratio within each window, then their median: both programs shared that window.
            ratios = [r["ours"][field] / r["floor"][field] for r in cpu[state] if r["floor"][field] > 0]
            ratio = "%.2f x" % median(ratios) if ratios else "-"
            row("CPU, clock %s: %% of one core over %s (%s)" % (state, span, what), "%.2f" % ours,
                "%.2f" % floor, ratio, goal)
        row("CPU of the X server meanwhile (%)", "%.2f" % c(state, "ours", "x"), "%.2f" % c(state, "floor", "x"))
    full_screen_rows(full)

    for d in args.moves:
        errors = [ch - me for ch, me, _ in accuracy[d]]
        spread = max(s for _, _, s in accuracy[d])
        row("move of %g s: charged − measured (ms), median [min, max]" % d,
            "%+.1f [%+.1f, %+.1f]" % (median(errors), min(errors), max(errors)), "", "key call ≤ %.0f ms" % spread,
            "within ±5 ms")
    if drift:
        errors = [ch - me for ch, me, _ in drift]
        spread = max(s for _, _, s in drift)
        row("drift over %d s: charged − measured (ms), median [min, max]" % args.drift_seconds,
            "%+.1f [%+.1f, %+.1f]" % (median(errors), min(errors), max(errors)), "", "key call ≤ %.0f ms" % spread,
            "within ±5 ms")

    for name, b in bench.items():
        allocs = []
        if b["new"] is not None:
            allocs.append("new %.4g" % b["new"])
        if b["malloc"] is not None:
            allocs.append("malloc %.4g" % b["malloc"])
        row("benchmark %s: CPU time (%s), allocations per call" % (name, b["unit"]),
            "%.4g; %s" % (b["cpu"], ", ".join(allocs)), "", "", "0 allocations per tick" if name.startswith("Tick") else "")

    print_table("Duomark against the floor program, medians of: %d launches (start-up, memory), %d runs (CPU, "
                "each at 800 x 600 and at full screen), %d moves of each length, %d drift games, %d repetitions "
                "(Google Benchmark); %.0f s in all." %
                (args.runs, args.cpu_runs, args.move_runs, len(drift), args.bench_runs, time.monotonic() - begun))
    return 0


if __name__ == "__main__":
    sys.exit(main())
