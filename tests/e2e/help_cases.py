"""Black-box cases for the help window: the real duomark binary under a window manager (openbox),
H pressed with a real key, the window read back from a screenshot: python3 help_cases.py BINARY CASE."""

from duomark_driver import Program, run_case


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def bright(pixel):
    return min(pixel) > 128


def help_window_shows_its_whole_page(binary):
    """H opens the help window on the screen, as large as its page: its text ends above the
    window's bottom edge (the page's own margin is all that shows there), nothing cut."""
    # A screen taller than the page (it lists every command), so that the window can be as tall.
    p = Program(binary, window_manager=True, screen="1280x1280x24")
    try:
        p.launch()
        p.key("h")
        help_window = p.wait_window("^Help$")
        # The page is drawn once the window is mapped.
        def text_at_top():
            shot = p.screenshot(help_window)
            return any(bright(shot.pixel(column, row)) for row in range(8, 40) for column in range(shot.width))
        expect(p.wait_for(text_at_top), "no text at the top of the help window")
        x, y, width, height = p.geometry(help_window)
        print("help window at %d,%d, %d x %d" % (x, y, width, height))
        expect(x >= 0 and y >= 0 and x + width <= 1280 and y + height <= 1280, "the window leaves the screen")
        screen = p.screenshot(help_window)
        band = [(column, row) for row in range(screen.height - 8, screen.height) for column in range(screen.width)]
        cut = [spot for spot in band if bright(screen.pixel(*spot))]
        expect(not cut, "text in the window's bottom rows, cut by its edge: %s" % cut[:5])
    finally:
        p.close()


CASES = {f.__name__: f for f in [help_window_shows_its_whole_page]}

if __name__ == "__main__":
    run_case(CASES)
