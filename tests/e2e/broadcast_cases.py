"""Black-box cases of the tournament hall: real clocks (the duomark binary, real key presses) that
broadcast their boards to a real mosquitto started here, read back as the arbiter would. Run as:
python3 broadcast_cases.py BINARY CASE."""

import json
import os
import signal
import subprocess
import time

from broker import EVENT, Broker, Watcher, free_port
from duomark_driver import Program, run_case, tenths
from program_cases import expect

# A standard game of a minute each, not started.
MINUTE_EACH = ("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\n"
               "WhiteCurrentTime=60000\nBlackCurrentTime=60000\n")
# What "at once" is for a message through a broker on this machine.
PROMPT_SECONDS = 0.5


def clock(binary, args):
    return Program(binary, config=MINUTE_EACH, args=args).launch()


def moves(state):
    return state["white"]["move"], state["black"]["move"]


def reaches(watcher, board, predicate, timeout=PROMPT_SECONDS):
    return watcher.wait(lambda: any(predicate(s) for s in watcher.states(board)), timeout)


def with_hall(body):
    broker = Broker().start()
    watcher = Watcher(broker)
    programs = []
    try:
        body(broker, watcher, programs)
    finally:
        try:
            for p in programs:
                p.close()
        finally:
            watcher.close()
            broker.close()


def two_clocks_reach_the_arbiter(binary):
    """Keys on boards 1 and 2 reach the arbiter at once, a running clock sends no message per tick,
    and a clock's clean exit says offline."""
    def body(broker, watcher, programs):
        one = clock(binary, broker.clock_args(1))
        two = clock(binary, broker.clock_args(2))
        programs += [one, two]
        for board in (1, 2):
            expect(watcher.wait(lambda: watcher.last(board, "status") == "online", 5), "board %d not online" % board)
            expect(reaches(watcher, board, lambda s: s["run"] == "stopped", 5), "board %d: no first state" % board)
        one.key("Control_L")
        expect(reaches(watcher, 1, lambda s: s["run"] == "running"), "board 1's start did not arrive at once")
        one.key("Control_L")
        expect(reaches(watcher, 1, lambda s: moves(s) == (2, 1) and s["toMove"] == "black"),
               "board 1's move did not arrive at once")
        two.key("Control_L")
        time.sleep(0.2)
        two.key("Control_L")
        time.sleep(0.3)
        two.key("Return")
        expect(reaches(watcher, 2, lambda s: moves(s) == (2, 2) and s["toMove"] == "white"),
               "board 2's moves did not arrive at once")
        left = [s for s in watcher.states(2) if moves(s) == (2, 2)][-1]["black"]["ms"]
        expect(55000 < left < 60000, "board 2's black clock after its move: %d ms" % left)
        with watcher.lock:
            events = [json.loads(p) for _, t, p in watcher.messages if t.endswith("/2/event")]
        expect([e["kind"] for e in events] == ["move", "move"], "board 2's events: %s" % events)
        # Two seconds of a running clock: its ticks send nothing (the heartbeat is every 10 s).
        count = len(watcher.states(2))
        time.sleep(2)
        expect(len(watcher.states(2)) == count, "a running clock published at its ticks")
        two.send_close()
        two.wait_exit()
        expect(watcher.wait(lambda: watcher.last(2, "status") == "offline", 2), "a clean exit did not say offline")
        expect(watcher.last(1, "status") == "online", "board 1 went offline with board 2")
    with_hall(body)


def a_killed_clock_leaves_its_last_will(binary):
    def body(broker, watcher, programs):
        one = clock(binary, broker.clock_args(1))
        programs.append(one)
        expect(watcher.wait(lambda: watcher.last(1, "status") == "online", 5), "board 1 not online")
        one.proc.send_signal(signal.SIGKILL)
        one.proc.wait()
        # The broker sees the connection drop, or at worst misses one and a half keep-alives.
        expect(watcher.wait(lambda: watcher.last(1, "status") == "offline", 20), "no last will after a kill")
    with_hall(body)


def the_broker_restarted_in_mid_game(binary):
    """Moves made while the broker is down are in the clock's own game, and the state the clock
    publishes when it is back tells them."""
    def body(broker, watcher, programs):
        one = clock(binary, broker.clock_args(1))
        programs.append(one)
        expect(reaches(watcher, 1, lambda s: True, 5), "no first state")
        one.key("Control_L")
        one.key("Control_L")
        expect(reaches(watcher, 1, lambda s: moves(s) == (2, 1)), "the move before the restart did not arrive")
        watcher.close()
        broker.stop()
        one.key("Return")
        time.sleep(0.3)
        one.key("Control_L")
        time.sleep(0.3)
        # The clock plays on alone.
        expect(one.read_faces()[0] is not None, "the clock stopped showing its time")
        broker.start()
        watcher.__init__(broker)
        # The library tries again after 1, 2, 4 ... s.
        expect(reaches(watcher, 1, lambda s: moves(s) == (3, 2) and s["toMove"] == "black", 15),
               "the state after the restart did not come back with the moves made meanwhile: %s"
               % watcher.states(1)[-1:])
        expect(watcher.wait(lambda: watcher.last(1, "status") == "online", 2), "not online after the restart")
    with_hall(body)


def no_broker_at_all_plays_as_ever(binary):
    port = free_port()
    p = Program(binary, config=MINUTE_EACH,
                args=["--broadcast", "mqtt://127.0.0.1:%d" % port, "--event", EVENT, "--board", "1"])
    try:
        p.launch()
        p.key("Control_L")
        time.sleep(1.0)
        p.key("Control_L")
        time.sleep(0.3)
        white, black = p.read_faces()
        expect(white is not None and tenths(s=58) <= white <= tenths(s=59, t=2) and tenths(s=59) <= black < tenths(m=1),
               "the faces after a move of a second without a broker: %s %s" % (white, black))
        started = time.monotonic()
        p.send_close()
        expect(p.wait_exit() == 0, "the clock did not end well")
        expect(time.monotonic() - started < 4, "the close waited for the broker")
    finally:
        p.close()


def a_bad_certificate_is_refused(binary):
    def body(broker, watcher, programs):
        bad = clock(binary, broker.clock_args(3, tls=True, ca=broker.other_ca))
        programs.append(bad)
        good = clock(binary, broker.clock_args(4, tls=True, ca=broker.ca))
        programs.append(good)
        expect(watcher.wait(lambda: watcher.last(4, "status") == "online", 5), "the good certificate was refused")
        expect(watcher.wait(lambda: "certificate verify failed" in bad.read_stderr(), 5),
               "the bad certificate was not refused with its reason: %s" % bad.read_stderr())
        expect(watcher.last(3, "status") is None, "a clock got through with a certificate that does not verify")
    with_hall(body)


def each_board_writes_only_its_own(binary):
    """Board 3's credentials cannot publish as board 4, and an anonymous client is refused. (The
    broker drops a publication its ACL refuses without a word to an MQTT 3.1.1 client.)"""
    def body(broker, watcher, programs):
        time.sleep(0.3)  # the arbiter's subscription stands
        for topic in ("duomark/v1/%s/4/state" % EVENT, "duomark/v1/%s/3/state" % EVENT):
            subprocess.run(broker.client("mosquitto_pub", "board3", "-t", topic, "-m", "{}", "-q", "1"), check=True)
        expect(watcher.wait(lambda: watcher.last(3, "state") == "{}", 2), "board 3 could not write its own board")
        expect(watcher.last(4, "state") is None, "board 3 wrote as board 4")
        anonymous = subprocess.run(broker.client("mosquitto_pub", None, "-t", "duomark/v1/%s/4/state" % EVENT,
                                                 "-m", "{}"), capture_output=True, text=True)
        expect(anonymous.returncode != 0 and "not authorised" in anonymous.stderr.lower(),
               "an anonymous client was not refused: %s" % anonymous.stderr)
    with_hall(body)


def the_configuration_file_can_set_a_clock_up(binary):
    """A [Broadcast] group in the file broadcasts without options, and the program's saves keep it."""
    def body(broker, watcher, programs):
        group = ("[Broadcast]\nUrl=%s\nEvent=%s\nBoard=2\nUser=board2\nPasswordFile=%s\n"
                 % (broker.url(), EVENT, broker.password_file("board2")))
        p = Program(binary, config=MINUTE_EACH + group).launch()
        programs.append(p)
        expect(watcher.wait(lambda: watcher.last(2, "status") == "online", 5), "the file's broadcast did not start")
        expect(p.stop() is None, "the clock did not end well")
        with open(p.config_path) as f:
            expect("[Broadcast]" in f.read(), "the save lost the [Broadcast] group")
        p.close()
        programs.remove(p)
        # A hand-edited group that names no valid board: a clock alone, which says why.
        bad = Program(binary, config=MINUTE_EACH + group.replace("Board=2", "Board=two")).launch()
        programs.append(bad)
        expect(watcher.wait(lambda: "board's number" in bad.read_stderr(), 3), "a bad group was not told: %s"
               % bad.read_stderr())
    with_hall(body)


def the_dialog_sets_a_clock_up(binary):
    """Settings > Broadcast... through the keyboard starts the broadcast at once and keeps it in
    the file, without the password."""
    def body(broker, watcher, programs):
        p = Program(binary, config=MINUTE_EACH).launch()
        programs.append(p)
        p.key("alt+s", "b")
        dialog = p.wait_window("^Broadcast$")
        # The switch by its mnemonic, then each field in its order.
        p.key("alt+b", "Tab", window=dialog)
        # The password's own field is left empty: the file gives it.
        for text in (broker.url(), EVENT, "3", "board3", "", broker.password_file("board3")):
            if text:
                p.xdotool("type", "--delay", "10", text)
            p.key("Tab", window=dialog)
        p.key("Return", window=dialog)
        expect(p.wait_for(lambda: not p.windows("^Broadcast$"), 5), "the dialog did not take its fields")
        expect(watcher.wait(lambda: watcher.last(3, "status") == "online", 5),
               "the dialog's broadcast did not start: %s %s" % (p.read_stderr(), open(p.config_path).read()))
        p.key("Control_L")
        expect(reaches(watcher, 3, lambda s: s["run"] == "running"), "board 3's start did not arrive at once")
        def kept():
            with open(p.config_path) as f:
                return f.read()
        expect(p.wait_for(lambda: "Board=3" in kept() and "PasswordFile=" in kept(), 5),
               "the group was not kept: %s" % kept())
        expect("pw-three" not in kept(), "the password went into the file")
    with_hall(body)


CASES = {f.__name__: f for f in [
    two_clocks_reach_the_arbiter, a_killed_clock_leaves_its_last_will, the_broker_restarted_in_mid_game,
    no_broker_at_all_plays_as_ever, a_bad_certificate_is_refused, each_board_writes_only_its_own,
    the_configuration_file_can_set_a_clock_up, the_dialog_sets_a_clock_up]}

if __name__ == "__main__":
    run_case(CASES)
