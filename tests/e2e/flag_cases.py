"""Black-box cases for what stands at the board around a game's life: the message of a fallen flag
(where it stands, and the players' keys it ignores at first) and the mark of a game not started
yet, with real key presses on the real duomark binary at its own size: python3 flag_cases.py
BINARY CASE."""

import signal
import time

from duomark_driver import MESSAGE_GUARD_SECONDS, run_case, tenths
from program_cases import expect, with_program

# White on a second and a half in a standard game of an hour each.
WHITE_NEARLY_OUT = ("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\n"
                    "WhiteCurrentTime=1500\nBlackCurrentTime=60000\n")
# How soon after the message is seen the players' keys must have been sent for the attempt to
# show anything about its first second; a machine too busy for that tries again.
PROMPT_SECONDS = 0.5
ATTEMPTS = 3


def band_colours(p):
    """The band under the faces' frames (which end at five sixths of the client height): how many
    of its pixels are white and how many green, read every other pixel."""
    screen = p.screenshot()
    top = screen.client_top()
    width, height = screen.width, screen.height - top
    white = green = 0
    for y in range(height // 3 + height // 2 + 1, height, 2):
        for x in range(0, width, 2):
            if all(c > 230 for c in screen.pixel(x, top + y)):
                white += 1
            elif screen.lit(x, top + y):
                green += 1
    return white, green


def not_started_mark(p):
    white, green = band_colours(p)
    return green > 0 and white == 0


def paused_mark(p):
    white, green = band_colours(p)
    return white > 0 and green == 0


def no_mark(p):
    return band_colours(p) == (0, 0)


def the_flag_message_leaves_the_times_readable_and_ignores_a_late_key(binary):
    """White's flag falls. The message stands over the status panel, clear of both faces, which
    show the final times under it; ENTER, keypad ENTER and both CTRLs pressed at once leave it
    open; once its first second is over, ENTER closes it, and the new game is marked as not
    started."""
    for attempt in range(ATTEMPTS):
        outcome = {}

        def body(p):
            p.key("Control_L")
            message = p.wait_window("^Message$", 10)
            seen = time.monotonic()
            p.focus(message)
            p.xdotool("key", "--clearmodifiers", "Return", "KP_Enter", "Control_L", "Control_R")
            if time.monotonic() - seen > PROMPT_SECONDS:
                return  # too late to tell: another attempt
            outcome["prompt"] = True
            time.sleep(0.3)
            expect(p.windows("^Message$"), "the players' keys closed the message in its first second")
            faces = p.read_faces()
            expect(faces == (0, tenths(m=1)), "the final times under the message: %s" % (faces,))
            x, y, width, height = p.geometry(message)
            _, client_y, _, client_height = p.geometry()
            expect(y + height <= client_y + client_height // 3,
                   "the message reaches down to %d, the faces begin at %d" % (y + height, client_y + client_height // 3))
            expect(no_mark(p), "a mark under the faces of a game just lost on time")
            time.sleep(max(0.0, seen + MESSAGE_GUARD_SECONDS + 0.2 - time.monotonic()))
            p.key("Return", window=message)
            expect(p.wait_for(lambda: not p.windows("^Message$"), 5), "ENTER after the first second leaves it open")
            start = tenths(h=1)
            expect(p.wait_for(lambda: p.read_faces() == (start, start), 3), "the new game: %s" % (p.read_faces(),))
            expect(p.wait_for(lambda: not_started_mark(p), 3), "the new game is not marked as not started")
        with_program(binary, WHITE_NEARLY_OUT, body)
        if outcome:
            return
    raise AssertionError("the keys never went out within %.1f s of the message in %d attempts"
                         % (PROMPT_SECONDS, ATTEMPTS))


def a_game_not_started_has_a_mark_of_its_own(binary):
    """A fresh game shows the not-started mark (green, no white: not the paused one) under the
    faces, whose times stay as they are; the first CTRL takes it away, P shows the paused mark,
    and R's new game the not-started one again."""
    def body(p):
        start = p.read_faces()
        expect(p.wait_for(lambda: not_started_mark(p)), "no not-started mark: %s" % (band_colours(p),))
        expect(p.read_faces() == start and None not in start, "the times under the mark: %s" % (start,))
        p.key("Control_L")
        expect(p.wait_for(lambda: no_mark(p)), "the mark stays while White's clock runs: %s" % (band_colours(p),))
        p.key("p")
        expect(p.wait_for(lambda: paused_mark(p)), "paused, the mark is %s" % (band_colours(p),))
        p.key("r")
        expect(p.wait_for(lambda: not_started_mark(p)), "after R, the mark is %s" % (band_colours(p),))
        preset = tenths(m=5)  # the built-in preset's start, not the first start's minute
        expect(p.read_faces() == (preset, preset), "the times under the mark after R: %s" % (p.read_faces(),))
    with_program(binary, None, body)


def a_close_request_ends_the_flag_message(binary):
    """SIGTERM while the flag's message is up, in its first second or after: the message ends as
    its Cancel would, the game is reset as after OK, and the program saves that and ends."""
    for wait in (0.0, MESSAGE_GUARD_SECONDS + 0.2):
        def body(p):
            p.key("Control_L")
            p.wait_window("^Message$", 10)
            time.sleep(wait)
            p.proc.send_signal(signal.SIGTERM)
            code = p.wait_exit(20)
            expect(code == 0, "a clean end on SIGTERM, not %d: %s" % (code, p.read_stderr()))
            state = p.config().get("TimerState", {})
            expect(state.get("WhiteCurrentTime") == "3600000", "the game saved: %s" % state)
        with_program(binary, WHITE_NEARLY_OUT, body)


CASES = {f.__name__: f for f in [
    the_flag_message_leaves_the_times_readable_and_ignores_a_late_key, a_game_not_started_has_a_mark_of_its_own,
    a_close_request_ends_the_flag_message,
]}

if __name__ == "__main__":
    run_case(CASES)
