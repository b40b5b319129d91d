"""Black-box cases for the way changes reach the screen: the real duomark binary under a
compositing manager (xcompmgr), which shows windows from off-screen copies of their own, its faces
read back from what the screen shows (the root window), not from the window: python3
present_cases.py BINARY CASE."""

import ctypes
import subprocess
import time

from duomark_driver import Cropped, Face, Program, Screen, run_case, tenths

MINUTE = tenths(m=1)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def compositor_running(p):
    """Whether a compositing manager holds the screen's selection, as the standard asks of one."""
    x = p._xlib()
    x.XGetSelectionOwner.restype = ctypes.c_ulong
    x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    dpy = x.XOpenDisplay(p.display.encode())
    if not dpy:
        return False
    try:
        return x.XGetSelectionOwner(dpy, x.XInternAtom(dpy, b"_NET_WM_CM_S0", 0)) != 0
    finally:
        x.XCloseDisplay(dpy)


def screen_faces(p):
    """Both faces as the screen shows them: the window's rectangle cut from the root window."""
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=p.env(), capture_output=True,
                         check=True).stdout
    x, y, width, height = p.geometry()
    window = Cropped(Screen(ppm), x, y, width, height)
    top = Screen.client_top(window)
    return Face(0, width, height - top, top).read(window), Face(1, width, height - top, top).read(window)


def faces_whole_and_running_under_a_compositor(binary):
    """Under xcompmgr the faces are on the screen whole at the start, and while White's clock runs
    the screen follows it: every reading whole, going down, Black's clock standing."""
    p = Program(binary)
    compositor = None
    try:
        p.start_x()
        compositor = subprocess.Popen(["xcompmgr"], env=p.env(), stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        expect(p.wait_for(lambda: compositor_running(p), 10), "the compositing manager did not start")
        p.launch()
        expect(p.wait_for(lambda: screen_faces(p) == (MINUTE, MINUTE)), "at the start: %s" % (screen_faces(p),))
        p.key("Control_L")
        readings = []
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            readings.append(screen_faces(p))
            time.sleep(0.15)
        white = [w for w, _ in readings]
        expect(None not in white, "a face read broken while it ran: %s" % (readings,))
        expect(all(b == MINUTE for _, b in readings), "Black's clock moved: %s" % (readings,))
        expect(white == sorted(white, reverse=True) and white[-1] < MINUTE, "White's clock: %s" % (white,))
        # Ten changes a second: a screen that kept an old picture for long would repeat readings.
        expect(len(set(white)) >= len(white) // 2, "the screen lags White's clock: %s" % (white,))
        print("under xcompmgr: %d readings, White from %s to %s" % (len(white), white[0], white[-1]))
    finally:
        if compositor is not None:
            compositor.terminate()
            compositor.wait(10)
        p.close()


CASES = {f.__name__: f for f in [faces_whole_and_running_under_a_compositor]}

if __name__ == "__main__":
    run_case(CASES)
