"""Black-box cases of the settings dialog, typed into with real keys: python3 dialog_cases.py BINARY CASE."""

import os
import time

from duomark_driver import Program, run_case, tenths

# A game paused in White's move 7, with clocks that are not whole tenths.
MOVE_7 = ("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\nWhiteCurrentTime=3599876\n"
          "BlackCurrentTime=3598765\nWhiteMoveNum=7\nBlackMoveNum=7\nActivityLevel=1\nWhosTurn=0\n")

# Where the dialog's controls are, in its client area on a bare X server (its layout is fixed).
WHITE_CURRENT_HOURS = (174, 367)
BLACK_MOVE_NUMBER = (434, 429)
OK = (410, 557)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def click(p, dialog, place):
    p.xdotool("mousemove", "--window", dialog, str(place[0]), str(place[1]), "click", "1")
    time.sleep(0.2)


def open_settings(p):
    p.key("s")
    dialog = p.wait_window("^Settings$", 5)
    time.sleep(0.5)
    return dialog


def close_with_ok(p, dialog):
    click(p, dialog, OK)
    expect(p.wait_for(lambda: not p.windows("^Settings$"), 5), "OK closes the dialog")


def logged_kinds(p):
    folder = os.path.join(p.home, ".local/share/duomark/games")
    kinds = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        with open(os.path.join(folder, name)) as f:
            kinds += [line.split()[0] for line in f if line.strip()]
    return kinds


def ok_changes_only_what_was_typed_and_no_sign_or_overlong_number_gets_in(binary):
    """S then OK with nothing touched keeps both clocks to the millisecond and logs no correction.
    Then a minus typed into White's hours and a fifth digit into Black's move number are refused:
    White's hours become 1 (not -1, a blank digit and a fallen flag), Black's move 9999."""
    p = Program(binary, config=MOVE_7)
    try:
        p.launch()
        p.key("Control_L")  # White's move 7 goes on
        time.sleep(0.5)
        dialog = open_settings(p)  # S pauses it first, and saves
        expect(p.wait_for(lambda: p.config()["TimerState"]["WhiteCurrentTime"] != "3599876", 5), "the pause saved")
        paused = int(p.config()["TimerState"]["WhiteCurrentTime"])
        close_with_ok(p, dialog)
        state = p.config()["TimerState"]
        expect((state["WhiteCurrentTime"], state["BlackCurrentTime"]) == (str(paused), "3598765"),
               "untouched clocks changed: %s" % state)
        expect("pause" in logged_kinds(p) and "correction" not in logged_kinds(p), logged_kinds(p))

        dialog = open_settings(p)
        click(p, dialog, WHITE_CURRENT_HOURS)
        p.xdotool("key", "ctrl+a", "minus", "1")
        click(p, dialog, BLACK_MOVE_NUMBER)
        p.xdotool("key", "ctrl+a", "minus", "9", "9", "9", "9", "9")
        close_with_ok(p, dialog)
        state = p.config()["TimerState"]
        # White's minutes, seconds and tenths stay as they were; Black's clock is untouched.
        expect(state["WhiteCurrentTime"] == str(3600000 + paused // 100 * 100), state)
        expect(state["BlackCurrentTime"] == "3598765", state)
        expect((state["WhiteMoveNum"], state["BlackMoveNum"]) == ("7", "9999"), state)
        expect(p.read_faces() == (tenths(h=1) + paused // 100, 3598765 // 100), p.read_faces())
    finally:
        p.close()


CASES = {f.__name__: f for f in [ok_changes_only_what_was_typed_and_no_sign_or_overlong_number_gets_in]}

if __name__ == "__main__":
    run_case(CASES)
