"""Black-box cases of the game log's export: python3 gamelog_cases.py BINARY CASE."""

import csv
import os
import re
import time

from duomark_driver import Program, run_case, two_controls

# A tournament of two controls without increments: two moves in a minute, then two more minutes.
TWO_CONTROLS = two_controls(2)

WHITE, BLACK = "Control_L", "Return"


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def ms(text):
    """Seconds with three decimals, as the export writes them, in whole milliseconds."""
    whole, fraction = text.split(".")
    return int(whole) * 1000 + int(fraction)


def of_day(row):
    """A row's time of day in milliseconds."""
    hours, minutes, seconds = row["time"][11:].split(":")
    return (int(hours) * 3600 + int(minutes) * 60) * 1000 + ms(seconds)


def export(p, target):
    p.export_game_log(target)
    with open(target, newline="") as f:
        return list(csv.DictReader(f))


def each_control_adds_up_in_the_export(binary):
    """A game played with the players' keys into its second control, with a pause in Black's move
    that completes the first: in the export, each side's moves of the first control add up to what
    its clock lost in it, the period row has the second control's time added to the clocks the
    last move left, and the pause row says how long the pause lasted."""
    p = Program(binary, config=TWO_CONTROLS)
    try:
        p.launch()
        p.key(WHITE)  # starts White's clock
        for key in (WHITE, BLACK, WHITE):
            time.sleep(0.4)
            p.key(key)
        time.sleep(0.3)
        p.key("p")
        time.sleep(0.6)
        p.key(BLACK)  # resumes Black's move
        time.sleep(0.3)
        p.key(BLACK)  # completes the first control
        time.sleep(0.4)
        p.key(WHITE)  # White's third move, in the second control
        time.sleep(0.3)
        rows = export(p, os.path.join(p.home, "game.csv"))
    finally:
        p.close()

    expect([(r["event"], r["side"], r["move"], r["period"]) for r in rows] ==
           [("move", "white", "1", "1"), ("move", "black", "1", "1"), ("move", "white", "2", "1"),
            ("pause", "black", "2", "1"), ("resume", "black", "2", "1"), ("move", "black", "2", "1"),
            ("period", "white", "3", "2"), ("move", "white", "3", "2")], rows)
    moves = [r for r in rows if r["event"] == "move"]
    period = next(r for r in rows if r["event"] == "period")
    for side in ("white", "black"):
        mine = [r for r in moves if r["side"] == side and r["period"] == "1"]
        took = sum(ms(r["took_s"]) for r in mine)
        left = ms(mine[-1][side + "_left_s"])
        expect(took > 0 and took == 60000 - left,
               "%s's moves of the first control took %d ms, its clock lost %d ms: %s" % (side, took, 60000 - left, rows))
        expect(ms(period[side + "_left_s"]) == left + 120000, "the second control's time comes in the period row: %s" % rows)
    third = moves[-1]
    expect(ms(third["white_left_s"]) == ms(period["white_left_s"]) - ms(third["took_s"]), rows)

    stamp = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$")
    expect(all(stamp.match(r["time"]) for r in rows), "times of day to the millisecond: %s" % rows)
    pause = next(r for r in rows if r["event"] == "pause")
    resume = next(r for r in rows if r["event"] == "resume")
    expect(ms(pause["pause_s"]) == of_day(resume) - of_day(pause) > 0, "the pause's length: %s" % rows)
    expect(all(r["pause_s"] == "" for r in rows if r["event"] != "pause"), rows)


CASES = {f.__name__: f for f in [each_control_adds_up_in_the_export]}

if __name__ == "__main__":
    run_case(CASES)
