"""Black-box cases of the settings dialog worked from the keyboard alone: what its line says OK will
do, its mnemonics and arrow keys, and the gong's one time. python3 settings_cases.py BINARY CASE."""

import time

from duomark_driver import Program, run_case, tenths

# An add-after game paused in White's move 7: White 0:04:10, Black 0:04:40.
ADD_AFTER_MOVE_7 = ("[TimerState]\nCurrentSetting=UserIncrement\nSettingType=1\nWhiteCurrentTime=250000\n"
                    "BlackCurrentTime=280000\nWhiteMoveNum=7\nBlackMoveNum=7\nActivityLevel=1\nWhosTurn=0\n")

# The tournament (three controls), paused in White's move 3 of the first.
TOURNAMENT_MOVE_3 = ("[TimerState]\nCurrentSetting=Tournament1\nSettingType=0\nControlNum=1\nNumControls=3\n"
                     "WhiteCurrentTime=7000000\nBlackCurrentTime=7100000\nWhiteMoveNum=3\nBlackMoveNum=3\n"
                     "ActivityLevel=1\nWhosTurn=0\n")

GONG = "[TimerState]\nCurrentSetting=UserGong\nSettingType=1\n"

# The band of the dialog's client area that holds the line on what OK will do: between the row of
# the increment and the row of buttons, across the dialog (its layout is fixed at its built size).
OUTCOME_BAND = (10, 510, 600, 546)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def open_settings(p):
    p.key("s")
    dialog = p.wait_window("^Settings$", 5)
    time.sleep(0.5)
    p.focus(dialog)
    return dialog


def keys(p, *names):
    for name in names:
        p.xdotool("key", name)
        time.sleep(0.3)


def ok(p):
    """OK by its mnemonic; returns once the dialog is gone."""
    keys(p, "alt+o")
    expect(p.wait_for(lambda: not p.windows("^Settings$"), 5), "Alt+O did not close the dialog with OK")


def warns(p, dialog):
    """Whether the line on what OK will do is in the colour of a warning (a game ends)."""
    screen = p.screenshot(dialog)
    left, top, right, bottom = OUTCOME_BAND
    return any(r > 150 and g < 90 and b < 90
               for y in range(top, bottom) for x in range(left, right, 2) for r, g, b in [screen.pixel(x, y)])


def ok_that_starts_a_new_game_says_so_first(binary):
    """Standard chosen, 0:07:00 typed as White's time: before OK the line warns that a new game
    starts (and the typed time goes), and OK does that. Times typed alone warn of nothing, and OK
    keeps them."""
    p = Program(binary, config=ADD_AFTER_MOVE_7)
    try:
        p.launch()
        dialog = open_settings(p)
        expect(not warns(p, dialog), "the line warns before anything changed")
        keys(p, "alt+t", "Left")  # Add After to Standard
        keys(p, "alt+u", "ctrl+a", "0", "Tab", "ctrl+a", "7", "Tab", "ctrl+a", "0")
        time.sleep(0.3)
        expect(warns(p, dialog), "no warning on the dialog that OK starts a new game")
        ok(p)
        expect(p.wait_for(lambda: p.read_faces() == (tenths(h=1), tenths(h=1))), "not the new game: %s" % (p.read_faces(),))
        expect(p.config()["TimerState"]["CurrentSetting"] == "UserStandard", p.config()["TimerState"])

        dialog = open_settings(p)
        keys(p, "alt+u", "ctrl+a", "0", "Tab", "ctrl+a", "7", "Tab", "ctrl+a", "0")
        time.sleep(0.3)
        expect(not warns(p, dialog), "a warning for a correction")
        ok(p)
        expect(p.wait_for(lambda: p.read_faces() == (tenths(m=7), tenths(h=1))),
               "the correction was not kept: %s" % (p.read_faces(),))
    finally:
        p.close()


def every_control_answers_its_mnemonic_and_arrows_choose(binary):
    """Each row of the table opens the dialog, works it with the keys alone, closes it with Alt+O
    (or Alt+C) and finds what it set in the configuration file. The radio boxes are reached by
    their titles' mnemonics, and an arrow there chooses the item it moves to."""
    cases = [
        # (configuration, keys, group, key, value)
        (ADD_AFTER_MOVE_7, ["alt+s", "ctrl+a", "3"], "UserIncrement", "WhiteStartTime", str(3 * 3600000 + 300000)),
        (ADD_AFTER_MOVE_7, ["alt+u", "ctrl+a", "1"], "TimerState", "WhiteCurrentTime", str(3600000 + 250000)),
        (ADD_AFTER_MOVE_7, ["alt+m", "ctrl+a", "1", "2"], "TimerState", "WhiteMoveNum", "12"),
        (ADD_AFTER_MOVE_7, ["alt+i", "ctrl+a", "7"], "UserIncrement", "Duration", "7000"),
        (ADD_AFTER_MOVE_7, ["alt+w", "Right"], "TimerState", "WhitesSide", "1"),
        (ADD_AFTER_MOVE_7, ["alt+t", "Right"], "TimerState", "CurrentSetting", "UserIncrementBefore"),
        (ADD_AFTER_MOVE_7, ["alt+t", "Down", "Down"], "TimerState", "CurrentSetting", "UserBronstein"),
        (ADD_AFTER_MOVE_7, ["alt+g", "Left"], "TimerState", "SettingType", "0"),
        (ADD_AFTER_MOVE_7, ["alt+r"], "TimerState", "WhiteCurrentTime", "300000"),
        (ADD_AFTER_MOVE_7, ["alt+s", "ctrl+a", "3", "alt+d"], "UserIncrement", "WhiteStartTime", "300000"),
        (ADD_AFTER_MOVE_7, ["alt+u", "ctrl+a", "1", "alt+c"], "TimerState", "WhiteCurrentTime", "250000"),
        (TOURNAMENT_MOVE_3, ["alt+v", "ctrl+a", "3", "0"], "UserTournament1", "MovesRequired", "30"),
        (TOURNAMENT_MOVE_3, ["alt+n", "alt+v", "ctrl+a", "9"], "UserTournament2", "MovesRequired", "9"),
        (TOURNAMENT_MOVE_3, ["alt+n", "alt+p", "alt+v", "ctrl+a", "8"], "UserTournament1", "MovesRequired", "8"),
        (TOURNAMENT_MOVE_3, ["alt+n", "alt+n", "alt+e"], "TimerState", "NumControls", "2"),
        (TOURNAMENT_MOVE_3, ["alt+n", "alt+n", "alt+e", "alt+a"], "TimerState", "NumControls", "3"),
    ]
    for config, typed, group, key, value in cases:
        p = Program(binary, config=config)
        try:
            p.launch()
            open_settings(p)
            keys(p, *typed)
            if typed[-1] != "alt+c":
                ok(p)
            expect(p.wait_for(lambda: not p.windows("^Settings$"), 5), "%s left the dialog open" % typed)
            found = p.config().get(group, {}).get(key)
            expect(found == value, "%s: %s/%s is %s, not %s" % (" ".join(typed), group, key, found, value))
        finally:
            p.close()


def gong_asks_once_for_its_time_per_move(binary):
    """The gong's time for each move is also the time its game starts with: 30 typed there and
    Reset to start times, OK, and both clocks show 0:00:30."""
    p = Program(binary, config=GONG)
    try:
        p.launch()
        open_settings(p)
        keys(p, "alt+i", "ctrl+a", "3", "0", "alt+r")
        ok(p)
        expect(p.wait_for(lambda: p.read_faces() == (tenths(s=30), tenths(s=30))),
               "the gong's game starts with %s" % (p.read_faces(),))
    finally:
        p.close()


CASES = {f.__name__: f for f in [ok_that_starts_a_new_game_says_so_first,
                                 every_control_answers_its_mnemonic_and_arrows_choose,
                                 gong_asks_once_for_its_time_per_move]}

if __name__ == "__main__":
    run_case(CASES)
