"""Black-box cases of the tournament hall: real clocks (the duomark binary, real key presses) that
broadcast their boards to a real mosquitto started here, read back as the arbiter would: through the
broker with the arbiter's login, or from the arbiter's view as a screen reader reads it (those
cases run on a private session bus of their own). Run as: python3 broadcast_cases.py BINARY CASE."""

import json
import signal
import subprocess
import sys
import time

from broker import EVENT, Broker, Watcher, free_port
from duomark_driver import Program, run_case, tenths
from program_cases import expect
from privatebus import on_a_private_bus
from screenreader import Heard, ReadableProgram, application, nodes, window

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


class ArbiterView(ReadableProgram):
    """The real arbiter's view of the test's broker, on the accessibility bus; it ends as its
    window's close box ends it."""

    def __init__(self, binary, broker):
        super().__init__(binary, args=broker.view_args())

    def launch(self):
        super().launch(window_name="^Arbiter View: %s$" % EVENT, faces=False)
        self.accessible = window(application(self), "Arbiter View: %s" % EVENT)
        return self

    def rows(self):
        """The rows the view shows, as the screen reader names them, by board number."""
        import pyatspi
        # A view that ended answers no more; the bus would wait long for each answer.
        if self.proc.poll() is not None:
            raise AssertionError("the view ended (status %s): %s" % (self.proc.returncode, self.read_stderr()))
        names = [n.name for n in nodes(self.accessible) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
        return {int(name.split(",")[0].split()[-1]): name for name in names if name}

    def row(self, board):
        return self.rows().get(board, "")

    def stop(self):
        if self.proc is None or self.proc.poll() is not None:
            return None
        self.send_close()
        try:
            code = self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return "the view did not end at its close box"
        return None if code == 0 else "the view ended with status %d" % code


def seen_in_view(view, clock, key, board, words):
    """Presses `key` on `clock` and waits (generously) for `board`'s row in the view to say each of
    `words`; how long after the press the view said them."""
    clock.focus()
    pressed = time.monotonic()
    clock.xdotool("key", "--clearmodifiers", key)
    deadline = pressed + 10
    while time.monotonic() < deadline:
        row = view.row(board)
        if all(w in row for w in words):
            return time.monotonic() - pressed
        time.sleep(0.01)
    raise AssertionError("board %d's row never said %s: %r" % (board, words, view.row(board)))


def two_clocks_reach_the_arbiter(binary):
    """Keys pressed on boards 1 and 2 show in the arbiter's view, read as a screen reader reads
    its rows (and moves among them), within half a second of each press; a running clock sends no
    message per tick, and a clock's clean exit says offline, which the view shows."""
    def body(broker, watcher, programs):
        view = ArbiterView(binary, broker)
        programs.append(view)
        view.launch()
        one = clock(binary, broker.clock_args(1))
        two = clock(binary, broker.clock_args(2))
        programs += [one, two]
        for board in (1, 2):
            expect(watcher.wait(lambda: "State not started" in view.row(board), 10),
                   "board %d not in the view: %s" % (board, view.rows()))
        # The arrow keys take the arbiter from row to row, on into the next list and back, and the
        # list with the focus tells the screen reader each row it comes to.
        heard = Heard("object:active-descendant-changed")
        try:
            for key, board in (("Down", 2), ("Up", 1)):
                heard.events.clear()
                view.key(key)
                expect(heard.wait(lambda kind, focused, name: focused and name.startswith("Board %d," % board), 5),
                       "%s did not take the screen reader to board %d: %s" % (key, board, heard.events))
        finally:
            heard.close()
        delays = {}
        delays["board 1's start"] = seen_in_view(view, one, "Control_L", 1, ["State running"])
        delays["board 1's move"] = seen_in_view(view, one, "Control_L", 1, ["Moves 2 / 1", "To move Black"])
        two.key("Control_L")
        time.sleep(0.2)
        two.key("Control_L")
        time.sleep(0.3)
        delays["board 2's moves"] = seen_in_view(view, two, "Return", 2, ["Moves 2 / 2", "To move White"])
        print("press to view: " + ", ".join("%s %.0f ms" % (what, 1000 * d) for what, d in delays.items()))
        late = {what: delay for what, delay in delays.items() if delay > PROMPT_SECONDS}
        expect(not late, "seen in the view later than %.1f s after the press: %s" % (PROMPT_SECONDS, late))
        expect(any("Black 0:5%d" % s in view.row(2) for s in range(5, 10)),
               "board 2's black clock after its move: %s" % view.row(2))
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
        expect(watcher.wait(lambda: "State lost" in view.row(2), 2), "the view kept board 2: %s" % view.row(2))
        expect(watcher.last(1, "status") == "online" and "State running" in view.row(1),
               "board 1 went offline with board 2: %s" % view.row(1))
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

# The cases that read the view as a screen reader does.
READ_ALOUD = {"two_clocks_reach_the_arbiter"}

if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[2] in READ_ALOUD:
        on_a_private_bus()
    run_case(CASES)
