"""Black-box cases of what a screen reader finds: the real program under Xvfb on the accessibility
bus of a private session bus (the script runs itself under dbus-run-session), read through python3-pyatspi as Orca
reads it: python3 accessibility_cases.py BINARY CASE."""

import time

from privatebus import on_a_private_bus

if __name__ == "__main__":
    on_a_private_bus()

import pyatspi  # noqa: E402  (on the private bus only)

from duomark_driver import run_case  # noqa: E402
from screenreader import ReadableProgram, application, nodes, window  # noqa: E402

CONFIG = ("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\nWhiteCurrentTime=299000\n"
          "BlackCurrentTime=3720000\n")
# What a screen reader says a control is by its name; a label, a panel or a filler needs none.
NAMED_ROLES = {"text", "push button", "radio button", "check box", "spin button", "combo box", "toggle button"}


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def timers(app):
    """The two timers' names, left one first (by where they are on the screen)."""
    found = [n for n in nodes(window(app, "Duomark")) if n.getRole() == pyatspi.ROLE_TIMER]
    expect(len(found) == 2, "timers: %s" % [n.name for n in found])
    found.sort(key=lambda n: n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x)
    return [n.name for n in found]


def the_timers_say_whose_time_it_is_as_the_clock_runs(binary):
    """Both faces are timers named with whose clock and its time in words; while White's clock
    runs its name follows each whole second (not each tenth), and the status bar names the mode."""
    program = ReadableProgram(binary, config=CONFIG)
    try:
        program.launch()
        app = application(program)
        expect(timers(app) == ["White, 4 minutes, 59 seconds", "Black, 1 hour, 2 minutes"], timers(app))
        status = [n.name for n in nodes(window(app, "Duomark")) if n.getRole() == pyatspi.ROLE_STATUS_BAR]
        expect(status == ["STANDARD"], "status bar: %s" % status)
        program.key("Control_L")
        seen = []
        deadline = time.monotonic() + 2.5
        while time.monotonic() < deadline:
            name = timers(app)[0]
            if not seen or seen[-1] != name:
                seen.append(name)
            time.sleep(0.05)
        # 2.5 s from 4:59.0: a name for each whole second, one after the other, none for the tenths
        # between.
        first = 59 if seen[0].endswith("59 seconds") else 58
        expect(len(seen) >= 3 and seen == ["White, 4 minutes, %d seconds" % (first - i) for i in range(len(seen))],
               "White's names: %s" % seen)
        expect(timers(app)[1] == "Black, 1 hour, 2 minutes", "Black's clock waits: %s" % timers(app))
    finally:
        program.close()


def every_settings_control_is_named(binary):
    """Every control of the settings dialog that a screen reader names by its name has one, the
    time fields saying their row, side and unit."""
    program = ReadableProgram(binary, config=CONFIG)
    try:
        program.launch()
        app = application(program)
        program.key("s")
        dialog = window(app, "Settings")
        controls = [n for n in nodes(dialog) if n.getRoleName() in NAMED_ROLES]
        unnamed = [n.getRoleName() for n in controls if not n.name.strip()]
        expect(not unnamed, "unnamed: %s" % unnamed)
        fields = [n.name for n in controls if n.getRole() == pyatspi.ROLE_TEXT]
        expect(len(fields) == 17 and "Start time, White, Hr." in fields and "Current move #, Black" in fields
               and "Number of periods" in fields,
               "fields: %s" % fields)
        expect(len([n for n in controls if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]) >= 8, "buttons")
    finally:
        program.close()


if __name__ == "__main__":
    run_case({f.__name__: f for f in (the_timers_say_whose_time_it_is_as_the_clock_runs,
                                      every_settings_control_is_named)})
