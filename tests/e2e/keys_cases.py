"""Black-box cases of the keys whatever is in front of the players: another of the program's windows
with the focus, or a keyboard layout of another script. python3 keys_cases.py BINARY CASE."""

import ctypes
import subprocess
import time

from duomark_driver import Program, run_case, tenths

MINUTE = tenths(m=1)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def runs(p, side):
    """Whether that side's face (0 left, 1 right) counts down while the other stands still."""
    first = p.read_faces()
    time.sleep(0.4)
    second = p.read_faces()
    if None in first + second:  # a face hidden
        return False
    return second[side] < first[side] and second[1 - side] == first[1 - side]


def frozen(p):
    first = p.read_faces()
    time.sleep(0.6)
    return p.read_faces() == first


def the_help_window_hands_the_players_keys_and_p_to_the_game(binary):
    p = Program(binary)
    try:
        p.launch()
        p.key("Control_L")  # White's clock starts
        p.key("h")
        help_window = p.wait_window("^Help$", 5)
        # Away from the faces, which are read from the screen.
        p.xdotool("windowmove", "--sync", help_window, "850", "650")
        p.key("Control_L", window=help_window)
        expect(runs(p, 1), "CTRL in the help window ends White's move: Black's clock runs")
        p.key("Return", window=help_window)
        expect(runs(p, 0), "ENTER in the help window ends Black's move: White's clock runs")
        # ENTER while the left player holds CTRL, as in the main window; the held key acts once.
        p.enter_while_ctrl_is_held(help_window)
        expect(runs(p, 0), "White to move after CTRL held and ENTER")
        p.key("p", window=help_window)
        expect(frozen(p), "P in the help window pauses the game")
        paused = p.read_faces()
        # The main window's other commands are not the help window's.
        p.key("r", "s", window=help_window)
        time.sleep(0.4)
        expect(not p.windows("^Settings$"), "S in the help window opened the settings")
        expect(p.read_faces() == paused, "R in the help window reset the game: %s, %s" % (paused, p.read_faces()))
        expect(p.windows("^Help$"), "the help window is still open")
        p.key("p", window=help_window)
        expect(runs(p, 0), "P again in the help window resumes White's clock")
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")
        state = p.config()["TimerState"]
        expect((state["WhiteMoveNum"], state["BlackMoveNum"], state["WhosTurn"]) == ("3", "3", "0"), state)
    finally:
        p.close()


class _Xlib:
    """The keyboard map of the program's X server, through Xlib."""

    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XkbKeycodeToKeysym.restype = ctypes.c_ulong
        self.x.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.x.XOpenDisplay(display.encode())
        expect(self.dpy, "no connection to %s" % display)

    def keycode(self, name):
        return self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(name.encode()))

    def first_layouts_keysym(self, keycode):
        return self.x.XkbKeycodeToKeysym(self.dpy, keycode, 0, 0)

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def letter_commands_keep_their_place_on_a_russian_layout(binary):
    p = Program(binary)
    try:
        p.start_x()
        # Russian first, as a Russian player has it; the program starts on it.
        subprocess.run(["setxkbmap", "-layout", "ru,us"], env=p.env(), check=True)
        xlib = _Xlib(p.display)
        try:
            keys = {letter: xlib.keycode(letter) for letter in "phslmr"}
            # A Russian letter whose key has no Latin letter.
            keys["["] = xlib.keycode("bracketleft")
            for letter, code in keys.items():
                expect(code, "no key for %s" % letter)
                # Cyrillic keysyms are 0x6xx: the key writes a Russian letter, not the Latin one.
                expect(0x600 <= xlib.first_layouts_keysym(code) < 0x700,
                       "the key of %s writes %#x on the first layout" % (letter, xlib.first_layouts_keysym(code)))
        finally:
            xlib.close()

        def press(letter, window=None):
            """The physical key where the letter is on a Latin keyboard."""
            p.focus(window)
            p.xdotool("key", "--clearmodifiers", str(keys[letter]))
            time.sleep(0.05)

        p.launch()
        p.key("Control_L")  # White's clock starts: CTRL works whatever the layout
        press("[")
        expect(runs(p, 0), "a Russian letter that is no command leaves White's clock running")
        expect(not p.windows("^Message$"), "a Russian letter that is no command ran a menu's command")
        press("p")
        expect(frozen(p), "the key of P pauses")
        press("p")
        expect(runs(p, 0), "the key of P resumes")
        press("s")
        settings = p.wait_window("^Settings$", 5)
        p.key("Escape", window=settings)
        expect(p.wait_for(lambda: not p.windows("^Settings$"), 5), "Escape leaves the settings")
        press("h")
        help_window = p.wait_window("^Help$", 5)
        p.xdotool("windowmove", "--sync", help_window, "850", "650")
        press("p", window=help_window)  # handed on from the help window too
        expect(runs(p, 0), "the key of P in the help window resumes the game the settings paused")
        p.send_close(help_window)
        expect(p.wait_for(lambda: not p.windows("^Help$"), 5), "the help window closes")
        press("l")
        chart = p.wait_window("^Game Log$", 5)
        p.send_close(chart)
        expect(p.wait_for(lambda: not p.windows("^Game Log$"), 5), "the chart closes")
        press("m")
        expect(p.wait_for(lambda: p.config().get("Preferences", {}).get("Sound") == "0", 3),
               "the key of M mutes: %s" % p.config().get("Preferences"))
        press("r")
        five = tenths(m=5)
        expect(p.wait_for(lambda: p.read_faces() == (five, five), 3), "the key of R resets: %s" % (p.read_faces(),))
    finally:
        p.close()


CASES = {f.__name__: f for f in [
    the_help_window_hands_the_players_keys_and_p_to_the_game, letter_commands_keep_their_place_on_a_russian_layout,
]}

if __name__ == "__main__":
    run_case(CASES)
