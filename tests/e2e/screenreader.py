"""What a screen reader finds of the real program: read through python3-pyatspi as Orca reads it,
on the accessibility bus of a private session bus. A file of such cases calls on_a_private_bus()
before anything imports pyatspi, which runs the file again under a bus of its own."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from duomark_driver import Program


def on_a_private_bus():
    """Runs this script again under a session bus of its own, with runtime and cache folders of
    its own: the accessibility bus's launcher puts its socket there (by default in the home's
    cache, named after the display), and two runs at once must not find each other's. Nor may they
    meet on a display: the launcher also writes its bus's address on the root window of the display
    it is started on, which a reader there believes first, so it is started on none (the program
    has a display of its own, and asks the session bus for the address)."""
    if os.environ.get("DUOMARK_PRIVATE_BUS") == "1":
        return
    folder = tempfile.mkdtemp(prefix="duomark-a11y-")
    os.chmod(folder, 0o700)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS")}
    env.update(DUOMARK_PRIVATE_BUS="1", XDG_RUNTIME_DIR=folder,
               XDG_CACHE_HOME=os.path.join(folder, "cache"), XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_DATA_HOME=os.path.join(folder, "data"))
    try:
        status = subprocess.call(["dbus-run-session", "--", sys.executable, os.path.abspath(sys.argv[0])]
                                 + sys.argv[1:], env=env)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    sys.exit(status)


class ReadableProgram(Program):
    """The program as a screen reader's user runs it: on the accessibility bus."""

    def env(self):
        env = super().env()
        env.pop("NO_AT_BRIDGE", None)
        return env


def nodes(node, depth=0):
    yield node
    if depth < 20:
        for child in node:
            if child is not None:
                yield from nodes(child, depth + 1)


def application(program, timeout=30):
    import pyatspi
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == program.proc.pid:
                return app
        time.sleep(0.1)
    raise AssertionError("the program is not on the accessibility bus")


def window(app, name, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for top in app:
            if top is not None and top.name == name:
                return top
        time.sleep(0.1)
    raise AssertionError("no window %r on the bus" % name)


class Heard:
    """The events of these kinds that a screen reader hears from the bus, as (kind, whether the
    object that sent it has the focus, the name of the object it is about); they come while
    wait() waits."""

    def __init__(self, *kinds):
        import pyatspi
        self.events = []

        def heard(event):
            import pyatspi
            data = event.any_data if isinstance(event.any_data, pyatspi.Accessible) else None
            self.events.append((event.type, event.source.getState().contains(pyatspi.STATE_FOCUSED),
                                data.name if data is not None else None))
        self._listener = heard
        self._kinds = kinds
        pyatspi.Registry.registerEventListener(heard, *kinds)

    def wait(self, predicate, timeout):
        """Whether an event that `predicate` takes has come, within the timeout."""
        from gi.repository import GLib
        deadline = time.monotonic() + timeout
        while True:
            while GLib.MainContext.default().iteration(False):
                pass
            if any(predicate(*e) for e in self.events):
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.01)

    def close(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self._listener, *self._kinds)
