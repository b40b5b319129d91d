"""Black-box cases of how the real program ends when something is in the way: the display gone,
a modal window open, a disk that hangs.

    python3 shutdown_cases.py BINARY CASE HANGING_DISK_LIBRARY
"""

import os
import shutil
import signal
import tempfile
import time

from duomark_driver import Program, run_case, tenths

MINUTE_MS = 60000
INCREMENT_MS = 10000
# A generous bound on an end that must come by itself; a program that hangs is killed after it.
END_SECONDS = 30


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def white_moves_then_black_thinks(p, seconds=0.8):
    """White's first move, then Black's clock runs for a while."""
    p.key("Control_L")
    time.sleep(0.6)
    p.key("Control_L")
    time.sleep(seconds)


def state(p):
    return p.config()["TimerState"]


def black_move_charged(p, at_least_ms):
    """The file holds Black's move in progress, charged up to the end, and White's completed one."""
    s = state(p)
    black = int(s["BlackCurrentTime"])
    expect(black <= MINUTE_MS - at_least_ms, "Black's running move is charged: %s" % s)
    expect(s["WhiteMoveNum"] == "2" and s["WhosTurn"] == "1", "White's move is kept: %s" % s)
    expect(MINUTE_MS - 1500 + INCREMENT_MS <= int(s["WhiteCurrentTime"]) <= MINUTE_MS + INCREMENT_MS, s)


# --- The X server goes away ----------------------------------------------------------------------

def losing_the_display_keeps_the_move_in_progress(binary):
    """As at many a logout on X11: the X server ends during a move, before any signal comes."""
    p = Program(binary)
    try:
        p.launch()
        white_moves_then_black_thinks(p, 1.0)
        expect("Window" not in p.config(), "nothing wrote the window's place yet")
        p.xvfb.kill()
        p.xvfb.wait()
        p.xvfb = None
        code = p.wait_exit(END_SECONDS)
        expect(code == 1, "the program ends as the toolkit ends it then: %d %s" % (code, p.read_stderr()))
        black_move_charged(p, 900)
        window = p.config().get("Window", {})
        expect(int(window.get("Width", 0)) == 800 and "X" in window, "the window's place is kept: %s" % window)
    finally:
        p.close()


# --- A termination signal while a modal window is open -------------------------------------------
# Each sequence opens a modal window of ours, then SIGTERM: the window is left as its Cancel
# would leave it, and the program saves and ends as at a close.

def export_menu(p):
    p.key("alt+f")
    time.sleep(0.4)
    p.xdotool("key", "e")  # the File menu's mnemonic for Export Game Log...


def the_no_game_box(p):
    export_menu(p)
    p.wait_window("^Message$", 10)
    return lambda: expect("TimerState" in p.config(), "the game is saved")


def the_export_file_dialog(p):
    white_moves_then_black_thinks(p)
    export_menu(p)
    p.wait_window("^Export Game Log$", 10)
    time.sleep(0.3)
    return lambda: black_move_charged(p, 700)


def the_box_of_a_failed_settings_ok(p):
    # A file over 64 KiB is never replaced (it is not one the program wrote), so OK cannot save
    # and says so in a box.
    before = open(p.config_path, "rb").read()
    p.key("Control_L")
    time.sleep(0.8)
    p.key("s")  # pauses White's move
    dialog = p.wait_window("^Settings$", 10)
    time.sleep(0.5)
    p.xdotool("mousemove", "--window", dialog, "410", "554", "click", "1")  # OK
    # The box that says why has the dialog's title too.
    expect(p.wait_for(lambda: len(p.windows("^Settings$")) == 2, 10), "the box about the failed save")
    return lambda: expect(open(p.config_path, "rb").read() == before, "the file is left as it was")


MODAL = {"the_no_game_box": the_no_game_box, "the_export_file_dialog": the_export_file_dialog,
         "the_box_of_a_failed_settings_ok": the_box_of_a_failed_settings_ok}


def sigterm_over(binary, name):
    home = tempfile.mkdtemp(prefix="duomark-home-")
    if name == "the_box_of_a_failed_settings_ok":
        with open(os.path.join(home, ".duomark"), "w") as f:
            f.write("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\n" + "#" * 70000 + "\n")
    p = Program(binary, home=home)
    try:
        p.launch()
        check = MODAL[name](p)
        p.proc.send_signal(signal.SIGTERM)
        code = p.wait_exit(END_SECONDS)
        expect(code == 0, "a clean end on SIGTERM, not %d: %s" % (code, p.read_stderr()))
        check()
    finally:
        p.close()
        shutil.rmtree(home, ignore_errors=True)


# --- A disk that hangs ---------------------------------------------------------------------------

def a_hung_disk_does_not_hold_the_end(binary, hanging_disk):
    """Every sync hangs from a move on (the library makes fsync wait while a file exists). The close
    hides the window at once, gives the disk a few seconds and ends; the file is the one before,
    whole, and the next start is a first one."""
    p = Program(binary)
    flag = tempfile.mktemp(prefix="duomark-hang-")
    asan = os.environ.get("ASAN_OPTIONS", "")
    # The library comes before the sanitizer's runtime, which the sanitized build would refuse.
    wrapper = ("env", "LD_PRELOAD=" + hanging_disk, "DUOMARK_HANG_WHILE=" + flag,
               "ASAN_OPTIONS=" + (asan + ":" if asan else "") + "verify_asan_link_order=0")
    try:
        p.launch(wrapper=wrapper)
        p.key("Control_L")
        time.sleep(0.6)
        p.key("Control_L")  # White's move, saved
        expect(p.wait_for(lambda: os.path.exists(p.config_path) and state(p).get("WhiteMoveNum") == "2", 5),
               "White's move is saved")
        white = p.read_faces()[0]
        with open(p.config_path, "rb") as f:
            before = f.read()
        open(flag, "w").close()
        time.sleep(0.5)
        p.key("Return")  # Black's move: its save hangs
        time.sleep(0.5)
        p.send_close()
        expect(p.wait_for(lambda: p.proc.poll() is None and not p.windows("^Duomark$"), END_SECONDS),
               "the window is hidden while the program waits for the disk")
        code = p.wait_exit(END_SECONDS)
        expect(code == 0, "the end after the wait: %d %s" % (code, p.read_stderr()))
        expect("did not finish the last save" in p.read_stderr(), "the end says why: %s" % p.read_stderr())
        with open(p.config_path, "rb") as f:
            expect(f.read() == before, "the file is the one before the disk hung, whole")
        os.unlink(flag)
        # The next start plays into the file: no program holds it any more.
        p.launch()
        expect(p.read_faces()[0] == white, "White's move as it was saved: %s, expected %s" % (p.read_faces(), white))
    finally:
        if os.path.exists(flag):
            os.unlink(flag)
        p.close()


CASES = {"losing_the_display_keeps_the_move_in_progress": lambda binary, _: losing_the_display_keeps_the_move_in_progress(binary),
         "a_hung_disk_does_not_hold_the_end": a_hung_disk_does_not_hold_the_end}
CASES.update({"sigterm_over_" + name: (lambda n: lambda binary, _: sigterm_over(binary, n))(name) for name in MODAL})

if __name__ == "__main__":
    run_case(CASES)
