"""What a screen reader finds of the real program: read through python3-pyatspi as Orca reads it,
on the accessibility bus of a private session bus. A file of such cases calls on_a_private_bus()
before anything imports pyatspi (privatebus.py), which runs the file again under a bus of its own."""

import time

from duomark_driver import Program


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
