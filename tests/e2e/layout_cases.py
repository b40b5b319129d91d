"""Black-box cases for how the faces and the status panel use the window: their texts in full screen,
the larger minutes of View > Hide Leading Zero Hours, and the smallest window's key hints, read from
screenshots of the real duomark binary: python3 layout_cases.py BINARY CASE."""

import time

from duomark_driver import SEGMENT_CENTRES, SEGMENT_DIGITS, SLANT, Program, run_case, tenths
from program_cases import expect, with_program


def white(pixel):
    # Anti-aliased text: its strokes are light grey where thin.
    return all(c > 150 for c in pixel)


def green(pixel):
    r, g, b = pixel
    return g > 200 and r < 80 and b < 80


def runs(rows):
    """Consecutive row numbers grouped: [[3, 4, 5], [9, 10]]."""
    groups = []
    for y in rows:
        if groups and y == groups[-1][-1] + 1:
            groups[-1].append(y)
        else:
            groups.append([y])
    return groups


def client(p):
    screen = p.screenshot()
    top = screen.client_top()
    return screen, top, screen.width, screen.height - top


def rows_with(screen, top, x0, x1, y0, y1, is_colour):
    """The client rows from y0 to y1 (not included) with a pixel of the colour between x0 and x1."""
    return [y for y in range(y0, y1) if any(is_colour(screen.pixel(x, top + y)) for x in range(x0, x1))]


def full_screen_texts_grow_with_the_digits(binary):
    """Full screen on 1920 x 1080: Black's name and move number under its digits are drawn with the
    digits' proportion (the digits' unit is 40 there, 16 in the original window, where these texts
    are about 14 pixels high), inside its half's frame area and under the digits."""
    p = Program(binary, screen="1920x1080x24", window_manager=True)
    try:
        p.launch()
        p.key("F11")
        expect(p.wait_for(lambda: p.geometry() == (0, 0, 1920, 1080)), "full screen: %s" % (p.geometry(),))
        expect(p.wait_for(lambda: p.screenshot().client_top() == 0), "the menu bar stays in full screen")
        expect(p.wait_for(lambda: p.read_faces() == (tenths(m=1), tenths(m=1))), "faces: %s" % (p.read_faces(),))
        screen, top, width, height = client(p)
        u = width // 48
        # Black's half, inside where its frame would be; from under the digits to the frame's foot.
        x0, x1 = width // 2 + u, width - u
        digits_bottom = height // 2 + 2 * u
        lines = runs(rows_with(screen, top, x0, x1, digits_bottom + 1, height // 3 + height // 2 - u, white))
        expect(len(lines) == 2, "the name and the number as two lines: %s" % [(r[0], r[-1]) for r in lines])
        for what, rows in zip(("name", "number"), lines):
            expect(len(rows) >= 14 * u // 16 - 4, "the %s is %d pixels high at a unit of %d" % (what, len(rows), u))
    finally:
        p.close()


def minutes_only(screen, top, width, height, position):
    """The time a face shows as minutes, seconds and tenths (minutes under ten), in tenths of a
    second, or None: the digits are found from their green extent in the face's half."""
    half = range(0, width // 2) if position == 0 else range(width // 2, width)
    cols = [x for x in half if any(green(screen.pixel(x, top + y)) for y in range(height // 3, height * 5 // 6, 2))]
    lit_rows = rows_with(screen, top, half.start, half.stop, height // 3, height * 5 // 6, green)
    if not cols or not lit_rows:
        return None
    u = (lit_rows[-1] - lit_rows[0] + 1) / 4.0
    # The minutes' tens digit (a 0) reaches about 1.22 units left of its anchor, the tenths about
    # 0.61 right of theirs, 13 units to its right.
    m1 = (cols[0] + cols[-1]) / 2.0 - 6.2 * u
    ymid = top + height // 2
    anchors = {"MINUTES1": (m1, ymid, u), "MINUTES0": (m1 + 3 * u, ymid, u), "SECONDS1": (m1 + 7 * u, ymid, u),
               "SECONDS0": (m1 + 10 * u, ymid, u), "TENTHS": (m1 + 13 * u, ymid + u, u / 2.0)}
    digits = {}
    for name, (ax, ay, s) in anchors.items():
        mask = 0
        for bit, (cx, cy) in enumerate(SEGMENT_CENTRES):
            if green(screen.pixel(round(ax + 2 * s * (cx + cy * SLANT)), round(ay - 2 * s * cy))):
                mask |= 1 << bit
        digits[name] = SEGMENT_DIGITS.get(mask)
    if None in digits.values():
        return None
    return tenths(m=digits["MINUTES1"] * 10 + digits["MINUTES0"], s=digits["SECONDS1"] * 10 + digits["SECONDS0"],
                  t=digits["TENTHS"])


def digits_height(p):
    screen, top, width, height = client(p)
    rows = rows_with(screen, top, 0, width // 2, height // 3, height * 5 // 6, green)
    return rows[-1] - rows[0] + 1 if rows else 0


def view_menu_hides_the_leading_zero_hours(binary):
    """View > Hide Leading Zero Hours (Alt+V, H): both one-minute clocks show 01:00.0 with digits
    more than a third higher, White's runs on in that form after CTRL, the file keeps the choice,
    and the same item brings the hours back."""
    def body(p):
        whole = digits_height(p)
        expect(whole > 0, "no digits")
        p.key("alt+v")
        time.sleep(0.4)
        p.xdotool("key", "h")
        expect(p.wait_for(lambda: digits_height(p) * 3 >= whole * 4), "digits %d high, %d before" % (
            digits_height(p), whole))
        shown = lambda: tuple(minutes_only(*client(p), position) for position in (0, 1))
        expect(p.wait_for(lambda: shown() == (tenths(m=1), tenths(m=1))), "minutes only: %s" % (shown(),))
        expect(p.wait_for(lambda: p.config().get("Preferences", {}).get("HideLeadingZeroHours") == "1", 3),
               p.config().get("Preferences"))
        p.key("Control_L")
        expect(p.wait_for(lambda: (shown()[0] or tenths(m=1)) < tenths(m=1) and shown()[1] == tenths(m=1)),
               "White's clock runs, minutes only: %s" % (shown(),))
        p.key("alt+v")
        time.sleep(0.4)
        p.xdotool("key", "h")
        expect(p.wait_for(lambda: abs(digits_height(p) - whole) <= 1), "the hours back: %d high" % digits_height(p))
        expect(p.wait_for(lambda: None not in p.read_faces()), "readable with hours: %s" % (p.read_faces(),))
        expect(p.wait_for(lambda: p.config().get("Preferences", {}).get("HideLeadingZeroHours") == "0", 3),
               p.config().get("Preferences"))
    with_program(binary, None, body)


def the_smallest_window_keeps_its_texts_readable(binary):
    """At the smallest client area (480 x 300): the CTRL / ENTER hint stays on one line (ENTER's
    half holds one line of text where the CONTROL half has one), and the status line's texts keep
    the readable size (10 pt: capitals about 10 pixels high) rather than shrinking."""
    p = Program(binary, screen="1280x1024x24", window_manager=True)
    try:
        p.launch()
        p.xdotool("windowsize", p.window, "480", "325")
        expect(p.wait_for(lambda: p.geometry()[2:] == (480, 325)), "resized: %s" % (p.geometry(),))
        time.sleep(1.0)
        screen, top, width, height = client(p)
        expect((width, height) == (480, 300), "client area %d x %d" % (width, height))
        panel_bottom = (height + 25) // 5  # the panel takes a fifth of the window's outer height
        left = runs(rows_with(screen, top, 0, width // 2, 0, panel_bottom, white))
        right = runs(rows_with(screen, top, width // 2, width, 0, panel_bottom, white))
        expect(left and right, "no legend")
        first_left, first_right = left[0], right[0]
        expect(len(first_right) <= len(first_left) * 3 // 2,
               "ENTER's hint is %d rows high, CONTROL's %d: wrapped" % (len(first_right), len(first_left)))
        expect(abs(first_right[0] - first_left[0]) <= 3, "the two hints are not on one line")
        # The status line: the last line of text above the faces.
        status = runs(rows_with(screen, top, 0, width, 0, height // 3, white))[-1]
        expect(len(status) >= 10, "the status line is %d pixels high" % len(status))
    finally:
        p.close()


CASES = {f.__name__: f for f in [
    full_screen_texts_grow_with_the_digits, view_menu_hides_the_leading_zero_hours,
    the_smallest_window_keeps_its_texts_readable,
]}

if __name__ == "__main__":
    run_case(CASES)
