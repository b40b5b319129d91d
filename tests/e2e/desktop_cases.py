"""Black-box cases on real desktops beyond a bare X server: the real duomark binary under a real
Wayland compositor (weston, headless), its faces read back from the compositor's screenshot; under
a window manager (openbox), resized, maximised and full screen; at a screen scale of 2; and on
a real session bus, with python3-dbusmock standing in for the desktop's services (those cases run
under dbus-run-session): python3 desktop_cases.py BINARY CASE."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from duomark_driver import Cropped, Face, Program, Scaled, Screen, black_area, run_case, tenths

MINUTE = tenths(m=1)
SCREENSAVER = ("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver")


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def wayland_faces_whole(binary):
    """At the default size both faces are whole, although the client area is smaller than on X11
    (the frame's size counts its decorations)."""
    runtime = tempfile.mkdtemp(prefix="duomark-wl-")
    home = tempfile.mkdtemp(prefix="duomark-home-")
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=home, WAYLAND_DISPLAY="duomark-test")
    env.pop("DISPLAY", None)
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                               "--socket=duomark-test", "--width=1024", "--height=768", "--idle-time=0"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        deadline = time.monotonic() + 10
        while not os.path.exists(os.path.join(runtime, "duomark-test")):
            expect(time.monotonic() < deadline and weston.poll() is None, "weston did not start")
            time.sleep(0.1)
        program = subprocess.Popen([binary], env=dict(env, GDK_BACKEND="wayland"), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        faces, width, height = None, 0, 0
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            time.sleep(1.0)
            expect(program.poll() is None, "the program ended")
            for old in os.listdir(runtime):
                if old.endswith(".png"):
                    os.remove(os.path.join(runtime, old))
            subprocess.run(["weston-screenshooter"], env=env, cwd=runtime, check=True, timeout=10)
            shot = [f for f in os.listdir(runtime) if f.endswith(".png")]
            if not shot:
                continue
            ppm = subprocess.run(["convert", os.path.join(runtime, shot[0]), "-depth", "8", "ppm:-"],
                                 capture_output=True, check=True).stdout
            screen = Screen(ppm)
            try:
                x, y, width, height = black_area(screen)
            except AssertionError:
                continue  # the window is not up yet
            client = Cropped(screen, x, y, width, height)
            faces = (Face(0, width, height, 0).read(client), Face(1, width, height, 0).read(client))
            if faces == (MINUTE, MINUTE):
                break
        expect(faces == (MINUTE, MINUTE), "faces read %s in a client area of %d x %d" % (faces, width, height))
        expect((width, height) != (800, 575), "the client area is the X11 one: the case shows nothing")
        print("wayland: client area %d x %d, faces %s" % (width, height, faces))
    finally:
        if program is not None:
            program.terminate()
            program.wait(20)
        weston.terminate()
        weston.wait(20)
        shutil.rmtree(runtime, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


def resize_and_full_screen_keep_the_faces_whole(binary):
    """Resized to a 1280 x 720 client area, then full screen (F11) on a 1920 x 1080 screen with a
    window manager: the faces are laid out again for each size and read back whole; Escape brings
    the window back as it was."""
    p = Program(binary, screen="1920x1080x24", window_manager=True)
    try:
        p.launch()
        # The window's own size counts the menu bar (25 pixels) above the client area.
        p.xdotool("windowsize", p.window, "1280", "745")
        expect(p.wait_for(lambda: p.geometry()[2:] == (1280, 745)), "resized: %s" % (p.geometry(),))
        expect(p.wait_for(lambda: p.read_faces() == (MINUTE, MINUTE)), "at 1280 x 720: %s" % (p.read_faces(),))
        screen = p.screenshot()
        expect((screen.width, screen.height - screen.client_top()) == (1280, 720),
               "client area %d x %d" % (screen.width, screen.height - screen.client_top()))

        p.key("F11")
        expect(p.wait_for(lambda: p.geometry() == (0, 0, 1920, 1080)), "full screen: %s" % (p.geometry(),))
        # Full screen, the menu bar goes too: the faces have the whole screen.
        expect(p.wait_for(lambda: p.screenshot().client_top() == 0), "the menu bar stays in full screen")
        expect(p.wait_for(lambda: p.read_faces() == (MINUTE, MINUTE)), "full screen: %s" % (p.read_faces(),))
        p.key("Control_L")
        expect(p.wait_for(lambda: p.read_faces()[0] < MINUTE), "White's clock runs in full screen: %s"
               % (p.read_faces(),))

        p.key("Escape")
        expect(p.wait_for(lambda: p.geometry()[2:] == (1280, 745)), "back from full screen: %s" % (p.geometry(),))
        readable = lambda: p.read_faces()[0] is not None and p.read_faces()[1] == MINUTE
        expect(p.wait_for(readable), "after full screen: %s" % (p.read_faces(),))
    finally:
        p.close()


def doubled_scale_draws_sharp_faces(binary):
    """With GDK_SCALE=2 every window pixel is 2 x 2 screen pixels. The faces read back at the
    doubled size, and their digits are drawn in the screen's pixels: only pure green and black (no
    blur from a picture scaled up), and edges that step inside the 2 x 2 blocks (no staircase of
    whole blocks)."""
    p = Program(binary, screen="1920x1280x24", window_manager=True, scale=2)
    try:
        p.launch()
        screen = p.screenshot()
        expect(screen.width == 1600, "an 800-pixel window %d screen pixels wide" % screen.width)
        expect(p.read_faces(screen) == (MINUTE, MINUTE), "faces %s" % (p.read_faces(screen),))

        view = Scaled(screen, 2)
        blurred, split = 0, 0
        for face in p.faces(view):
            first, last = face.digits["HOURS1"][0] - face.u, face.digits["TENTHS"][0] + face.u
            mid = face.digits["SECONDS0"][1]
            for y in range(int(mid - 2.2 * face.u), int(mid + 2.2 * face.u)):
                for x in range(int(first), int(last)):
                    block = [screen.pixel(2 * x + dx, 2 * y + dy) for dy in (0, 1) for dx in (0, 1)]
                    blurred += sum(1 for px in block if px not in ((0, 0, 0), (0, 255, 0)))
                    split += len(set(block)) > 1
        expect(blurred == 0, "%d pixels of the digits are neither green nor black" % blurred)
        expect(split > 200, "only %d blocks of 2 x 2 screen pixels are not of one colour" % split)
        print("scale 2: %d split blocks, none blurred" % split)
    finally:
        p.close()


def window_place_is_remembered_and_one_off_screen_ignored(binary):
    """Moved and resized, then maximised: a restart opens it maximised, and un-maximised it comes
    back to the size and place it had; a place on no screen (a hand edit, or a screen since
    removed) is not taken."""
    p = Program(binary, window_manager=True)
    try:
        p.launch()
        p.xdotool("windowmove", p.window, "200", "150")
        p.xdotool("windowsize", p.window, "900", "665")
        expect(p.wait_for(lambda: p.geometry()[2:] == (900, 665)), "resized: %s" % (p.geometry(),))
        # The window has its new size on the screen before the program has laid itself out at it;
        # the faces drawn at that size tell that the program has taken it too.
        expect(p.wait_for(lambda: p.read_faces() == (MINUTE, MINUTE)), "laid out at 900 x 665")
        placed = p.geometry()
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")
        window = p.config()["Window"]
        expect((window["Width"], window["Height"], window["Maximized"], window["FullScreen"]) == ("900", "640", "0", "0"),
               "kept: %s" % window)

        p.launch()
        expect(p.wait_for(lambda: p.geometry() == placed), "reopened at %s, not %s" % (p.geometry(), placed))
        expect(p.read_faces() == (MINUTE, MINUTE), "faces %s" % (p.read_faces(),))
        p.set_wm_state(True, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
        expect(p.wait_for(lambda: p.geometry()[2] == 1280), "maximised: %s" % (p.geometry(),))
        maximised = p.geometry()
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")
        window = p.config()["Window"]
        expect((window["Width"], window["Height"], window["Maximized"]) == ("900", "640", "1"), "kept: %s" % window)

        p.launch()
        expect(p.wait_for(lambda: p.geometry() == maximised), "reopened maximised: %s" % (p.geometry(),))
        expect(p.wait_for(lambda: p.read_faces() == (MINUTE, MINUTE)), "faces %s" % (p.read_faces(),))
        p.set_wm_state(False, "MAXIMIZED_VERT", "MAXIMIZED_HORZ")
        expect(p.wait_for(lambda: p.geometry() == placed), "un-maximised to %s, not %s" % (p.geometry(), placed))
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")

        with open(p.config_path) as f:
            text = f.read()
        with open(p.config_path, "w") as f:
            f.write(text.replace("X=200", "X=5000").replace("Y=150", "Y=-4000"))
        p.launch()
        x, y, width, height = p.geometry()
        expect(0 <= x < 1280 - 100 and 0 <= y < 1024 - 100, "opened on the screen: %s" % (p.geometry(),))
        expect((width, height) == (900, 665), "with the size kept: %s" % (p.geometry(),))
        expect(p.read_faces() == (MINUTE, MINUTE), "faces %s" % (p.read_faces(),))
    finally:
        p.close()


def mock_python():
    """An interpreter that has dbusmock: this one, or the system's (Debian installs it there)."""
    for python in (sys.executable, "/usr/bin/python3"):
        if subprocess.run([python, "-c", "import dbusmock"], capture_output=True).returncode == 0:
            return python
    raise AssertionError("python3-dbusmock is not installed (scripts/setup installs it)")


def gdbus(name, path, method, *args):
    return subprocess.run(["gdbus", "call", "--session", "--dest", name, "--object-path", path, "--method", method,
                           *args], capture_output=True, text=True, check=True).stdout


class MockService:
    """A stand-in service on the session bus, recording the calls it receives."""

    def __init__(self, name, path, interface):
        self.name, self.path, self.interface = name, path, interface
        self.proc = subprocess.Popen([mock_python(), "-m", "dbusmock", "--session", name, path, interface],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while "true" not in gdbus("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                  name):
            if time.monotonic() > deadline:
                raise AssertionError("the stand-in %s did not appear on the bus" % name)
            time.sleep(0.05)

    def add_method(self, method, in_sig, out_sig, code):
        gdbus(self.name, self.path, "org.freedesktop.DBus.Mock.AddMethod", self.interface, method, in_sig, out_sig, code)

    def calls(self):
        """The names of the methods called so far, in order."""
        out = gdbus(self.name, self.path, "org.freedesktop.DBus.Mock.GetCalls")
        return re.findall(r"\((?:uint64 )?\d+, '(\w+)'", out)

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


def screen_is_kept_awake_while_a_clock_runs(binary):
    expect(os.environ.get("DBUS_SESSION_BUS_ADDRESS"), "run this under dbus-run-session")
    saver = MockService(*SCREENSAVER)
    p = Program(binary)
    try:
        saver.add_method("Inhibit", "ss", "u", "ret = dbus.UInt32(42)")
        saver.add_method("UnInhibit", "u", "", "")
        p.launch()
        time.sleep(0.3)
        expect(saver.calls() == [], "nothing asked before a clock runs: %s" % saver.calls())
        steps = [
            ("Control_L", ["Inhibit"]),                              # White's clock starts
            ("Control_L", ["Inhibit"]),                              # a move: still held, not asked again
            ("p", ["Inhibit", "UnInhibit"]),                         # paused
            ("p", ["Inhibit", "UnInhibit", "Inhibit"]),              # resumed
        ]
        for key, calls in steps:
            p.key(key)
            expect(p.wait_for(lambda: saver.calls() == calls, 5), "after %s: %s" % (key, saver.calls()))
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")
        expect(saver.calls() == ["Inhibit", "UnInhibit", "Inhibit", "UnInhibit"], "given back at exit: %s"
               % saver.calls())
        expect("no desktop service" not in p.read_stderr(), p.read_stderr())
    finally:
        saver.stop()
        p.close()


def without_a_session_bus_the_game_goes_on_and_says_so_once(binary):
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/duomark-test-bus"
    p = Program(binary)
    try:
        p.launch()
        for key in ("Control_L", "p", "p", "Control_L"):
            p.key(key)
            time.sleep(0.2)
        first = p.read_faces()
        time.sleep(0.4)
        expect(p.read_faces()[1] < first[1], "Black's clock runs: %s" % (first,))
        lines = [line for line in p.read_stderr().splitlines() if "keep the screen awake" in line]
        expect(len(lines) == 1, "one line, once: %s" % lines)
    finally:
        p.close()


CASES = {f.__name__: f for f in [
    wayland_faces_whole, screen_is_kept_awake_while_a_clock_runs, without_a_session_bus_the_game_goes_on_and_says_so_once,
    resize_and_full_screen_keep_the_faces_whole, doubled_scale_draws_sharp_faces,
    window_place_is_remembered_and_one_off_screen_ignored,
]}

if __name__ == "__main__":
    run_case(CASES)
