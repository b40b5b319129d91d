"""Black-box cases of the program among others: one program per configuration file whatever the
folders and links around it, a start made while the running one closes, leftovers of a cut save,
and a desktop bus that never answers. python3 instance_cases.py BINARY CASE."""

import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

from duomark_driver import Program, SANITIZER_MARKS, run_case

# A user of this machine's that no other test is run as: the one whose folders another user
# meddles with.
VICTIM_UID = 4242


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def with_env(p, **extra):
    """Has the program (and every later start through p.env()) run with these variables added, or
    removed when None."""
    base = p.env

    def env():
        e = base()
        for k, v in extra.items():
            if v is None:
                e.pop(k, None)
            else:
                e[k] = v
        return e
    p.env = env
    return p


def as_user(uid):
    return ("setpriv", "--reuid=%d" % uid, "--regid=%d" % uid, "--clear-groups")


def main_windows(p):
    """The visible windows of every program on the display that are main windows (a menu bar's
    width and more), not messages."""
    found = []
    for w in p.windows("^Duomark$"):
        if p.geometry(w)[2] >= 600:
            found.append(w)
    return found


def second_start(p, binary, wrapper=()):
    """Starts the program again beside p's, and tells how that start ended: its exit code,
    'plays' when it opened a main window of its own, 'message' when it showed a message (either
    then ended by a kill)."""
    errors = tempfile.TemporaryFile()
    second = subprocess.Popen(list(wrapper) + [binary], env=p.env(), stdout=subprocess.DEVNULL, stderr=errors)
    try:
        deadline = time.monotonic() + 40
        while time.monotonic() < deadline:
            if second.poll() is not None:
                return second.returncode
            shown = p.xdotool("search", "--onlyvisible", "--pid", str(second.pid), check=False).stdout.split()
            if shown:
                time.sleep(0.5)  # mapped; its size settles
                return "plays" if any(p.geometry(w)[2] >= 600 for w in shown) else "message"
            time.sleep(0.1)
        return "hangs"
    finally:
        if second.poll() is None:
            second.kill()
            second.wait()
        errors.seek(0)
        for line in errors.read().decode(errors="replace").splitlines():
            expect(not any(mark in line for mark in SANITIZER_MARKS), "the second start's sanitizer report: " + line)


def guard_files(folder):
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def a_session_bus_that_never_answers_holds_up_nothing(binary):
    """Both buses take the connection and never say a word: the clock starts, the keys go on
    acting, the screen's request is given up with one line, and SIGTERM saves and ends."""
    folder = tempfile.mkdtemp(prefix="duomark-bus-")
    path = os.path.join(folder, "bus")
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(16)
    held = []

    def serve():
        while True:
            try:
                held.append(server.accept()[0])
            except OSError:
                return
    threading.Thread(target=serve, daemon=True).start()
    address = "unix:path=" + path
    p = with_env(Program(binary), DBUS_SESSION_BUS_ADDRESS=address, DBUS_SYSTEM_BUS_ADDRESS=address)
    try:
        p.launch()
        start = p.read_faces()
        p.key("Control_L")
        expect(p.wait_for(lambda: p.read_faces()[0] < start[0] - 5, 10), "White's clock runs: %s" % (p.read_faces(),))
        expect(p.wait_for(lambda: len(held) >= 1, 10), "the program connected to the silent bus")
        p.key("Control_L")  # a later key still acts: Black's clock runs
        expect(p.wait_for(lambda: p.read_faces()[1] < start[1] - 5, 10), "Black's clock runs: %s" % (p.read_faces(),))
        white = p.read_faces()[0]
        time.sleep(0.5)
        expect(p.read_faces()[0] == white, "White's clock waits")
        expect(p.wait_for(lambda: "no desktop service answered" in p.read_stderr(), 20),
               "the silent bus is given up, saying so: %r" % p.read_stderr())
        p.key("Return")  # and keys act after that too: White's clock again
        expect(p.wait_for(lambda: p.read_faces()[0] < white - 5, 10), "White's clock runs again")
        p.proc.send_signal(signal.SIGTERM)
        expect(p.wait_exit(20) == 0, "SIGTERM ends the program: %s" % p.read_stderr())
        state = p.config()["TimerState"]
        expect(state["WhiteMoveNum"] == "2" and state["BlackMoveNum"] == "2" and state["WhosTurn"] == "0", state)
        expect(int(state["WhiteCurrentTime"]) < white * 100, "the move in progress is saved: %s" % state)
        expect(p.read_stderr().count("no desktop service answered") == 1, p.read_stderr())
    finally:
        p.close()
        server.close()
        for c in held:
            c.close()
        shutil.rmtree(folder, ignore_errors=True)


def a_link_to_no_file_yet_is_one_file_for_the_guard(binary):
    """~/.duomark names a file not there yet: once the first start has saved through the link, a
    second start still finds the first."""
    home = tempfile.mkdtemp(prefix="duomark-home-")
    os.mkdir(os.path.join(home, "dotfiles"))
    os.symlink("dotfiles/duomark", os.path.join(home, ".duomark"))
    target = os.path.join(home, "dotfiles", "duomark")
    p = Program(binary, home=home)
    try:
        p.launch()
        p.key("Control_L")
        time.sleep(0.3)
        p.key("Control_L")
        expect(p.wait_for(lambda: os.path.exists(target), 10), "the first saved through the link")
        outcome = second_start(p, binary)
        expect(outcome == 0, "the second start hands over to the first: %s" % outcome)
        expect(p.proc.poll() is None and len(main_windows(p)) == 1, "the first alone plays")
    finally:
        p.close()
        shutil.rmtree(home, ignore_errors=True)


def a_start_while_the_first_closes_plays_on_after_it(binary):
    """The first's close is held up by a slow disk (each fsync takes two seconds); a start made
    meanwhile is not told that the closing window came to the front: it waits, and then plays the
    game the first saved."""
    slow_disk = ("strace", "-f", "--seccomp-bpf", "-qq", "-o", "/dev/null", "-e", "trace=fsync",
                 "-e", "inject=fsync:delay_enter=2000000")
    p = Program(binary)
    plain = p.env
    # A sanitized build's leak check cannot run under a tracer; the second start's still runs.
    with_env(p, ASAN_OPTIONS=":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])))
    second = None
    try:
        p.launch(wrapper=slow_disk)
        p.env = plain
        p.key("Control_L")  # White's move runs; the close saves it as it stands
        time.sleep(0.5)

        def leftovers():
            return [n for n in os.listdir(p.home) if n.startswith(".duomark.")]
        expect(p.wait_for(lambda: not leftovers(), 15), "the saves of the start are done")
        time.sleep(0.3)
        p.send_close()
        # The close has begun once its save is being written.
        expect(p.wait_for(lambda: leftovers(), 10), "the close writes its save")
        errors = tempfile.TemporaryFile()
        second = subprocess.Popen([binary], env=p.env(), stdout=subprocess.DEVNULL, stderr=errors)
        expect(p.wait_exit(30) == 0, "the first ends well: %s" % p.read_stderr())
        with open(p.config_path) as f:
            saved = f.read()
        found = []
        expect(p.wait_for(lambda: second.poll() is not None or found.extend(
            p.xdotool("search", "--onlyvisible", "--pid", str(second.pid), check=False).stdout.split()) or found, 30),
            "the second start shows a window")
        expect(second.poll() is None, "the second start plays: it ended with %s" % second.returncode)
        time.sleep(0.5)
        expect(p.geometry(found[0])[2] >= 600, "the second start's window is a main window, not a message")
        # From here on the program on the display is the second.
        p.stderr += p.read_stderr().encode()
        p.proc, p.window, p.errfile = second, found[0], errors
        p.focus()
        white = int(p.config()["TimerState"]["WhiteCurrentTime"])
        expect("WhiteCurrentTime=%d" % white in saved and white < 60000, "the move was saved: %d" % white)
        expect(p.wait_for(lambda: abs(p.read_faces()[0] - white // 100) <= 1, 10),
               "the second shows White's time as the first left it: %s, saved %d" % (p.read_faces(), white))
        second = None
    finally:
        if second is not None and second.poll() is None:
            second.kill()
            second.wait()
        p.close()


def a_long_runtime_folder_still_brings_the_first_to_the_front(binary):
    """$XDG_RUNTIME_DIR is longer than a socket's address holds: the first listens all the same,
    there, and a second start brings it to the front."""
    base = tempfile.mkdtemp(prefix="duomark-runtime-")
    runtime = os.path.join(base, "a-runtime-folder-with-a-name-long-enough-that-its-socket-path-"
                                 "does-not-fit-in-an-address-of-108-bytes")
    os.mkdir(runtime, 0o700)
    p = with_env(Program(binary), XDG_RUNTIME_DIR=runtime)
    try:
        p.launch()
        expect(any(n.endswith(".socket") for n in guard_files(os.path.join(runtime, "duomark"))),
               "the first listens in the runtime folder: %s" % guard_files(os.path.join(runtime, "duomark")))
        outcome = second_start(p, binary)
        expect(outcome == 0, "the second start hands over to the first: %s" % outcome)
        expect(p.proc.poll() is None and len(main_windows(p)) == 1, "the first alone plays")
    finally:
        p.close()
        shutil.rmtree(base, ignore_errors=True)


def a_folder_made_by_another_user_does_not_switch_the_guard_off(binary):
    """With no $XDG_RUNTIME_DIR, another user makes the folder the guard would take in /tmp before
    the program first runs: the guard goes on, in a private folder under the home."""
    planted = "/tmp/duomark-%d" % VICTIM_UID
    if os.geteuid() != 0:
        print("skipped: needs root, to play another user")
        return
    if os.path.lexists(planted):
        shutil.rmtree(planted) if os.path.isdir(planted) and not os.path.islink(planted) else os.unlink(planted)
    os.mkdir(planted)
    os.chmod(planted, 0o777)  # the other user's folder, open to anyone, and this user's name on it
    home = tempfile.mkdtemp(prefix="duomark-home-")
    os.chown(home, VICTIM_UID, VICTIM_UID)
    p = with_env(Program(binary, home=home), XDG_RUNTIME_DIR=None, XDG_STATE_HOME=None)
    try:
        p.launch(wrapper=as_user(VICTIM_UID))
        outcome = second_start(p, binary, wrapper=as_user(VICTIM_UID))
        expect(outcome == 0, "the second start hands over to the first: %s\n%s" % (outcome, p.read_stderr()))
        expect(p.proc.poll() is None and len(main_windows(p)) == 1, "the first alone plays")
        expect(os.listdir(planted) == [], "nothing put in the other user's folder: %s" % os.listdir(planted))
        folder = os.path.join(home, ".local", "state", "duomark")
        info = os.lstat(folder)
        expect(info.st_uid == VICTIM_UID and info.st_mode & 0o777 == 0o700, "a private folder in the home")
    finally:
        p.close()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(planted, ignore_errors=True)


def leftovers_of_a_cut_save_are_cleared_at_the_start(binary):
    """A save cut short by a kill leaves its temporary file beside ~/.duomark; the next start clears
    those, and nothing else that looks like one."""
    home = tempfile.mkdtemp(prefix="duomark-home-")
    outside = os.path.join(home, "outside")
    with open(outside, "w") as f:
        f.write("a file of the user's\n")

    def make(name, kind="file", owner=None):
        path = os.path.join(home, name)
        if kind == "folder":
            os.mkdir(path)
        elif kind == "link":
            os.symlink(outside, path)
        else:
            with open(path, "w") as f:
                f.write("[TimerState]\nWhiteCur")  # cut short
        if owner is not None:
            os.lchown(path, owner, owner)
    ours = [".duomark.x3Fq0Z.tmp", ".duomark.AAAAAA.tmp"]
    for name in ours:
        make(name)
    kept = {
        ".duomark.backup": "file",           # a copy the user made
        ".duomark.x3Fq0.tmp": "file",        # five letters
        ".duomark.x3Fq0Zz.tmp": "file",      # seven
        ".duomark.x3F-0Z.tmp": "file",       # not one of the letters
        ".duomarkx.x3Fq0Z.tmp": "file",      # another file's
        ".duomark.Qq1Qq1.tmp": "folder",
        ".duomark.Zz9Zz9.tmp": "link",
    }
    for name, kind in kept.items():
        make(name, kind)
    if os.geteuid() == 0:
        make(".duomark.Nn0Nn0.tmp", owner=65534)  # another user's
        kept[".duomark.Nn0Nn0.tmp"] = "file"
    p = Program(binary, home=home)
    try:
        p.launch()
        names = os.listdir(home)
        expect(not any(n in names for n in ours), "ours are cleared: %s" % sorted(names))
        expect(all(n in names for n in kept), "the rest is kept: %s" % sorted(names))
        with open(outside) as f:
            expect(f.read() == "a file of the user's\n", "the link's file is untouched")
    finally:
        p.close()
        shutil.rmtree(home, ignore_errors=True)


CASES = {f.__name__: f for f in [
    a_session_bus_that_never_answers_holds_up_nothing, a_link_to_no_file_yet_is_one_file_for_the_guard,
    a_start_while_the_first_closes_plays_on_after_it, a_long_runtime_folder_still_brings_the_first_to_the_front,
    a_folder_made_by_another_user_does_not_switch_the_guard_off, leftovers_of_a_cut_save_are_cleared_at_the_start,
]}

if __name__ == "__main__":
    run_case(CASES)
