"""Black-box reliability cases of the real program: what survives a kill, damaged or unwritable
configurations, a long random session, and a session under Valgrind.

    python3 reliability_cases.py BINARY CASE [ARGS]
    python3 reliability_cases.py BINARY soak [KEYS [SEED]]    the soak at any length
"""

import os
import random
import shutil
import signal
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from duomark_driver import Program, run_case, tenths, two_controls

MINUTE = tenths(m=1)
FIVE_MINUTES = tenths(m=5)
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.dirname(os.path.dirname(HERE))
SANITIZED = os.environ.get("DUOMARK_SANITIZED") == "1"


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def running(p, position, pause=0.3):
    """Whether the face at the position counts down (or up) between two readings."""
    first = p.read_faces()[position]
    time.sleep(pause)
    return p.read_faces()[position] != first


# --- A kill loses at most the move in progress ---------------------------------------------------
# Each scenario plays, then returns the faces the next start must show and the state fields the
# file must hold; a move is in progress when the program is killed.

def after_a_move(p):
    p.key("Control_L")
    time.sleep(0.6)
    p.key("Control_L")  # White's first move, with its increment
    time.sleep(0.3)
    white = p.read_faces()[0]
    p.key("Return")  # Black's first move
    time.sleep(0.3)
    black = p.read_faces()[1]
    return (white, black), {"WhosTurn": "0", "WhiteMoveNum": "2", "BlackMoveNum": "2", "ActivityLevel": "1"}


def after_a_pause(p):
    p.key("Control_L")
    time.sleep(0.8)
    p.key("p")
    shown = p.read_faces()
    expect(shown[0] < MINUTE, "White's time ran before the pause: %s" % (shown,))
    p.key("p")  # resumed: the same move goes on until the kill
    return shown, {"WhosTurn": "0", "WhiteMoveNum": "1", "BlackMoveNum": "1", "ActivityLevel": "1"}


def after_a_reset(p):
    p.key("Control_L")
    time.sleep(0.5)
    p.key("Control_L")
    time.sleep(0.3)
    p.key("r")
    time.sleep(0.2)
    p.key("Control_L")  # a new game's first move
    return (FIVE_MINUTES, FIVE_MINUTES), {"WhosTurn": "0", "WhiteMoveNum": "1", "BlackMoveNum": "1",
                                          "ActivityLevel": "0"}


# A tournament whose first control is one move, so that Black's first move opens the second.
ONE_MOVE_CONTROL = two_controls(1, first_type=1, first_amount_ms=10000)  # add after, 10 s


def after_a_period_change(p):
    p.key("Control_L")
    time.sleep(0.5)
    p.key("Control_L")
    time.sleep(0.3)
    white = p.read_faces()[0]
    p.key("Return")  # completes the first control: the second starts at once, White running
    time.sleep(0.3)
    black = p.read_faces()[1]
    expect(running(p, 0), "White's clock runs in the second control")
    # White's time left over is carried into the second control; Black's face already shows it.
    # The new control is saved once it has begun, so White's key resumes it after a restart.
    return (white + tenths(m=2), black), {"ControlNum": "2", "WhosTurn": "0", "WhiteMoveNum": "2",
                                          "BlackMoveNum": "2", "ActivityLevel": "1"}


KILL_SCENARIOS = {
    "kill_after_a_move": (after_a_move, None),
    "kill_after_a_pause": (after_a_pause, None),
    "kill_after_a_reset": (after_a_reset, None),
    "kill_after_a_period_change": (after_a_period_change, ONE_MOVE_CONTROL),
}


def kill_scenario(binary, name):
    play, config = KILL_SCENARIOS[name]
    p = Program(binary, config=config)
    try:
        p.launch()
        shown, fields = play(p)
        time.sleep(0.8)  # the move in progress, lost with the kill
        p.proc.send_signal(signal.SIGKILL)
        p.proc.wait()
        state = p.config()["TimerState"]
        for key, value in fields.items():
            expect(state.get(key) == value, "%s: %s, expected %s (%s)" % (key, state.get(key), value, state))
        if int(state.get("MoveElapsed", "0")) > 0:
            # Saved a moment into White's move (the save follows the key press and its picture):
            # what White had used of it by then is kept, which may take the face a tenth lower.
            resumed = (int(state["WhiteCommittedTime"]) - int(state["MoveElapsed"])) // 100
            expect(shown[0] - 1 <= resumed <= shown[0], "saved %s, shown %s" % (state, shown))
            shown = (resumed, shown[1])
        p.launch()
        expect(p.read_faces() == shown, "after the kill %s, before it %s" % (p.read_faces(), shown))
        # The side to move (White in every scenario) resumes where the file left off.
        p.key("Control_L")
        expect(p.wait_for(lambda: p.read_faces()[0] < shown[0], 3), "White's clock runs again")
        expect(p.read_faces()[1] == shown[1], "Black's clock waits: %s" % (p.read_faces(),))
    finally:
        p.close()


def kill_keeps_the_game_log(binary):
    """Three moves, a kill in the middle of the fourth and a line cut short as by a crash during
    the write: after the restart the game goes on in the same log, which holds every completed move."""
    p = Program(binary)
    try:
        p.launch()
        p.key("Control_L")
        for key in ("Control_L", "Return", "Control_L"):
            time.sleep(0.3)
            p.key(key)
        time.sleep(0.8)
        p.proc.send_signal(signal.SIGKILL)
        p.proc.wait()
        folder = os.path.join(p.home, ".local/share/duomark/games")
        names = os.listdir(folder)
        expect(len(names) == 1, names)
        path = os.path.join(folder, names[0])
        moves = lambda: [l.split()[1:3] for l in open(path).read().splitlines()
                         if l.startswith("move") and len(l.split()) == 8]
        expect(moves() == [["white", "1"], ["black", "1"], ["white", "2"]], open(path).read())
        with open(path, "a") as f:
            f.write("move black 2 12")
        p.launch()
        p.key("Return")  # Black's move goes on
        time.sleep(0.3)
        p.key("Return")
        expect(p.wait_for(lambda: len(moves()) == 4, 5), open(path).read())
        expect(os.listdir(folder) == names, os.listdir(folder))
        lines = open(path).read().splitlines()
        expect("move black 2 12" in lines and moves()[3] == ["black", "2"], lines)
    finally:
        p.close()


# --- Hostile configuration files ------------------------------------------------------------------

def random_bytes():
    rnd = random.Random(20240229)
    return bytes(rnd.randrange(256) for _ in range(8192))


# A file cut off in the middle of a preset's value, without its last line end.
TRUNCATED = (b"[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\nWhiteCurrentTime=45000\n"
             b"BlackCurrentTime=50000\nWhiteMoveNum=3\nBlackMoveNum=3\n[UserStandard]\nControlType=0\n"
             b"ControlNum=1\nNumControls=1\nDuration=0\nWhiteStartTime=3600000\nBlackStartTime=36")

# Twenty-odd digits: far past 64 bits. Leading zeros do not make a number big; a turn of any
# size but zero is Black's; an unknown run state is a stopped game.
BEYOND_64_BITS = (b"[TimerState]\nCurrentSetting=UserStandard\n"
                  b"WhiteCurrentTime=0000000000000000000000000000000000000090000\n"
                  b"BlackCurrentTime=+00000000000000000000000000000000000000080000\n"
                  b"WhiteMoveNum=340282366920938463463374607431768211457\n"
                  b"BlackMoveNum=-340282366920938463463374607431768211457\n"
                  b"WhosTurn=-18446744073709551617\nActivityLevel=18446744073709551616\n"
                  b"WhitesSide=0\n[UserStandard]\nControlType=18446744073709551616\n")

NEGATIVE_CONTROLS = (b"[TimerState]\nCurrentSetting=Tournament1\nSettingType=0\nNumControls=-5\nControlNum=-7\n"
                     b"WhiteCurrentTime=60000\nBlackCurrentTime=60000\n"
                     b"[UserTournament1]\nNumControls=-2147483649\nControlNum=-1\n"
                     b"[UserTournament2]\nNumControls=-99999999999999999999\n")

HUGE_CONTROLS = (b"[TimerState]\nCurrentSetting=Tournament3\nSettingType=0\nNumControls=99999999999\n"
                 b"ControlNum=2147483647\nWhiteCurrentTime=60000\nBlackCurrentTime=60000\n"
                 b"[UserTournament1]\nNumControls=400000000000\nControlNum=99999999999999999999\n"
                 b"[UserTournament3]\nControlNum=2147483648\nMovesRequired=99999999999999999999999\n")

TYPE_99 = (b"[TimerState]\nCurrentSetting=UserIncrement\nSettingType=1\n"
           b"[UserIncrement]\nControlType=99\nDuration=10000\nWhiteStartTime=300000\nBlackStartTime=300000\n")

# A sound file that is too large to be the program's: the game in it is not played.
OVERSIZED = (b"[TimerState]\nCurrentSetting=UserStandard\nWhiteCurrentTime=45000\nBlackCurrentTime=50000\n#"
             + b"x" * (64 * 1024) + b"\n")

# What each file holds; the faces the program starts with; the key of the side to move; the time
# that side's move adds to its clock when it ends, in tenths.
HOSTILE = {
    "random_bytes": (random_bytes(), (MINUTE, MINUTE), "Control_L", 100),
    "truncated": (TRUNCATED, (450, 500), "Control_L", 0),
    "numbers_beyond_64_bits": (BEYOND_64_BITS, (900, 800), "Return", 0),
    "negative_control_counts": (NEGATIVE_CONTROLS, (MINUTE, MINUTE), "Control_L", 100),
    "huge_control_counts": (HUGE_CONTROLS, (MINUTE, MINUTE), "Control_L", 100),
    "control_type_99": (TYPE_99, (MINUTE, MINUTE), "Control_L", 0),  # read as standard time
    "empty": (b"", (MINUTE, MINUTE), "Control_L", 100),
    "a_directory": (None, (MINUTE, MINUTE), "Control_L", 100),
    "read_only_home": (b"[TimerState]\nCurrentSetting=UserStandard\nWhiteCurrentTime=45000\n"
                       b"BlackCurrentTime=50000\n", (450, 500), "Control_L", 0),
    "over_64_kib": (OVERSIZED, (MINUTE, MINUTE), "Control_L", 100),
    # ~/.duomark is a link to a file not made yet, in a folder that is there.
    "link_to_no_file_yet": (None, (MINUTE, MINUTE), "Control_L", 100),
}
# Files the program must leave as they are, and say so in its window.
LEFT_ALONE = ("a_directory", "read_only_home", "over_64_kib")


def play_a_move(p, key, start, gain):
    """Key, wait, key: the side's clock runs, then stops with the gain added, and the other runs."""
    mover = 0 if key == "Control_L" else 1
    other = 1 - mover
    p.key(key)
    time.sleep(0.6)
    during = p.read_faces()
    expect(during[mover] < start[mover] and during[other] == start[other], "the move runs: %s" % (during,))
    p.key(key)
    time.sleep(0.2)
    after = p.read_faces()
    used = start[mover] - (after[mover] - gain)
    expect(4 <= used <= 30, "the move was charged %d tenths: %s -> %s" % (used, start, after))
    expect(running(p, other), "the other side's clock runs after the move")
    expect(p.read_faces()[mover] == after[mover], "the mover's clock waits")


def unprivileged():
    """A way to start the program without the right to write its home: as root, chmod does not
    stop us, so the program is started as the user nobody."""
    if os.geteuid() != 0:
        return ()
    return ("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups")


def hostile(binary, name):
    contents, start, key, gain = HOSTILE[name]
    home = tempfile.mkdtemp(prefix="duomark-home-")
    path = os.path.join(home, ".duomark")
    linked = os.path.join(home, "dotfiles", "duomark")
    wrapper = ()
    try:
        if name == "a_directory":
            os.mkdir(path)
            with open(os.path.join(path, "kept"), "w") as f:
                f.write("not ours")
        elif name == "link_to_no_file_yet":
            os.mkdir(os.path.dirname(linked))
            os.symlink("dotfiles/duomark", path)
        else:
            with open(path, "wb") as f:
                f.write(contents)
        if name == "read_only_home":
            wrapper = unprivileged()
            os.chmod(home, 0o755 if wrapper else 0o555)
        before = sorted(os.listdir(home))
        p = Program(binary, home=home)
        try:
            # A file that made the start hang would fail the launch, which waits a while for the
            # window; how fast it starts is the benchmark's business.
            p.launch(wrapper=wrapper)
            expect(p.read_faces() == start, "starts with %s, expected %s" % (p.read_faces(), start))
            # A file that is not the program's is known from the start; a home it cannot write is
            # known at the first save, after the move.
            expect(p.save_problem_shown() == (name in ("a_directory", "over_64_kib")), "the line at the start")
            play_a_move(p, key, start, gain)
            expect(p.wait_for(lambda: p.save_problem_shown() == (name in LEFT_ALONE), 5),
                   "the line about the failed save is shown exactly when a save failed")
            if name == "read_only_home":
                with open(path, "rb") as f:
                    expect(f.read() == contents, "the old file is kept byte for byte")
                # The home can be written again: the next save, the pause's, takes the line away.
                if wrapper:
                    os.chown(home, 65534, 65534)
                else:
                    os.chmod(home, 0o755)
                p.key("p")
                expect(p.wait_for(lambda: not p.save_problem_shown(), 5), "the line goes at the next good save")
            p.send_close()
            expect(p.wait_exit(30) == 0, "a clean exit: %s" % p.read_stderr())
            errors = p.read_stderr()
        finally:
            p.close()
        # Beside the file, only the games' logs in their data folder.
        left = sorted(n for n in os.listdir(home) if n != ".local")
        expect(left == before, "nothing left beside it: %s" % os.listdir(home))
        for folder, _, files in os.walk(os.path.join(home, ".local")):
            expect(not files or (folder.endswith("/.local/share/duomark/games") and
                                 all(f.endswith(".log") for f in files)), "only logs: %s %s" % (folder, files))
        if name in LEFT_ALONE:
            expect("could not save the settings" in errors, "the failed save is reported: %r" % errors)
        else:
            expect("could not save" not in errors, errors)
        if name == "a_directory":
            expect(os.listdir(path) == ["kept"], "the folder is left alone")
        elif name == "over_64_kib":
            with open(path, "rb") as f:
                expect(f.read() == contents, "the file is kept byte for byte")
        elif name == "link_to_no_file_yet":
            expect(os.readlink(path) == "dotfiles/duomark", "the link stays")
            with open(linked, "rb") as f:
                expect(b"[TimerState]" in f.read(), "the file it names is written")
        else:
            with open(path, "rb") as f:
                expect(b"[TimerState]" in f.read(), "a sound file replaces the damaged one")
        print("%s: started in %.2f s" % (name, p.launch_seconds))
    finally:
        os.chown(home, os.getuid(), os.getgid())
        os.chmod(home, 0o700)
        shutil.rmtree(home, ignore_errors=True)



# --- Every way of ending restores the same game --------------------------------------------------
# A game ended by the close box, SIGTERM or kill -9 comes back halted where it was; the side to
# move's key resumes it as a resume, never as a new start of the period (which would give an
# increment before the move again, refill a gong clock, or grant a delay afresh).

def single(word, ms):
    return ("[TimerState]\nCurrentSetting=User%s\nSettingType=1\nWhiteCurrentTime=%d\nBlackCurrentTime=%d\n"
            % (word, ms, ms))


# A one-move first control; the second gives 10 s before each move, so a second start would show.
ADD_BEFORE_SECOND_CONTROL = two_controls(1, first_type=1, first_amount_ms=10000, second_type=2,
                                         second_amount_ms=10000)


def white_moves_then_black_thinks(p):
    p.key("Control_L")
    time.sleep(0.6)
    p.key("Control_L")
    time.sleep(1.2)
    return 1  # Black, on the right, is to move


def white_thinks(p):
    p.key("Control_L")
    time.sleep(1.5)
    return 0


def into_the_second_control(p):
    p.key("Control_L")
    time.sleep(0.4)
    p.key("Control_L")
    time.sleep(0.3)
    p.key("Return")  # completes the one-move control: White's clock runs in the second
    time.sleep(0.8)
    return 0


# White already in its overtime: the first of five byo-yomi periods of 3 s, or a Canadian block of
# 12 moves with 3 s left.
def in_overtime(word, count, used):
    return ("[User%s]\nControlType=%d\nDuration=3000\nOvertimeCount=%d\nWhiteStartTime=600000\n"
            "BlackStartTime=600000\n[TimerState]\nCurrentSetting=User%s\nSettingType=1\nWhiteCurrentTime=3000\n"
            "BlackCurrentTime=600000\nWhiteInOvertime=1\nWhiteOvertimeUsed=%d\n"
            % (word, 7 if word == "Byoyomi" else 8, count, word, used))


RESTART_GAMES = {
    "add_before": (single("IncrementBefore", 300000), white_moves_then_black_thinks),
    "gong": (single("Gong", 10000), white_moves_then_black_thinks),
    "bronstein": (single("Bronstein", 300000), white_thinks),
    "hourglass": (single("Hourglass", 60000), white_thinks),
    "delay": (single("Delay", 300000), white_thinks),
    "period_change": (ADD_BEFORE_SECOND_CONTROL, into_the_second_control),
    "byoyomi": (in_overtime("Byoyomi", 5, 1), white_thinks),
    "canadian": (in_overtime("Canadian", 12, 4), white_thinks),
}
ENDINGS = ("close", "sigterm", "kill")


def restart_scenario(binary, game, ending):
    config, play = RESTART_GAMES[game]
    p = Program(binary, config=config)
    try:
        p.launch()
        mover = play(p)
        before = p.read_faces()
        if ending == "close":
            p.send_close()
            expect(p.wait_exit(30) == 0, "a clean exit: %s" % p.read_stderr())
        elif ending == "sigterm":
            p.proc.send_signal(signal.SIGTERM)
            expect(p.wait_exit(30) == 0, "a clean exit: %s" % p.read_stderr())
        else:
            p.proc.send_signal(signal.SIGKILL)
            p.proc.wait()
        p.launch()
        if game in ("byoyomi", "canadian"):
            state = p.config()["TimerState"]
            expect((state.get("WhiteInOvertime"), state.get("WhiteOvertimeUsed")) == ("1", "1" if game == "byoyomi" else "4"),
                   "%s %s: the overtime kept: %s" % (game, ending, state))
        shown = p.read_faces()
        expect(shown == p.read_faces() and not running(p, mover), "the game comes back halted: %s" % (shown,))
        # Nothing is lost but, after a kill, the move in progress; nothing is granted either.
        expect(shown[mover] <= before[mover] or ending == "kill", "before %s, after %s" % (before, shown))
        p.key("Return" if mover == 1 else "Control_L")  # the side to move resumes
        time.sleep(0.7)
        resumed = p.read_faces()
        if game == "delay":
            # Still within the 5 s delay: the main time stands still.
            expect(resumed[mover] == shown[mover] == tenths(m=5),
                   "%s %s: shown %s, %s after the resume" % (game, ending, shown, resumed))
        else:
            expect(shown[mover] - 15 <= resumed[mover] < shown[mover],
                   "%s %s: shown %s, %s after the resume" % (game, ending, shown, resumed))
        if game == "byoyomi":
            # The period that came back runs out, and the next one starts: the overtime's place in
            # its periods was kept, and it is no flag.
            time.sleep(resumed[mover] / 10.0 + 0.6)
            fresh = p.read_faces()[mover]
            expect(tenths(s=1) <= fresh < tenths(s=3), "%s %s: a fresh period, not %s" % (game, ending, fresh))
        if game == "hourglass":
            expect(sum(resumed) in (tenths(m=2), tenths(m=2) - 1), "the two glasses hold two minutes: %s" % (resumed,))
        if game in ("bronstein", "delay"):
            # Under the delay (10 s, 5 s) the whole move, before and after the restart, costs nothing.
            p.key("Control_L")
            time.sleep(0.3)
            expect(p.read_faces()[0] == tenths(m=5), "the move within the delay cost %s" % (p.read_faces(),))
        p.send_close()
        expect(p.wait_exit(30) == 0, "a clean exit: %s" % p.read_stderr())
    finally:
        p.close()
    print("ok %s %s" % (game, ending))

# --- Soak -----------------------------------------------------------------------------------------

HOURGLASS = ("[TimerState]\nCurrentSetting=UserHourglass\nSettingType=1\n"
             "WhiteCurrentTime=60000\nBlackCurrentTime=60000\n")
# Keys and their weights: the players' keys most, so that the game moves on.
SOAK_KEYS = ["Control_L"] * 8 + ["Return"] * 8 + ["p"] * 3 + ["r"] + ["s"]
SOAK_BATCH = 20


def soak(binary, keys="400", seed="1"):
    """Random keys in batches; after each batch the program must live, and when both faces stand
    still the two times must add up to the two minutes the hourglass started with. Each face shows
    its time cut down to a tenth, so the sum shown lies up to two tenths under the true sum."""
    keys, rnd = int(keys), random.Random(int(seed))
    p = Program(binary, config=HOURGLASS)
    sent = stills = flags = 0
    samples = []  # (keys sent, resident KiB)
    try:
        p.launch()
        expect(p.read_faces() == (MINUTE, MINUTE), p.read_faces())
        # The settings dialog's first opening builds its widgets and theme once and for all; its
        # second still grows the heap once, by 40 to 90 KiB depending on what start-up left free
        # (measured with /proc/PID/smaps: no opening after the second grows it). Its first opening
        # in a game under way grows it once more (a run of 1200 keys opening it about sixty times
        # grows no further), so the warm-up opens it in one too.
        for _ in range(2):
            expect(p.escape_settings(), "Escape closes the settings")
        p.key("Control_L", "Control_L", "Return")
        expect(p.escape_settings(), "Escape closes the settings")
        p.key("p", "p", "r")
        began = time.monotonic()
        while sent < keys:
            batch = []
            while len(batch) < SOAK_BATCH and sent + len(batch) < keys:
                k = rnd.choice(SOAK_KEYS)
                if k == "s":
                    break
                batch.append(k)
            if batch:
                p.focus()
                p.xdotool("key", "--delay", str(rnd.choice([20, 40, 80])), *batch)
                sent += len(batch)
            else:
                expect(p.escape_settings(), "Escape closes the settings")
                sent += 2
            expect(p.proc.poll() is None, "the program ended: %s" % p.read_stderr())
            if p.windows("^Message$"):  # a flag fell: the message is answered and the game reset
                flags += 1
                expect(p.answer_message(), "the message closes")
            first = p.read_faces()
            time.sleep(0.25)
            second = p.read_faces()
            if first == second and None not in first:
                stills += 1
                total = first[0] + first[1]
                expect(2 * MINUTE - 2 <= total <= 2 * MINUTE, "still faces %s add up to %d" % (first, total))
            samples.append((sent, p.rss_kb()))
        seconds = time.monotonic() - began
        p.send_close()
        expect(p.wait_exit(30) == 0, "a clean exit: %s" % p.read_stderr())
    finally:
        p.close()
    expect(stills >= max(3, len(samples) // 10), "too few still moments to check: %d" % stills)

    # Memory after the first tenth of the run (first windows, fonts, the dialog's first opening).
    steady = samples[len(samples) // 10:]
    xs = [s[0] for s in steady]
    ys = [s[1] for s in steady]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    slope = sum((x - mx) * (y - my) for x, y in steady) / max(1e-9, sum((x - mx) ** 2 for x in xs)) * 1000
    rss = [s[1] for s in samples]
    print("soak: %d keys in %.0f s, seed %s, %d still checks, %d flags; resident KiB first %d last %d max %d, "
          "after warm-up %d..%d, slope %.1f KiB per 1000 keys"
          % (sent, seconds, seed, stills, flags, rss[0], rss[-1], max(rss), min(ys), max(ys), slope))
    if not SANITIZED:  # the sanitizer's quarantine holds freed memory back on purpose
        # Each opening of the settings dialog leaves the toolkit's own caches a few KiB larger
        # (40 openings: 132 to 156 KiB, the same before and after the controller moved out of the
        # engine), and the run opens it about fifty times per 1000 keys.
        expect(slope < 160, "resident memory grows by %.1f KiB per 1000 keys" % slope)
        expect(max(ys) - min(ys) < 4096, "resident memory spans %d KiB after warm-up" % (max(ys) - min(ys)))


# --- Valgrind ---------------------------------------------------------------------------------------

# Memory errors that count wherever they happen.
ACCESS_ERRORS = {"InvalidRead", "InvalidWrite", "InvalidFree", "MismatchedFree", "InvalidJump", "InvalidMemPool",
                 "Overlap", "FishyValue"}


def memcheck_session(binary):
    """Start, moves, pause, the settings, the help, the close box, all under memcheck."""
    report = tempfile.NamedTemporaryFile(prefix="duomark-memcheck-", suffix=".xml", delete=False).name
    # glibc's AVX2 wmemcmp reads whole 32-byte blocks past the end of short strings (harmless,
    # within the page), which this Valgrind cannot tell from a fault; the SSE2 one it checks exactly.
    wrapper = ("env", "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-AVX512F,-EVEX",
               "valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
               "--errors-for-leak-kinds=definite", "--num-callers=40", "--xml=yes", "--xml-file=" + report,
               "--suppressions=" + os.path.join(SOURCE_ROOT, "tests", "sanitizer", "valgrind.supp"))
    p = Program(binary)
    try:
        p.launch(timeout=120, wrapper=wrapper)
        p.key("Control_L")
        time.sleep(1.0)
        p.key("Control_L")
        time.sleep(1.0)
        p.key("Return")
        time.sleep(1.0)
        p.key("p")
        time.sleep(0.5)
        expect(p.escape_settings(60, settle=1.0), "Escape closes the settings")
        p.key("h")
        help_window = p.wait_window("^Help$", 60)
        time.sleep(1.0)
        p.send_close(help_window)
        expect(p.wait_for(lambda: not p.windows("^Help$"), 60), "the help window closes")
        p.send_close()
        expect(p.wait_exit(240) == 0, "a clean exit: %s" % p.read_stderr())
    finally:
        p.close()
    try:
        problems, ignored = memcheck_problems(report, os.path.realpath(binary))
    finally:
        os.unlink(report)
    print("memcheck: %d problems, %d other reports outside our code (%s)"
          % (len(problems), len(ignored), ", ".join(sorted(set(ignored))) or "none"))
    expect(not problems, "\n".join(problems))


def memcheck_problems(path, binary):
    """Access errors anywhere, and definite leaks of blocks that our own code allocated: the first
    frame above the allocator lies in our binary."""
    problems, ignored = [], []
    for error in ElementTree.parse(path).getroot().iter("error"):
        kind = error.findtext("kind")
        stack = error.find("stack")
        frames = stack.findall("frame") if stack is not None else []
        callers = [f for f in frames if "vgpreload" not in (f.findtext("obj") or "")]
        ours = [f for f in callers if os.path.realpath(f.findtext("obj") or "") == binary]
        text = error.findtext("what") or error.findtext("xwhat/text") or kind
        where = "; ".join("%s %s:%s" % (f.findtext("fn"), f.findtext("file"), f.findtext("line")) for f in ours[:4])
        if kind in ACCESS_ERRORS or (kind == "Leak_DefinitelyLost" and callers and callers[0] in ours):
            problems.append("%s: %s at %s" % (kind, text, where or "(outside our code)"))
        else:
            ignored.append(kind)
    return problems, ignored


CASES = {"soak": soak, "memcheck_session": memcheck_session, "kill_keeps_the_game_log": kill_keeps_the_game_log}
CASES.update({name: (lambda n: lambda binary: kill_scenario(binary, n))(name) for name in KILL_SCENARIOS})
CASES.update({"restart_%s_%s" % (game, ending): (lambda g, e: lambda binary: restart_scenario(binary, g, e))(game, ending)
              for game in RESTART_GAMES for ending in ENDINGS})
CASES.update({"hostile_" + name: (lambda n: lambda binary: hostile(binary, n))(name) for name in HOSTILE})

if __name__ == "__main__":
    run_case(CASES)
