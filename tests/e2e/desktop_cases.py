"""Black-box cases on other desktops than a bare X server: the real duomark binary under a real
Wayland compositor (weston, headless), its faces read back from the compositor's screenshot."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from duomark_driver import Cropped, Screen, Face, black_area, tenths

MINUTE = tenths(m=1)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def wayland_faces_whole(binary):
    """At the default size both faces are whole, although the client area is smaller than on X11
    (the frame's size counts its decorations)."""
    runtime = tempfile.mkdtemp(prefix="duomark-wl-")
    home = tempfile.mkdtemp(prefix="duomark-home-")
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=home, WAYLAND_DISPLAY="duomark-test")
    env.pop("DISPLAY", None)
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                               "--socket=duomark-test", "--width=1024", "--height=768", "--idle-time=0"],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        deadline = time.monotonic() + 10
        while not os.path.exists(os.path.join(runtime, "duomark-test")):
            expect(time.monotonic() < deadline and weston.poll() is None, "weston did not start")
            time.sleep(0.1)
        program = subprocess.Popen([binary], env=dict(env, GDK_BACKEND="wayland"), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        faces, width, height = None, 0, 0
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            time.sleep(1.0)
            expect(program.poll() is None, "the program ended")
            for old in os.listdir(runtime):
                if old.endswith(".png"):
                    os.remove(os.path.join(runtime, old))
            subprocess.run(["weston-screenshooter"], env=env, cwd=runtime, check=True, timeout=10)
            shot = [f for f in os.listdir(runtime) if f.endswith(".png")]
            if not shot:
                continue
            ppm = subprocess.run(["convert", os.path.join(runtime, shot[0]), "-depth", "8", "ppm:-"],
                                 capture_output=True, check=True).stdout
            screen = Screen(ppm)
            try:
                x, y, width, height = black_area(screen)
            except AssertionError:
                continue  # the window is not up yet
            client = Cropped(screen, x, y, width, height)
            faces = (Face(0, width, height, 0).read(client), Face(1, width, height, 0).read(client))
            if faces == (MINUTE, MINUTE):
                break
        expect(faces == (MINUTE, MINUTE), "faces read %s in a client area of %d x %d" % (faces, width, height))
        expect((width, height) != (800, 575), "the client area is the X11 one: the case shows nothing")
        print("wayland: client area %d x %d, faces %s" % (width, height, faces))
    finally:
        if program is not None:
            program.terminate()
            program.wait(20)
        weston.terminate()
        weston.wait(20)
        shutil.rmtree(runtime, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)


CASES = {"wayland_faces_whole": wayland_faces_whole}

if __name__ == "__main__":
    binary, case = sys.argv[1], sys.argv[2]
    CASES[case](os.path.abspath(binary))
    print("ok", case)
