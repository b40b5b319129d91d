"""Black-box cases for what the window tells at a glance: the paused mark, the side to move's frame,
the low-time warning of a short time per move and the running delay, read from screenshots of the
real duomark binary at its own size (a client area of 800 x 575): python3 marks_cases.py BINARY
CASE."""

import time

from duomark_driver import run_case, tenths
from program_cases import with_program

GONG = "[TimerState]\nCurrentSetting=UserGong\nSettingType=1\nWhiteCurrentTime=10000\nBlackCurrentTime=10000\n"
DELAY = "[TimerState]\nCurrentSetting=UserDelay\nSettingType=1\nWhiteCurrentTime=300000\nBlackCurrentTime=300000\n"


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def white(pixel):
    return all(c > 230 for c in pixel)


def client(p):
    """A screenshot, where its client area starts, and the client area's size."""
    screen = p.screenshot()
    top = screen.client_top()
    return screen, top, screen.width, screen.height - top


def white_rows(p, x0, x1, y0, y1):
    """The client rows from y0 to y1 (not included) with a white pixel between x0 and x1."""
    screen, top, _, _ = client(p)
    return [y for y in range(y0, y1) if any(white(screen.pixel(x, top + y)) for x in range(x0, x1))]


def under_the_frames(p):
    """The white rows of the band under the faces' frames (which end at five sixths of the height)."""
    _, _, width, height = client(p)
    return white_rows(p, 0, width, height // 3 + height // 2 + 1, height)


def a_paused_game_is_marked_and_its_times_stay_readable(binary):
    """Not started and running show no white mark (not started has a green one of its own); P
    shows a large one under the faces, the times readable in green; P again takes it away."""
    def body(p):
        expect(not under_the_frames(p), "the paused mark before the start")
        p.key("Control_L")
        time.sleep(0.5)
        expect(not under_the_frames(p), "a mark while White's clock runs")
        p.key("p")
        expect(p.wait_for(lambda: len(under_the_frames(p)) > 0), "no mark while paused")
        rows = under_the_frames(p)
        _, _, _, height = client(p)
        band = height - (height // 3 + height // 2 + 1)
        expect(rows[-1] - rows[0] + 1 >= band * 2 // 5, "the mark is %d of %d rows high" % (len(rows), band))
        first = p.read_faces()
        expect(None not in first and first[1] == tenths(m=1), "the paused times: %s" % (first,))
        expect(p.face_colours() == ("green", "green"), "the colours while paused: %s" % (p.face_colours(),))
        time.sleep(0.5)
        expect(p.read_faces() == first, "the paused clock moved: %s, then %s" % (first, p.read_faces()))
        p.key("p")
        expect(p.wait_for(lambda: not under_the_frames(p)), "the mark stays after the resume")
        time.sleep(0.3)
        expect(p.read_faces()[0] < first[0], "White's clock runs again: %s" % (p.read_faces(),))
    with_program(binary, None, body)


def the_side_to_move_has_a_bold_frame_clear_of_its_digits(binary):
    """White to move: a white band at least a third of the unit (16 px here) wide across the top
    of its half, and White's digits read whole inside it."""
    def body(p):
        p.key("Control_L")
        time.sleep(0.3)
        screen, top, width, height = client(p)
        x = width // 4
        y = height // 3
        depth = 0
        while white(screen.pixel(x, top + y + depth)):
            depth += 1
        expect(depth >= 5, "the frame is %d pixels wide" % depth)
        expect(not white(screen.pixel(x, top + y - 1)), "the frame reaches out of its half")
        expect(None not in p.read_faces(), "a face unreadable inside the frame: %s" % (p.read_faces(),))
    with_program(binary, None, body)


def a_gong_move_starts_green_and_turns_red_in_its_last_third(binary):
    """Gong, 10 s a move, the default 10 s warning: green when the move starts, red near its end."""
    def body(p):
        p.key("Control_L")
        time.sleep(0.5)
        left = p.read_faces()[0]
        expect(left is not None and left > tenths(s=4), "White's move: %s" % left)
        expect(p.face_colours()[0] == "green", "red at %s, the move's start" % left)

        def red_near_the_end():
            screen = p.screenshot()
            faces = p.faces(screen)
            shown = faces[0].read(screen)
            return shown is not None and shown <= tenths(s=3) and faces[0].colour(screen) == "red"
        expect(p.wait_for(red_near_the_end, 9), "not red in the move's last third")
    with_program(binary, GONG, body)


def a_running_delay_is_drawn_inside_the_frame(binary):
    """Simple delay: while it runs, its line stands inside White's frame above the digits, and
    nothing is drawn under the frame."""
    def body(p):
        p.key("Control_L")
        time.sleep(0.5)
        _, _, width, height = client(p)
        frame_top, frame_bottom = height // 3, height // 3 + height // 2
        u = width // 48
        digits_top = height // 2 - 2 * u
        inside = white_rows(p, 12, width // 2 - 12, frame_top + 8, digits_top)
        expect(inside, "no delay line inside the frame above the digits")
        below = white_rows(p, 0, width // 2, frame_bottom + 1, height)
        expect(not below, "something white under the frame, rows %s" % below[:3])
        expect(p.read_faces()[0] == tenths(m=5), "the main time waits: %s" % (p.read_faces(),))
    with_program(binary, DELAY, body)


CASES = {f.__name__: f for f in [
    a_paused_game_is_marked_and_its_times_stay_readable, the_side_to_move_has_a_bold_frame_clear_of_its_digits,
    a_gong_move_starts_green_and_turns_red_in_its_last_third, a_running_delay_is_drawn_inside_the_frame,
]}

if __name__ == "__main__":
    run_case(CASES)
