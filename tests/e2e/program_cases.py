"""Black-box cases of the real program: python3 program_cases.py BINARY CASE."""

import os
import signal
import subprocess
import time

from duomark_driver import Program, run_case, tenths

MINUTE = tenths(m=1)


def first_start(binary):
    with_program(binary, None, lambda p: expect(p.read_faces() == (MINUTE, MINUTE), p.read_faces()))


def moves_count_down_and_add_the_increment(binary):
    def body(p):
        p.key("Control_L")
        time.sleep(1.5)
        white, black = p.read_faces()
        expect(MINUTE - 25 <= white <= MINUTE - 10, "White counts down: %s" % white)
        expect(black == MINUTE, black)
        p.key("Control_L")  # ends the move: the increment of ten seconds is added
        time.sleep(0.3)
        white_after, _ = p.read_faces()
        expect(white + 80 <= white_after <= white + 100, "increment added: %s -> %s" % (white, white_after))
        expect(p.read_faces()[1] < MINUTE, "Black's clock runs")
    with_program(binary, None, body)


def pause_freezes_both_faces_and_reset_restores(binary):
    def body(p):
        p.key("Control_L")
        time.sleep(0.5)
        p.key("p")
        first = p.read_faces()
        time.sleep(1.0)
        expect(p.read_faces() == first, "frozen: %s vs %s" % (first, p.read_faces()))
        expect(first[0] < MINUTE, first)
        p.key("r")
        time.sleep(0.3)
        five = tenths(m=5)
        expect(p.read_faces() == (five, five), p.read_faces())  # the preset's start times
    with_program(binary, None, body)


def a_falling_flag_is_announced(binary):
    config = ("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\n"
              "WhiteCurrentTime=1500\nBlackCurrentTime=60000\n")

    def body(p):
        p.key("Control_L")
        acknowledge_flag(p, tenths(h=1))
    with_program(binary, config, body)


def acknowledge_flag(p, start):
    """The time-expired message comes; OK closes it and both faces are back at the preset's start."""
    expect(p.answer_message(6), "the message closes on OK")
    expect(p.wait_for(lambda: p.read_faces() == (start, start), 3), p.read_faces())


def a_key_held_up_across_zero_is_the_flag(binary):
    # Add after 10 s with White on one second. The program is held up (as a busy machine holds
    # it) from before White's zero until after it, and White's key is pressed meanwhile: the key
    # reaches the program before its overdue tick, and must lose on time, not win the increment.
    config = ("[TimerState]\nCurrentSetting=UserIncrement\nSettingType=1\n"
              "WhiteCurrentTime=1000\nBlackCurrentTime=60000\n")

    def body(p):
        p.key("Control_L")
        expect(p.wait_for(lambda: p.read_faces()[0] != tenths(s=1), 5), "White's clock runs")
        os.kill(p.proc.pid, signal.SIGSTOP)
        try:
            time.sleep(1.3)  # White's second is over by now, whenever the clock started
            p.xdotool("key", "--clearmodifiers", "Control_L")
            time.sleep(0.2)
        finally:
            os.kill(p.proc.pid, signal.SIGCONT)
        acknowledge_flag(p, tenths(m=5))
    with_program(binary, config, body)


def close_and_restart_keep_the_game(binary):
    p = Program(binary).launch()
    try:
        p.key("Control_L")
        time.sleep(0.7)
        p.key("Control_L")
        time.sleep(0.4)
        p.key("p")
        shown = p.read_faces()
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")
        state = p.config()["TimerState"]
        expect(state["WhosTurn"] == "1" and state["WhiteMoveNum"] == "2", state)
        p.launch()
        expect(p.read_faces() == shown, "%s after restart, %s before" % (p.read_faces(), shown))
        p.key("Return")  # Black is to move and resumes
        time.sleep(0.5)
        expect(p.read_faces()[1] < shown[1], "Black's clock runs after the restart")
    finally:
        p.close()


def help_opens_once(binary):
    def body(p):
        p.key("h")
        p.wait_window("^Help$", 5)
        p.key("h")
        time.sleep(0.5)
        expect(len(p.windows("^Help$")) == 1, p.windows("^Help$"))
        # The main window's commands typed into the help window are not its commands (the players'
        # keys and P are: keys_cases.py).
        help_window = p.windows("^Help$")[0]
        p.key("r", "s", window=help_window)
        time.sleep(0.4)
        p.send_close(help_window)
        expect(p.wait_for(lambda: not p.windows("^Help$"), 5), "the help window closes")
        expect(p.read_faces() == (MINUTE, MINUTE), p.read_faces())
        p.key("h")  # a fresh one after the first was closed
        p.wait_window("^Help$", 5)
    with_program(binary, None, body)


def sigterm_saves_like_a_close(binary):
    def body(p):
        p.key("Control_L")
        time.sleep(0.6)
        p.key("Control_L")
        time.sleep(0.2)
        p.proc.send_signal(signal.SIGTERM)
        expect(p.wait_exit() == 0, "clean exit on SIGTERM")
        state = p.config()["TimerState"]
        white = int(state["WhiteCurrentTime"])
        expect(60000 - 1000 + 10000 <= white <= 60000 - 500 + 10000, state)
        expect(int(state["BlackCurrentTime"]) < 60000, state)
        expect(len(p.config()) >= 10, "all presets written")
    with_program(binary, None, body)


def settings_pause_the_game_and_escape_keeps_it_paused(binary):
    def body(p):
        p.key("Control_L")
        time.sleep(0.8)
        expect(p.escape_settings(5, settle=0.5), "Escape closes the dialog")
        first = p.read_faces()
        time.sleep(0.8)
        expect(p.read_faces() == first, "still paused: %s then %s" % (first, p.read_faces()))
        expect(MINUTE - 12 <= first[0] <= MINUTE - 6, "the time used so far stays: %s" % (first,))
        expect(first[1] == MINUTE, first)
    with_program(binary, None, body)


def whites_side_changed_in_settings_swaps_the_keys(binary):
    def body(p):
        p.key("s")
        dialog = p.wait_window("^Settings$", 5)
        time.sleep(0.5)
        # The dialog is laid out by fixed rules: "Right" of the White's side box, then OK.
        p.xdotool("mousemove", "--window", dialog, "79", "225", "click", "1")
        time.sleep(0.2)
        p.xdotool("mousemove", "--window", dialog, "410", "554", "click", "1")
        expect(p.wait_for(lambda: not p.windows("^Settings$"), 5), "OK closes the dialog")
        expect(p.config()["TimerState"]["WhitesSide"] == "1", "OK saved White's side")
        p.key("Control_L")  # now Black's key: White is to move, nothing runs
        time.sleep(0.6)
        expect(p.read_faces() == (MINUTE, MINUTE), p.read_faces())
        p.key("Return")  # White's key, on the right
        time.sleep(0.6)
        left, right = p.read_faces()
        expect(left == MINUTE and right < MINUTE, "White's clock runs on the right: %s" % ((left, right),))
    with_program(binary, None, body)


def a_german_desktop_gets_german_windows_and_the_same_file(binary):
    """The same session in English and in German: the windows carry the language's titles, and the
    configuration file saved at the end is the same, byte for byte, whatever the locale."""
    config = ("[TimerState]\nCurrentSetting=Tournament1\nWhiteCurrentTime=6087300\nBlackCurrentTime=5812900\n"
              "WhiteMoveNum=13\nBlackMoveNum=13\nActivityLevel=1\nWhitesSide=0\nSettingType=0\nControlNum=1\n"
              "NumControls=3\nWhosTurn=0\n")
    saved = {}
    for locale, settings, help_title in (("C", "Settings", "Help"), ("de_DE.UTF-8", "Einstellungen", "Hilfe")):
        p = Program(binary, config=config, locale=locale)
        try:
            p.launch()
            p.key("s")
            dialog = p.wait_window("^%s$" % settings, 5)
            time.sleep(0.3)
            p.key("Escape", window=dialog)
            expect(p.wait_for(lambda: not p.windows("^%s$" % settings), 5), "Escape closes the dialog")
            p.key("h")
            help_window = p.wait_window("^%s$" % help_title, 5)
            p.send_close(help_window)
            expect(p.wait_for(lambda: not p.windows("^%s$" % help_title), 5), "the help window closes")
            p.send_close()
            expect(p.wait_exit() == 0, "clean exit")
            with open(p.config_path, "rb") as f:
                saved[locale] = f.read()
        finally:
            p.close()
    expect(b"WhiteCurrentTime=6087300\n" in saved["C"], saved["C"])
    expect(saved["de_DE.UTF-8"] == saved["C"], "the German session saved\n%s\nthe English one\n%s"
           % (saved["de_DE.UTF-8"].decode(), saved["C"].decode()))


def stacking(p):
    """The top-level windows from the topmost down, as X stacks them."""
    out = subprocess.run(["xwininfo", "-root", "-children"], env=p.env(), capture_output=True, text=True,
                         check=True).stdout
    return [int(line.split()[0], 16) for line in out.splitlines() if line.strip().startswith("0x")]


def file_state(p):
    """The configuration file's bytes and modification time, and what the home folder holds."""
    with open(p.config_path, "rb") as f:
        contents = f.read()
    return contents, os.stat(p.config_path).st_mtime_ns, sorted(os.listdir(p.home))


def a_second_start_brings_the_first_to_the_front(binary):
    def body(p):
        p.key("Control_L")
        time.sleep(0.5)
        p.key("Control_L")  # White's move is saved
        time.sleep(0.3)
        p.key("h")
        help_window = int(p.wait_window("^Help$", 5))
        main = int(p.window)
        expect(p.wait_for(lambda: stacking(p).index(help_window) < stacking(p).index(main), 5),
               "the help window is in front")
        before = file_state(p)
        second = subprocess.run([binary], env=p.env(), capture_output=True, text=True, timeout=30)
        expect(second.returncode == 0, "the second start ends well: %d %s" % (second.returncode, second.stderr))
        expect(p.proc.poll() is None, "the first goes on")
        expect(p.wait_for(lambda: stacking(p).index(main) < stacking(p).index(help_window), 5),
               "the first's window came to the front")
        expect(len(p.windows("^Duomark$")) == 1, "one main window: %s" % p.windows("^Duomark$"))
        expect(file_state(p) == before, "the file and the home are as they were")
        p.key("p", window=str(main))  # the first still plays and saves
        expect(p.wait_for(lambda: file_state(p)[0] != before[0], 5), "the first saves its pause")
    with_program(binary, None, body)


def a_second_start_that_gets_no_answer_says_so(binary):
    def body(p):
        p.key("Control_L")
        time.sleep(0.5)
        p.key("p")  # saved, and nothing runs
        time.sleep(0.3)
        before = file_state(p)
        p.proc.send_signal(signal.SIGSTOP)  # the first can neither answer nor write
        try:
            second = subprocess.Popen([binary], env=p.env(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                found = []
                expect(p.wait_for(lambda: found.extend(p.xdotool("search", "--onlyvisible", "--pid", str(second.pid),
                                                                  check=False).stdout.split()) or found, 20),
                       "the second start shows a message")
                p.key("Return", window=found[0])
                code = second.wait(10)
            finally:
                if second.poll() is None:
                    second.kill()
                    second.wait()
            expect(code == 1, "the second start ends with 1: %s" % second.stderr.read())
            expect(file_state(p) == before, "the file and the home are as they were")
        finally:
            p.proc.send_signal(signal.SIGCONT)
        paused = p.read_faces()
        p.key("p")  # the first resumes and plays on
        expect(p.wait_for(lambda: p.read_faces()[0] < paused[0], 5), "the first plays on")
    with_program(binary, None, body)


def alt_f_then_x_exits_and_saves(binary):
    def body(p):
        p.key("Control_L")
        time.sleep(0.5)
        p.key("Control_L")
        p.key("alt+f")
        time.sleep(0.4)
        p.xdotool("key", "x")  # the File menu's mnemonic for Exit
        expect(p.wait_exit() == 0, "clean exit from the menu")
        state = p.config()["TimerState"]
        expect(state["WhiteMoveNum"] == "2" and state["WhosTurn"] == "1", state)
    with_program(binary, None, body)


def alt_s_opens_the_settings_menu_not_the_dialog(binary):
    def body(p):
        p.key("alt+s")
        time.sleep(0.5)
        expect(not p.windows("^Settings$"), "Alt+S is the menu's mnemonic, not the S command")
        p.xdotool("key", "Return")  # the open menu's first item: Settings...
        p.wait_window("^Settings$", 5)
    with_program(binary, None, body)


def a_held_ctrl_ends_the_move_once(binary):
    def body(p):
        p.key("Control_L")  # White's clock starts
        time.sleep(0.3)
        # Left ends White's move and keeps CTRL down while right answers with ENTER. (The repeat
        # of a held key is checked in-process.)
        p.enter_while_ctrl_is_held()
        p.key("p")
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")
        state = p.config()["TimerState"]
        expect((state["WhiteMoveNum"], state["BlackMoveNum"], state["WhosTurn"]) == ("2", "2", "0"), state)
    with_program(binary, None, body)

def letters_with_alt_or_super_are_not_commands(binary):
    def body(p):
        p.key("Control_L")
        for keys in ("super+p", "super+r", "super+s", "super+h", "alt+p", "alt+r", "alt+h"):
            p.key(keys)
            time.sleep(0.3)
            first = p.read_faces()
            time.sleep(0.3)
            expect(p.read_faces()[0] < first[0] < MINUTE, "%s: White's clock runs on: %s" % (keys, first))
            expect(not p.windows("^Settings$") and not p.windows("^Help$"), "%s opened a window" % keys)
    with_program(binary, None, body)


def a_short_move_in_simple_delay_costs_nothing(binary):
    """The built-in delay preset, 5:00 with 5 s: a move inside the delay leaves the time whole, and
    the main time of a longer move stands still for the delay before it counts down."""
    config = "[TimerState]\nCurrentSetting=UserDelay\nSettingType=1\nWhiteCurrentTime=300000\nBlackCurrentTime=300000\n"

    def body(p):
        five = tenths(m=5)
        p.key("Control_L")
        time.sleep(1.5)
        expect(p.read_faces()[0] == five, "the delay runs, the main time waits: %s" % (p.read_faces(),))
        p.key("Control_L")  # White's move inside the delay
        time.sleep(1.0)
        expect(p.read_faces()[0] == five, "the move cost nothing: %s" % (p.read_faces(),))
        time.sleep(5.0)  # Black thinks past the delay
        black = p.read_faces()[1]
        expect(five - 40 <= black < five, "Black's main time runs once the delay is over: %s" % black)
    with_program(binary, config, body)


def low_time_turns_the_digits_red_and_an_increment_green(binary):
    config = ("[TimerState]\nCurrentSetting=UserIncrement\nSettingType=1\n"
              "WhiteCurrentTime=10800\nBlackCurrentTime=60000\n")

    def body(p):
        expect(p.face_colours() == ("green", "green"), p.face_colours())
        p.key("Control_L")
        # White runs below 10 s after 0.8 s: its digits turn red, Black's stay green.
        expect(p.wait_for(lambda: p.face_colours() == ("red", "green"), 5), p.face_colours())
        expect(p.read_faces()[0] < tenths(s=10), p.read_faces())
        p.key("Control_L")  # the move adds ten seconds: White is above the threshold again
        expect(p.wait_for(lambda: p.face_colours() == ("green", "green"), 3), p.face_colours())
        expect(p.read_faces()[0] >= tenths(s=10), p.read_faces())
        # Without a sound device nothing about sound is printed.
        expect("ALSA" not in p.read_stderr() and "canberra" not in p.read_stderr(), p.read_stderr())
    with_program(binary, config, body)


def m_mutes_and_the_mute_survives_a_restart(binary):
    p = Program(binary).launch()
    try:
        p.key("m")
        expect(p.wait_for(lambda: p.config().get("Preferences", {}).get("Sound") == "0", 3),
               "M writes the mute at once: %s" % p.config().get("Preferences"))
        p.send_close()
        expect(p.wait_exit() == 0, "clean exit")
        expect(p.config()["Preferences"]["Sound"] == "0", p.config()["Preferences"])
        p.launch()
        p.key("m")  # muted since the restart, so M now unmutes
        expect(p.wait_for(lambda: p.config()["Preferences"]["Sound"] == "1", 3), p.config()["Preferences"])
    finally:
        p.close()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def three_moves(p):
    """White starts, then White, Black and White complete a move each."""
    p.key("Control_L")
    for key in ("Control_L", "Return", "Control_L"):
        time.sleep(0.4)
        p.key(key)
    time.sleep(0.3)


def game_logs(p):
    folder = os.path.join(p.home, ".local/share/duomark/games")
    names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    return folder, names


def l_opens_the_chart_after_three_moves(binary):
    def body(p):
        three_moves(p)
        folder, names = game_logs(p)
        expect(len(names) == 1, names)
        with open(os.path.join(folder, names[0])) as f:
            lines = f.read().splitlines()
        expect(lines[0] == "duomark-game-log 2" and [l.split()[:3] for l in lines if l.startswith("move")] ==
               [["move", "white", "1"], ["move", "black", "1"], ["move", "white", "2"]], lines)
        expect(oct(os.stat(folder).st_mode & 0o777) == "0o700", oct(os.stat(folder).st_mode))
        p.key("ctrl+l")  # with Ctrl, L is no command
        time.sleep(0.4)
        expect(not p.windows("^Game Log$"), "no chart with Ctrl+L")
        p.key("l")
        chart = p.wait_window("^Game Log$", 5)
        time.sleep(1.0)
        screen = p.screenshot(chart)
        colours = {}
        for i in range(0, len(screen.data), 3):
            rgb = screen.data[i:i + 3]
            colours[rgb] = colours.get(rgb, 0) + 1
        white, black = colours.get(b"\xff\xff\xff", 0), colours.get(b"\xff\x8c\x00", 0)
        expect(white > 100 and black > 100, "the lines in their colours: %d white, %d orange pixels" % (white, black))
        if os.environ.get("DUOMARK_CHART_PNG"):
            subprocess.run(["import", "-window", chart, os.environ["DUOMARK_CHART_PNG"]], env=p.env(), check=True)
        # Black's key pressed in the chart's window ends Black's move.
        p.key("Return", window=chart)
        expect(p.wait_for(lambda: sum(l.startswith("move") for l in open(os.path.join(folder, names[0]))) == 4, 5),
               "the fourth move is logged")
    with_program(binary, None, body)


def the_export_writes_the_csv(binary):
    def body(p):
        three_moves(p)
        target = os.path.join(p.home, "exported.csv")
        p.export_game_log(target)
        with open(target) as f:
            rows = f.read().splitlines()
        expect(rows[0] == "event,side,move,took_s,white_left_s,black_left_s,period,time,pause_s", rows)
        expect([r.split(",")[:3] for r in rows[1:]] == [["move", "white", "1"], ["move", "black", "1"],
                                                        ["move", "white", "2"]], rows)
    with_program(binary, None, body)


def overtime_line(p, position):
    """The white pixels of the overtime line under a face's move number, inside its frame: the
    rows after the number's own, as a picture (empty when there is no line)."""
    screen = p.screenshot()
    top = screen.client_top()
    width, height = screen.width, screen.height - top
    x0 = (width // 2) * position
    rows = []
    for y in range(top + (height // 8) * 6, top + height // 3 + height // 2 - 6):
        rows.append(tuple(x - x0 for x in range(x0 + 12, x0 + width // 2 - 12) if min(screen.pixel(x, y)) > 200))
    # The number's rows come first; the line is what follows the first blank row after them.
    start = next((i for i, row in enumerate(rows) if row), len(rows))
    gap = next((i for i in range(start, len(rows)) if not rows[i]), len(rows))
    return tuple((i - gap, row) for i, row in enumerate(rows[gap:]) if row)


def overtime_lines_count_the_periods_and_the_moves(binary):
    """Byo-yomi after 1 s of main time, three periods of 2 s: the face counts the period down and
    its line changes when a period is spent, not while one runs. Canadian after 1 s, blocks of 12
    moves in 3 s: the line appears when the first block begins and changes with each move."""
    byoyomi = ("[UserByoyomi]\nControlType=7\nDuration=2000\nOvertimeCount=3\nWhiteStartTime=1000\n"
               "BlackStartTime=1000\n[TimerState]\nCurrentSetting=UserByoyomi\nSettingType=1\n"
               "WhiteCurrentTime=1000\nBlackCurrentTime=1000\n")

    def periods(p):
        three = overtime_line(p, 0)
        expect(three and three == overtime_line(p, 1), "both sides show 3 x 2 s")
        p.key("Control_L")
        time.sleep(1.4)  # in the first period
        expect(0 < p.read_faces()[0] <= tenths(s=2), "the period counts down: %s" % (p.read_faces(),))
        expect(overtime_line(p, 0) == three, "the first period runs: still three")
        time.sleep(2.0)  # in the second
        expect(0 < p.read_faces()[0] <= tenths(s=2), "a fresh period: %s" % (p.read_faces(),))
        two = overtime_line(p, 0)
        expect(two and two != three, "a period is spent")
        p.key("Control_L")  # a move within the period: the period comes back whole, the count stays
        time.sleep(0.3)
        expect(p.read_faces()[0] == tenths(s=2), "the period is whole again: %s" % (p.read_faces(),))
        expect(overtime_line(p, 0) == two, "still two periods left")
    with_program(binary, byoyomi, periods)

    canadian = ("[UserCanadian]\nControlType=8\nDuration=3000\nOvertimeCount=12\nWhiteStartTime=1000\n"
                "BlackStartTime=1000\n[TimerState]\nCurrentSetting=UserCanadian\nSettingType=1\n"
                "WhiteCurrentTime=1000\nBlackCurrentTime=1000\n")

    def moves(p):
        expect(not overtime_line(p, 0), "no moves to count in the main time")
        p.key("Control_L")
        time.sleep(1.3)
        twelve = overtime_line(p, 0)
        expect(twelve, "the first block: 12 moves")
        p.key("Control_L")
        time.sleep(0.3)
        eleven = overtime_line(p, 0)
        expect(eleven and eleven != twelve, "a move made: 11 moves")
        expect(tenths(s=2) <= p.read_faces()[0] < tenths(s=3), "the block's time is kept: %s" % (p.read_faces(),))
    with_program(binary, canadian, moves)


def with_program(binary, config, body):
    p = Program(binary, config=config)
    try:
        p.launch()
        body(p)
    finally:
        p.close()


CASES = {f.__name__: f for f in [
    first_start, moves_count_down_and_add_the_increment, pause_freezes_both_faces_and_reset_restores,
    a_falling_flag_is_announced, a_key_held_up_across_zero_is_the_flag, close_and_restart_keep_the_game, help_opens_once,
    sigterm_saves_like_a_close, settings_pause_the_game_and_escape_keeps_it_paused,
    whites_side_changed_in_settings_swaps_the_keys, a_german_desktop_gets_german_windows_and_the_same_file,
    a_second_start_brings_the_first_to_the_front, a_second_start_that_gets_no_answer_says_so,
    alt_f_then_x_exits_and_saves, alt_s_opens_the_settings_menu_not_the_dialog, a_held_ctrl_ends_the_move_once,
    letters_with_alt_or_super_are_not_commands,
    low_time_turns_the_digits_red_and_an_increment_green, m_mutes_and_the_mute_survives_a_restart,
    a_short_move_in_simple_delay_costs_nothing, l_opens_the_chart_after_three_moves, the_export_writes_the_csv,
    overtime_lines_count_the_periods_and_the_moves,
]}

if __name__ == "__main__":
    run_case(CASES)
