"""Black-box cases about the disk: the real duomark binary with its home on a small file system of
its own (tmpfs, which needs root to mount; the case is skipped without it) that fills up in the
middle of a game: python3 disk_cases.py BINARY CASE."""

import errno
import os
import shutil
import subprocess
import sys
import tempfile
import time

from duomark_driver import Program, run_case

SKIPPED = 77  # CTest's SKIP_RETURN_CODE for these cases


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def fill(path):
    """Writes a file until the file system has no room left, to the last byte it takes."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    try:
        chunk = 64 * 1024
        while chunk > 0:
            try:
                os.write(fd, b"x" * chunk)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise
                chunk //= 2
    finally:
        os.close(fd)


def game_log_lines(home):
    folder = os.path.join(home, ".local/share/duomark/games")
    names = os.listdir(folder) if os.path.isdir(folder) else []
    if len(names) != 1:
        return names, []
    with open(os.path.join(folder, names[0]), encoding="utf-8", errors="replace") as f:
        return names, f.read().split("\n")


def moves_in(lines):
    return [line.split()[1:3] for line in lines if line.startswith("move ") and len(line.split()) == 8]


def a_full_disk_loses_no_game_log_line(binary):
    """The home fills up mid-game and play goes on: the window says that nothing is saved, and once
    there is room again the game's log holds every move, whole and in order, under its header, and
    no line is cut."""
    if os.geteuid() != 0:
        print("skipped: mounting a small file system needs root")
        sys.exit(SKIPPED)
    home = tempfile.mkdtemp(prefix="duomark-smallfs-")
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m,mode=0700", "tmpfs", home],
                      stderr=subprocess.DEVNULL).returncode != 0:
        os.rmdir(home)
        print("skipped: no tmpfs could be mounted")
        sys.exit(SKIPPED)
    # The toolkit's caches go elsewhere, so that only the program's own files share the room.
    cache = tempfile.mkdtemp(prefix="duomark-cache-")
    os.environ["XDG_CACHE_HOME"] = cache
    p = Program(binary, home=home)
    try:
        p.launch()
        keys = ["Control_L", "Return"]
        p.key("Control_L")  # White starts
        played = []
        side = ["white", "black"]

        def move():
            time.sleep(0.15)
            n = len(played)
            p.key(keys[n % 2])
            played.append([side[n % 2], str(n // 2 + 1)])

        for _ in range(3):
            move()
        expect(p.wait_for(lambda: moves_in(game_log_lines(home)[1]) == played, 5), game_log_lines(home))
        filler = os.path.join(home, "filler")
        fill(filler)
        # The log's last page has room for some lines still: play on until it has none.
        refused = False
        while not refused and len(played) < 150:
            move()
            refused = not p.wait_for(lambda: moves_in(game_log_lines(home)[1]) == played, 1.0)
        expect(refused, "the full disk took every move: the case shows nothing")
        for _ in range(5):
            move()
        expect(p.wait_for(p.save_problem_shown, 5), "the window does not say that nothing is saved")
        os.remove(filler)
        move()
        expect(p.wait_for(lambda: moves_in(game_log_lines(home)[1]) == played, 10),
               "moves %s, the log:\n%s" % (played, "\n".join(game_log_lines(home)[1])))
        expect(p.wait_for(lambda: not p.save_problem_shown(), 10), "the line stays once the disk takes the writes")
        p.send_close()
        expect(p.wait_exit() == 0, "the program did not end well")
        names, lines = game_log_lines(home)
        expect(lines[0] == "duomark-game-log 2" and lines[1].startswith("start ") and lines[-1] == "",
               "\n".join(lines))
        for line in lines[2:-1]:
            fields = line.split(" ")
            expect(len(fields) == 8 and fields[0] in ("move", "pause", "resume") and fields[1] in ("white", "black"),
                   "a damaged line: %r in\n%s" % (line, "\n".join(lines)))
        expect(moves_in(lines) == played, "moves %s, the log:\n%s" % (played, "\n".join(lines)))
    finally:
        try:
            p.close()
        finally:
            subprocess.run(["umount", home])
            os.rmdir(home)
            shutil.rmtree(cache, ignore_errors=True)


CASES = {"a_full_disk_loses_no_game_log_line": a_full_disk_loses_no_game_log_line}

if __name__ == "__main__":
    run_case(CASES)
