"""Black-box cases of File > Add Clock Times to PGN...: python3 pgn_cases.py BINARY CASE.

The game is played with real keys, the file dialogs are answered as a user answers them (the path
typed in), and the copy is then read by two readers that are not ours: Debian's pgn-extract must
take it as valid games, and chess.js (under node) must replay every move and give back every clock.
"""

import json
import os
import re
import shutil
import subprocess
import time

from duomark_driver import Program, run_case

HERE = os.path.dirname(os.path.abspath(__file__))
READERS = os.path.join(HERE, "..", "pgnreaders")

# Two games: the first has more moves than the clock's presses, the second as many (three), with
# what a real file holds around them: comments of both kinds, a nested variation, NAGs and a
# suffix, an escape line, an old clock to be replaced.
FIRST = ('[Event "First"]\n[White "A"]\n[Black "B"]\n[Result "1-0"]\n\n'
         '1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n')
SECOND = ('[Event "Second"]\n[White "C"]\n[Black "D"]\n[Result "*"]\n%an escape line\n\n'
          '{Club night} 1. d4 {old [%clk 1:00:00]} (1. e4 e5 (1... c5)) 1... Nf6!? 2. c4 $1 ; fine\n*\n')


def expect(condition, what):
    if not condition:
        raise AssertionError(what)


def clock(ms):
    s = max(ms, 0) // 1000
    return "%d:%02d:%02d" % (s // 3600, s // 60 % 60, s % 60)


def logged_moves(p):
    folder = os.path.join(p.home, ".local/share/duomark/games")
    names = sorted(os.listdir(folder))
    expect(len(names) == 1, names)
    with open(os.path.join(folder, names[0])) as f:
        return [line.split() for line in f if line.startswith("move ")]


def answer_file_dialog(p, title, path):
    dialog = p.wait_window(title, 10)
    time.sleep(1.0)
    p.key("ctrl+a", window=dialog)
    p.xdotool("type", "--delay", "20", path)
    time.sleep(0.3)
    p.xdotool("key", "Return")
    expect(p.wait_for(lambda: not p.windows(title), 10), "the dialog %s closes" % title)


def three_presses_give_the_second_game_its_clocks(binary):
    p = Program(binary)
    try:
        p.launch()
        source = os.path.join(p.home, "club.pgn")
        with open(source, "w") as f:
            f.write(FIRST + SECOND)
        target = os.path.join(p.home, "club-clocks.pgn")

        p.key("Control_L")  # White's clock starts
        for key in ("Control_L", "Return", "Control_L"):
            time.sleep(0.4)
            p.key(key)
        time.sleep(0.3)

        p.key("alt+f")
        time.sleep(0.4)
        p.xdotool("key", "t")  # the File menu's mnemonic for Add Clock Times to PGN...
        answer_file_dialog(p, "^Add Clock Times to PGN$", source)
        choice = p.wait_window("^Clock Times$", 10)
        time.sleep(0.5)
        p.key("Return", window=choice)  # the second game is chosen: its moves are the presses
        expect(p.wait_for(lambda: not p.windows("^Clock Times$"), 10), "the choice closes")
        answer_file_dialog(p, "^Save the PGN with Clock Times$", target)
        expect(p.wait_for(lambda: os.path.exists(target), 10), "the copy is written")
        moves = logged_moves(p)
        with open(source) as f:
            kept = f.read()
        with open(target) as f:
            copy = f.read()
        check_copy(copy, kept, moves, p.home)
    finally:
        p.close()


def check_copy(copy, source, moves, folder):
    expect(source == FIRST + SECOND, "the file it was made from is as it was")
    expect(copy.startswith(FIRST), "the first game is as it was")
    second = copy[len(FIRST):]
    # Each move's mover's clock after it, from the game's log: "move SIDE N TOOK WHITE BLACK ...".
    expected = [clock(int(m[4] if m[1] == "white" else m[5])) for m in moves]
    expect(len(expected) == 3, moves)
    expect(re.findall(r"\[%clk ([0-9:.]+)\]", second) == expected, (second, expected))
    for tag in ('[TimeControl "300+10"]', '[WhiteClock "0:05:00"]', '[BlackClock "0:05:00"]'):
        expect(tag in second, (tag, second))

    # pgn-extract replays both games and has nothing to say about them.
    extract = shutil.which("pgn-extract") or "/usr/games/pgn-extract"
    log = os.path.join(folder, "pgn-extract.log")
    copied = os.path.join(folder, "copy.pgn")
    with open(copied, "w") as f:
        f.write(copy)
    out = subprocess.run([extract, "-s", "-l", log, copied], capture_output=True, text=True, timeout=30)
    with open(log) as f:
        complaints = [line for line in f.read().splitlines()
                      if line.strip() and not line.startswith("Processing ") and "matched out of" not in line]
    expect(out.returncode == 0 and not complaints, (out.returncode, complaints))
    expect(out.stdout.count("[Event ") == 2 and "{ [%clk" in out.stdout, out.stdout)

    # chess.js replays the game and gives back a clock for each move.
    replay = subprocess.run(["node", os.path.join(READERS, "replay.js")], input=second, capture_output=True,
                            text=True, cwd=READERS, timeout=30)
    expect(replay.returncode == 0, replay.stderr)
    read = json.loads(replay.stdout)
    expect(read["moves"] == ["d4", "Nf6", "c4"], read)
    expect([re.search(r"\[%clk ([0-9:.]+)\]", c or "").group(1) for c in read["comments"]] == expected, read)
    expect("old" in read["comments"][0] and "1:00:00" not in read["comments"][0], read)


CASES = {f.__name__: f for f in [three_presses_give_the_second_game_its_clocks]}

if __name__ == "__main__":
    run_case(CASES)
