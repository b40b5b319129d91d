"""Black-box cases of the real program on a real session bus, with python3-dbusmock standing in
for the desktop's services: python3 desktop_cases.py BINARY CASE. Run under dbus-run-session."""

import os
import re
import subprocess
import sys
import time

from duomark_driver import Program

SCREENSAVER = ("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver")


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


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
    screen_is_kept_awake_while_a_clock_runs, without_a_session_bus_the_game_goes_on_and_says_so_once,
]}

if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    CASES[case](os.path.abspath(binary))
    print("ok", case)
