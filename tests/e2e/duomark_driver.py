"""Drives the real duomark binary under a private virtual X server, as a user would: real key
presses through xdotool, the faces read back from screenshots, the configuration file read from a
temporary home."""

import ctypes
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SEGMENT_DIGITS = {
    0x3F: 0, 0x06: 1, 0x5B: 2, 0x4F: 3, 0x66: 4, 0x6D: 5, 0x7D: 6, 0x07: 7, 0x7F: 8, 0x6F: 9,
}
# Centre of each segment in the digit's cell (x from -1/2 to 1/2, y from -1 to 1, y up), by bit.
SEGMENT_CENTRES = [(0.0, 0.915), (0.415, 0.48), (0.415, -0.48), (0.0, -0.915),
                   (-0.415, -0.48), (-0.415, 0.48), (0.0, 0.0)]
SLANT = math.tan(math.radians(7.0))
# Lines that open a report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer.
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer")
# How long a message at the board (a fallen flag, a sleep) ignores the players' keys once shown.
MESSAGE_GUARD_SECONDS = 1.0
# A sanitized build checks for leaks on its way out, which takes a few seconds with the toolkit.
STOP_SECONDS = 20.0


class Screen:
    """A screenshot of one window: rows of (r, g, b)."""

    def __init__(self, ppm):
        header = []
        pos = 0
        while len(header) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b"#":
                pos = ppm.index(b"\n", pos)
                continue
            end = pos
            while not ppm[end:end + 1].isspace():
                end += 1
            header.append(ppm[pos:end])
            pos = end
        pos += 1
        self.width, self.height = int(header[1]), int(header[2])
        self.data = ppm[pos:pos + self.width * self.height * 3]

    def pixel(self, x, y):
        i = (int(y) * self.width + int(x)) * 3
        return tuple(self.data[i:i + 3])

    def lit(self, x, y):
        r, g, b = self.pixel(x, y)
        return g > 200 and r < 80 and b < 80

    def red(self, x, y):
        r, g, b = self.pixel(x, y)
        return r > 200 and g < 80 and b < 80

    def client_top(self):
        """The client area starts below the menu bar, at the first black row of the left edge."""
        for y in range(self.height):
            if self.pixel(2, y) == (0, 0, 0):
                return y
        raise AssertionError("no client area found")


class Cropped:
    """A rectangle of a screenshot, read like a screenshot of its own."""

    def __init__(self, screen, x, y, width, height):
        self.screen, self.x, self.y, self.width, self.height = screen, x, y, width, height

    def pixel(self, x, y):
        return self.screen.pixel(self.x + x, self.y + y)

    def lit(self, x, y):
        return self.screen.lit(self.x + x, self.y + y)

    def red(self, x, y):
        return self.screen.red(self.x + x, self.y + y)


class Scaled:
    """A screenshot of a screen that shows each window pixel as scale x scale, read in window
    pixels."""

    def __init__(self, screen, scale):
        self.screen, self.scale = screen, scale
        self.width, self.height = screen.width // scale, screen.height // scale

    def pixel(self, x, y):
        return self.screen.pixel(x * self.scale, y * self.scale)

    def lit(self, x, y):
        return self.screen.lit(x * self.scale, y * self.scale)

    def red(self, x, y):
        return self.screen.red(x * self.scale, y * self.scale)

    client_top = Screen.client_top


def black_area(screen):
    """The client area in a compositor's picture: the rectangle whose rows are black from edge to
    edge (the longest black run most rows share), from the first such row to the last."""
    runs = []
    for y in range(screen.height):
        best, start = (0, 0), None
        for x in range(screen.width + 1):
            black = x < screen.width and screen.pixel(x, y) == (0, 0, 0)
            if black and start is None:
                start = x
            elif not black and start is not None:
                if x - start > best[1] - best[0]:
                    best = (start, x)
                start = None
        runs.append(best)
    wide = [r for r in runs if r[1] - r[0] > 200]
    if not wide:
        raise AssertionError("no black area in the picture")
    edges = max(set(wide), key=wide.count)
    rows = [y for y, r in enumerate(runs) if r == edges]
    return edges[0], rows[0], edges[1] - edges[0], rows[-1] - rows[0] + 1


class Face:
    """Where one face's digits are, from the layout rules and the client size."""

    def __init__(self, position, width, height, top):
        # The program's layout: the unit follows the width, unless the window is too low for it;
        # then each face moves toward the middle of its half.
        width_unit = (width // 3) // 16
        u = max(1, min(width_unit, (height // 8 - 6) * 10 // 21))
        inward = 12 * (width_unit - u)
        self.u = u
        ymid = height // 2 + top
        right = width - inward  # the right face's elements stand k units left of this
        shift = 0.0 if position == 1 else 2.5 * u + inward - (right - 22 * u)
        x = lambda k: right - k * u + shift
        # name: (anchor x, anchor y, scale)
        self.digits = {
            "TENTHS": (x(2), ymid + u, u / 2.0),
            "SECONDS0": (x(5), ymid, u), "SECONDS1": (x(8), ymid, u),
            "MINUTES0": (x(12), ymid, u), "MINUTES1": (x(15), ymid, u),
            "HOURS0": (x(19), ymid, u), "HOURS1": (x(22), ymid, u),
        }

    def digit(self, screen, name):
        ax, ay, s = self.digits[name]
        mask = 0
        for bit, (cx, cy) in enumerate(SEGMENT_CENTRES):
            px = ax + 2 * s * (cx + cy * SLANT)
            py = ay - 2 * s * cy
            if screen.lit(px, py) or screen.red(px, py):  # red in the low-time warning
                mask |= 1 << bit
        return SEGMENT_DIGITS.get(mask)  # None: dark or unreadable

    def colour(self, screen):
        """'green' or 'red' as the lit segments are (the low-time warning), or None when mixed or dark."""
        green = red = 0
        for ax, ay, s in self.digits.values():
            for cx, cy in SEGMENT_CENTRES:
                px, py = ax + 2 * s * (cx + cy * SLANT), ay - 2 * s * cy
                green += screen.lit(px, py)
                red += screen.red(px, py)
        return "green" if green and not red else "red" if red and not green else None

    def read(self, screen):
        """The time shown, in tenths of a second, or None when a digit is dark."""
        d = {name: self.digit(screen, name) for name in self.digits}
        if None in d.values():
            return None
        hours = d["HOURS1"] * 10 + d["HOURS0"]
        minutes = d["MINUTES1"] * 10 + d["MINUTES0"]
        seconds = d["SECONDS1"] * 10 + d["SECONDS0"]
        return ((hours * 60 + minutes) * 60 + seconds) * 10 + d["TENTHS"]


def tenths(h=0, m=0, s=0, t=0):
    return ((h * 60 + m) * 60 + s) * 10 + t


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


class Program:
    """One run of the real program in its own X server and home."""

    def __init__(self, binary, home=None, config=None, locale="C", screen="1280x1024x24", window_manager=False,
                 scale=1, args=()):
        self.binary = binary
        self.args = list(args)  # the program's command line after its name
        self.locale = locale  # the program follows the system's language: English unless told
        self.screen = screen  # the virtual screen's width x height x depth
        # Maximised and full-screen windows need a window manager: openbox, on the program's screen.
        self.window_manager = window_manager
        self.wm = None
        self.wm_home = None
        self.scale = scale  # GDK_SCALE: each window pixel shown as scale x scale screen pixels
        self.home = home or tempfile.mkdtemp(prefix="duomark-home-")
        self.own_home = home is None
        if config is not None:
            with open(self.config_path, "w" if isinstance(config, str) else "wb") as f:
                f.write(config)
        self.xvfb = None
        self.proc = None
        self.window = None
        self.stderr = b""

    @property
    def config_path(self):
        return os.path.join(self.home, ".duomark")

    def env(self):
        env = dict(os.environ)
        env.update(HOME=self.home, DISPLAY=self.display, NO_AT_BRIDGE="1", GTK_THEME="Adwaita", LANG=self.locale)
        for name in ("WAYLAND_DISPLAY", "LC_ALL", "LC_MESSAGES", "LANGUAGE", "GDK_SCALE", "GDK_DPI_SCALE",
                     "XDG_DATA_HOME"):
            env.pop(name, None)
        if self.scale != 1:
            env["GDK_SCALE"] = str(self.scale)
        return env

    def start_x(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", self.screen,
                                      "-nolisten", "tcp", "-noreset"], pass_fds=[w], stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise AssertionError("Xvfb did not start")
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()
        if self.window_manager:
            self.start_window_manager()

    def stop_x(self):
        if self.wm is not None:
            self.wm.terminate()
            self.wm.wait()
            self.wm = None
            shutil.rmtree(self.wm_home, ignore_errors=True)
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None

    def start_window_manager(self):
        # A home of its own, so that what it keeps there is not mistaken for the program's.
        self.wm_home = tempfile.mkdtemp(prefix="duomark-wm-")
        env = dict(self.env(), HOME=self.wm_home)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        # Up once it names itself on the root window, as the standard asks of a window manager.
        if not self.wait_for(lambda: "window id" in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True).stdout, 10):
            raise AssertionError("the window manager did not start")

    def launch(self, timeout=30.0, wrapper=(), window_name="^Duomark$", faces=True):
        """Starts the program and waits for its window (named `window_name`) and, unless `faces`
        is false (a window without the clock's faces), for a readable face."""
        if self.xvfb is None:
            self.start_x()
        if self.proc is not None:
            self.stop()
            self.stderr += self.read_stderr().encode()  # kept for the sanitizer check at the end
        for attempt in range(3):
            self.errfile = tempfile.TemporaryFile()
            self.proc = subprocess.Popen(list(wrapper) + [self.binary] + self.args, env=self.env(),
                                         stdout=subprocess.DEVNULL,
                                         stderr=self.errfile)
            self.started = time.monotonic()
            try:
                self.window = self.wait_window(window_name, timeout)
                break
            except AssertionError:
                # Rarely, with other virtual X servers coming and going on the machine, the
                # connection to a brand-new one is refused; that is the display's fault, not the
                # program's, so the start is tried again on a fresh server.
                if attempt == 2 or "Unable to initialize GTK" not in self.read_stderr():
                    raise
                self.proc.wait()
                self.stop_x()
                self.start_x()
        self.focus()
        # Give the first paint a moment to reach the screen.
        if faces:
            self.wait_for(lambda: self.read_faces()[0] is not None, timeout)
        # From the start of the process to the first screenshot with a readable face: an upper
        # bound of the start-up time, as the polling adds to it.
        self.launch_seconds = time.monotonic() - self.started
        return self

    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True, check=check)

    def windows(self, name):
        out = self.xdotool("search", "--onlyvisible", "--name", name, check=False).stdout.split()
        return [w for w in out if w]

    def wait_window(self, name, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.windows(name)
            if found:
                return found[0]
            if self.proc is not None and self.proc.poll() is not None:
                raise AssertionError("the program ended early (status %s): %s" % (self.proc.returncode, self.read_stderr()))
            time.sleep(0.05)
        raise AssertionError("no window named %s" % name)

    def wait_for(self, predicate, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if predicate():
                return True
            time.sleep(0.05)
        return predicate()

    def escape_settings(self, timeout=10.0, settle=0.0):
        """S opens the settings dialog and, `settle` seconds later, Escape leaves it; whether it
        is gone within the timeout."""
        self.key("s")
        dialog = self.wait_window("^Settings$", timeout)
        time.sleep(settle)
        self.key("Escape", window=dialog)
        return self.wait_for(lambda: not self.windows("^Settings$"), timeout)

    def focus(self, window=None):
        self.xdotool("windowfocus", "--sync", window or self.window, check=False)

    def key(self, *keys, window=None):
        self.focus(window)
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            time.sleep(0.05)

    def enter_while_ctrl_is_held(self, window=None):
        """The left player keeps CTRL down while the right one presses ENTER and the left one
        then presses another key, in the focused window (or that one). The virtual server repeats
        no held key."""
        self.focus(window)
        self.xdotool("keydown", "Control_L")
        time.sleep(0.2)
        self.xdotool("key", "Return")
        time.sleep(0.2)
        self.xdotool("key", "x")
        time.sleep(0.6)
        self.xdotool("keyup", "Control_L")
        time.sleep(0.2)

    def answer_message(self, timeout=10.0):
        """Waits for the message at the board (a fallen flag's), lets the first second in which it
        ignores the players' keys pass, and answers it with ENTER; whether it closed."""
        message = self.wait_window("^Message$", timeout)
        time.sleep(MESSAGE_GUARD_SECONDS + 0.2)
        self.key("Return", window=message)
        return self.wait_for(lambda: not self.windows("^Message$"), 5)

    def rss_kb(self):
        """The program's resident memory in KiB, from /proc."""
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise AssertionError("no VmRSS for %d" % self.proc.pid)

    def screenshot(self, window=None):
        ppm = subprocess.run(["import", "-window", window or self.window, "-depth", "8", "ppm:-"], env=self.env(),
                             capture_output=True, check=True).stdout
        return Screen(ppm)

    def faces(self, screen):
        top = screen.client_top()
        width, height = screen.width, screen.height - top
        return Face(0, width, height, top), Face(1, width, height, top)

    def read_faces(self, screen=None):
        """Both faces as the window shows them now (or in that screenshot of it), at the program's
        scale."""
        screen = screen or self.screenshot()
        if self.scale != 1:
            screen = Scaled(screen, self.scale)
        left, right = self.faces(screen)
        return left.read(screen), right.read(screen)

    def geometry(self, window=None):
        """The window's client rectangle on the screen (x, y, width, height), its decorations not
        counted."""
        out = self.xdotool("getwindowgeometry", "--shell", window or self.window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def set_wm_state(self, add, *states):
        """Asks the window manager to add or remove states of the window (_NET_WM_STATE_...), as a
        desktop's maximise button does."""
        x = self._xlib()
        dpy = x.XOpenDisplay(self.display.encode())
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(self.window)
        event.xclient.message_type = x.XInternAtom(dpy, b"_NET_WM_STATE", 0)
        event.xclient.format = 32
        event.xclient.data[0] = 1 if add else 0
        for i, state in enumerate(states[:2]):
            event.xclient.data[1 + i] = x.XInternAtom(dpy, ("_NET_WM_STATE_" + state).encode(), 0)
        event.xclient.data[3] = 1  # from an application
        root = x.XDefaultRootWindow(dpy)
        # SubstructureRedirectMask | SubstructureNotifyMask
        x.XSendEvent(dpy, root, 0, (1 << 20) | (1 << 19), ctypes.byref(event))
        x.XFlush(dpy)
        x.XCloseDisplay(dpy)

    @staticmethod
    def _xlib():
        x = ctypes.cdll.LoadLibrary("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                 ctypes.POINTER(_XEvent)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        return x

    def save_problem_shown(self):
        """Whether the window shows its line about a failed save: orange text in the black band
        between the status panel (a fifth of the window high) and the faces (a third of the client
        area down). Nothing else in the window is orange."""
        screen = self.screenshot()
        top = screen.client_top()
        client = screen.height - top
        for y in range(top + screen.height // 5, top + client // 3):
            for x in range(0, screen.width, 2):
                r, g, b = screen.pixel(x, y)
                if r > 200 and 110 <= g <= 200 and b < 60:
                    return True
        return False

    def face_colours(self):
        screen = self.screenshot()
        left, right = self.faces(screen)
        return left.colour(screen), right.colour(screen)

    def send_close(self, window=None):
        """The window's close box: a WM_DELETE_WINDOW message, as a window manager sends it."""
        x = self._xlib()
        dpy = x.XOpenDisplay(self.display.encode())
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        target = int(window or self.window)
        event.xclient.window = target
        event.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x.XSendEvent(dpy, target, 0, 0, ctypes.byref(event))
        x.XFlush(dpy)
        x.XCloseDisplay(dpy)

    def wait_exit(self, timeout=10.0):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the program did not exit")

    def read_stderr(self):
        self.errfile.seek(0)
        return self.errfile.read().decode(errors="replace")

    def config(self):
        """The configuration file as {group: {key: value}}."""
        groups = {}
        group = groups.setdefault("", {})
        with open(self.config_path, encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.strip()
                if line.startswith("[") and line.endswith("]"):
                    group = groups.setdefault(line[1:-1], {})
                elif "=" in line:
                    k, v = line.split("=", 1)
                    group[k] = v
        return groups

    def export_game_log(self, target):
        """File > Export Game Log... to the path `target`, typed into the file dialog; returns once
        the file is there (AssertionError when it does not come)."""
        self.key("alt+f")
        time.sleep(0.4)
        self.xdotool("key", "e")  # the File menu's mnemonic for Export Game Log...
        dialog = self.wait_window("^Export Game Log$", 10)
        time.sleep(1.0)
        self.key("ctrl+a", window=dialog)
        self.xdotool("type", "--delay", "20", target)
        time.sleep(0.3)
        self.xdotool("key", "Return")
        if not self.wait_for(lambda: os.path.exists(target), 10):
            raise AssertionError("the export did not write %s" % target)

    def sanitizer_report(self):
        """The first line of a sanitizer's report in the program's standard error, or None."""
        if self.proc is None:
            return None
        for line in (self.stderr.decode(errors="replace") + self.read_stderr()).splitlines():
            if any(mark in line for mark in SANITIZER_MARKS):
                return line
        return None

    def stop(self):
        """Ends a program that is still running as a logout would (SIGTERM), so that a sanitized
        build gets to check for leaks at its exit; a program that does not end in time is killed.
        Returns what went wrong, or None."""
        if self.proc is None or self.proc.poll() is not None:
            return None
        self.proc.send_signal(signal.SIGTERM)
        try:
            code = self.proc.wait(STOP_SECONDS)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return "the program did not end on SIGTERM"
        return None if code == 0 else "the program ended with status %d on SIGTERM" % code

    def close(self):
        try:
            problem = self.stop()
            report = self.sanitizer_report()
        finally:
            self.stop_x()
            if self.own_home:
                shutil.rmtree(self.home, ignore_errors=True)
        if report is not None:
            raise AssertionError("sanitizer report: %s\n%s" % (report, self.read_stderr()))
        if problem is not None:
            raise AssertionError(problem)


def two_controls(first_moves, first_type=0, first_amount_ms=0, second_type=0, second_amount_ms=0):
    """A configuration file at the start of a tournament of two controls: a minute each for the
    first `first_moves` moves, then two more minutes for the rest of the game; each control's mode
    is the file's ControlType number (0 standard, 1 add after, 2 add before ...), with its amount
    (increment or delay) in ms."""
    text = ("[TimerState]\nCurrentSetting=Tournament1\nSettingType=0\nControlNum=1\nNumControls=2\n"
            "WhiteCurrentTime=60000\nBlackCurrentTime=60000\n")
    for number, (kind, amount, start, moves) in enumerate(
            [(first_type, first_amount_ms, 60000, first_moves), (second_type, second_amount_ms, 120000, 32768)], 1):
        text += ("[UserTournament%d]\nControlType=%d\nControlNum=%d\nNumControls=2\nDuration=%d\n"
                 "WhiteStartTime=%d\nBlackStartTime=%d\nMovesRequired=%d\n"
                 % (number, kind, number, amount, start, start, moves))
    return text


def run_case(cases):
    """The command line of a file of cases: BINARY CASE [ARGUMENTS...] runs one (with the binary's
    absolute path and the further arguments), --list names them all."""
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        print("\n".join(cases))
        sys.exit(0)
    binary, case = sys.argv[1], sys.argv[2]
    cases[case](os.path.abspath(binary), *sys.argv[3:])
    print("ok", case)

