"""Black-box cases of what follows a fallen flag (the clocks kept, or the game reset) and of U,
which takes back a player's key or an R pressed by mistake, with real key presses on the real
duomark binary: python3 afterflag_cases.py BINARY CASE."""

import time

from duomark_driver import Program, run_case, tenths
from program_cases import expect, with_program

MINUTE = tenths(m=1)
HOUR = tenths(h=1)
# White on a second and a half in a standard game of an hour each.
WHITE_NEARLY_OUT = ("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\n"
                    "WhiteCurrentTime=1500\nBlackCurrentTime=60000\n")


def steady(p, seconds=0.4):
    """The faces, read twice that long apart, when they did not change; None otherwise."""
    first = p.read_faces()
    time.sleep(seconds)
    return first if p.read_faces() == first else None


def kept_clocks_stay_frozen_until_r_and_across_a_restart(binary):
    """White's flag falls with the clocks kept: after the message both faces hold the final times,
    the players' keys and P move nothing, a restart shows the same, and R starts a new game."""
    p = Program(binary, config=WHITE_NEARLY_OUT + "[Preferences]\nKeepClocksAfterFlag=1\n")
    try:
        p.launch()
        p.key("Control_L")
        expect(p.answer_message(6), "the message closes on OK")
        final = (0, MINUTE)
        expect(p.read_faces() == final, "the clocks as the flag left them: %s" % (p.read_faces(),))
        p.key("Control_L", "Return", "p", "Return")
        expect(steady(p) == final, "a key moved the kept clocks: %s" % (p.read_faces(),))
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")
        state = p.config()["TimerState"]
        expect(state.get("HeldAtFlag") == "1" and state.get("FirstFlag") == "0", state)
        p.launch()
        expect(steady(p) == final, "after a restart: %s" % (p.read_faces(),))
        p.key("Control_L")
        expect(steady(p) == final, "a key moved the kept clocks after a restart: %s" % (p.read_faces(),))
        p.key("r")
        expect(p.wait_for(lambda: p.read_faces() == (HOUR, HOUR), 3), "R starts a new game: %s" % (p.read_faces(),))
        p.key("Control_L")
        expect(p.wait_for(lambda: p.read_faces()[0] < HOUR, 3), "the new game's clock runs")
    finally:
        p.close()


def an_old_file_still_resets_after_a_flag(binary):
    """A file written before the choice (its preferences without it) resets the game after the
    message, as it always did, and is not given the choice behind its owner's back."""
    config = WHITE_NEARLY_OUT + "[Preferences]\nLowTimeWarning=10000\nSound=1\n"
    p = Program(binary, config=config)
    try:
        p.launch()
        p.key("Control_L")
        expect(p.answer_message(6), "the message closes on OK")
        expect(p.wait_for(lambda: p.read_faces() == (HOUR, HOUR), 3), "back at the start: %s" % (p.read_faces(),))
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")
        expect("KeepClocksAfterFlag" not in p.config().get("Preferences", {}), p.config().get("Preferences"))
    finally:
        p.close()


def u_takes_back_a_stray_key_and_a_stray_r(binary):
    """Black's key hit by mistake right after White's move: U gives Black the move back, its clock
    running from where it stood, without the increment. Then a stray R: U brings the game back as
    it stood, paused."""
    def body(p):
        p.key("Control_L")
        time.sleep(0.3)
        p.key("Control_L")  # White's move: Black's clock runs
        time.sleep(0.3)
        p.key("Return")  # by mistake: White's clock runs, Black got the increment
        time.sleep(0.3)
        p.key("u")
        time.sleep(0.3)
        white, black = p.read_faces()
        expect(MINUTE + 90 <= white <= MINUTE + 100, "White's clock as its move left it: %s" % white)
        expect(MINUTE - 30 <= black < MINUTE - 3, "Black's clock, charged since its move began: %s" % black)
        expect(p.wait_for(lambda: p.read_faces()[1] < black, 3), "Black's clock runs again")
        p.key("r")
        start = tenths(m=5)  # the preset's
        expect(p.wait_for(lambda: p.read_faces() == (start, start), 3), "R: %s" % (p.read_faces(),))
        p.key("u")
        back = p.wait_for(lambda: p.read_faces()[0] == white, 3)
        expect(back, "U after R: %s" % (p.read_faces(),))
        held = steady(p)
        expect(held is not None and held[1] < black, "the game back, paused: %s" % (p.read_faces(),))
        p.key("Return")
        expect(p.wait_for(lambda: p.read_faces()[1] < held[1], 3), "Black's key resumes it")
    with_program(binary, None, body)


CASES = {f.__name__: f for f in [
    kept_clocks_stay_frozen_until_r_and_across_a_restart, an_old_file_still_resets_after_a_flag,
    u_takes_back_a_stray_key_and_a_stray_r,
]}

if __name__ == "__main__":
    run_case(CASES)
