"""Black-box cases of the broker's passwords in the desktop's secret store: the real program and a
real secret service (GNOME's keyring, unlocked as a login unlocks it) on a session bus of the
script's own, beside a real mosquitto. The bus starts no service by itself, so a case without a
keyring has none. Run as: python3 secret_cases.py BINARY CASE."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from privatebus import on_a_private_bus

if __name__ == "__main__":
    # The bus starts no keyring by itself: a case has the one it starts, or none.
    on_a_private_bus(activates=False)

from broker import EVENT, USERS, Broker, Watcher  # noqa: E402
from duomark_driver import Program, run_case  # noqa: E402
from program_cases import expect  # noqa: E402

MINUTE_EACH = ("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\n"
               "WhiteCurrentTime=60000\nBlackCurrentTime=60000\n")


class Keyring:
    """GNOME's keyring daemon with its secret service only, its login keyring unlocked by the
    password a login would give it; stopped by its own PID."""

    def __init__(self):
        self.proc = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.proc.stdin.write(b"login-password")
        self.proc.stdin.close()
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            owned = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                                    "--object-path", "/org/freedesktop/DBus", "--method",
                                    "org.freedesktop.DBus.NameHasOwner", "org.freedesktop.secrets"],
                                   capture_output=True, text=True)
            if "true" in owned.stdout:
                return
            time.sleep(0.05)
        self.close()
        raise AssertionError("the keyring did not start")

    def lookup(self, broker, user):
        """What the store keeps for the login, read by libsecret's own tool."""
        found = subprocess.run(["secret-tool", "lookup", "broker", broker, "user", user], capture_output=True,
                               text=True)
        return found.stdout if found.returncode == 0 else None

    def store(self, broker, user, password):
        subprocess.run(["secret-tool", "store", "--label", "a test's", "xdg:schema", "org.example.Duomark.Broker",
                        "broker", broker, "user", user], input=password, text=True, check=True)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


def with_keyring_and_broker(body, keyring=True):
    broker = Broker().start()
    watcher = Watcher(broker)
    store = Keyring() if keyring else None
    programs = []
    try:
        body(broker, watcher, store, programs)
    finally:
        try:
            for p in programs:
                p.close()
        finally:
            if store:
                store.close()
            watcher.close()
            broker.close()


def broadcast_group(broker, board):
    """A clock set up to broadcast with a user name and no password file."""
    return "[Broadcast]\nUrl=%s\nEvent=%s\nBoard=%d\nUser=board%d\n" % (broker.url(), EVENT, board, board)


def type_password(p, password):
    """Settings > Broadcast..., the password typed into its own field, OK."""
    p.key("alt+s", "b")
    dialog = p.wait_window("^Broadcast$")
    p.key("alt+w", window=dialog)
    p.xdotool("type", "--delay", "10", password)
    p.key("Return", window=dialog)
    return dialog


def the_dialog_keeps_the_password_in_the_secret_store(binary):
    """A password typed into the dialog goes to the keyring, never to the file; the broadcast starts
    with it at once, and the next start finds it there by itself."""
    def body(broker, watcher, keyring, programs):
        home = tempfile.mkdtemp(prefix="duomark-home-")
        try:
            p = Program(binary, home=home, config=MINUTE_EACH + broadcast_group(broker, 3)).launch()
            programs.append(p)
            # Nothing kept yet: it says so, and the broker refuses the login without a password.
            expect(p.wait_for(lambda: "No password for board3" in p.read_stderr(), 5),
                   "a missing password was not told: %s" % p.read_stderr())
            type_password(p, USERS["board3"])
            expect(p.wait_for(lambda: not p.windows("^Broadcast$"), 5), "the dialog did not close")
            expect(keyring.lookup(broker.url(), "board3") == USERS["board3"],
                   "the keyring does not hold the password: %r" % keyring.lookup(broker.url(), "board3"))
            expect(watcher.wait(lambda: watcher.last(3, "status") == "online", 5),
                   "the typed password did not log in: %s" % p.read_stderr())
            programs.remove(p)
            p.close()
            with open(p.config_path) as f:
                kept = f.read()
            expect("User=board3" in kept and USERS["board3"] not in kept, "the file: %s" % kept)

            # The next start asks the keyring: online again with nothing typed.
            watcher.messages.clear()
            again = Program(binary, home=home).launch()
            programs.append(again)
            expect(watcher.wait(lambda: watcher.last(3, "status") == "online", 5),
                   "the kept password was not found: %s" % again.read_stderr())
            expect("No password" not in again.read_stderr(), again.read_stderr())
        finally:
            shutil.rmtree(home, ignore_errors=True)
    with_keyring_and_broker(body)


def without_a_secret_store_the_dialog_says_so(binary):
    """No secret service on the bus: the typed password is not kept anywhere, the dialog stays open
    to say so, and the clock plays on."""
    def body(broker, watcher, keyring, programs):
        p = Program(binary, config=MINUTE_EACH + broadcast_group(broker, 3)).launch()
        programs.append(p)
        expect(p.wait_for(lambda: "secret store cannot be used" in p.read_stderr(), 5),
               "the missing store was not told: %s" % p.read_stderr())
        p.key("Control_L")
        type_password(p, USERS["board3"])
        time.sleep(1)
        expect(p.windows("^Broadcast$"), "the dialog closed as if the password were kept")
        p.key("Escape", window=p.windows("^Broadcast$")[0])
        expect(p.wait_for(lambda: not p.windows("^Broadcast$"), 5), "the dialog did not close on Escape")
        with open(p.config_path) as f:
            expect(USERS["board3"] not in f.read(), "the password went into the file")
    with_keyring_and_broker(body, keyring=False)


def the_arbiters_view_finds_its_password_in_the_secret_store(binary):
    """duomark --arbiter with a user name and no password file logs in with the keyring's password."""
    def body(broker, watcher, keyring, programs):
        keyring.store(broker.url(), "arbiter", USERS["arbiter"])
        view = Program(binary, args=["--arbiter", broker.url(), "--event", EVENT, "--broker-user", "arbiter"])
        view.launch(window_name="^Arbiter View", faces=False)
        programs.append(view)
        log = os.path.join(broker.folder, "broker.log")
        expect(view.wait_for(lambda: "u'arbiter'" in open(log).read(), 5), "the view did not log in: %s"
               % open(log).read())
        time.sleep(0.5)
        expect("not authorised" not in open(log).read(), open(log).read())
    with_keyring_and_broker(body)


def a_store_that_never_answers_holds_up_nothing(binary):
    """A keyring stopped in its tracks: the clock starts and plays at once, and the broadcast gives
    up on the store after its deadline and says so."""
    def body(broker, watcher, keyring, programs):
        keyring.proc.send_signal(signal.SIGSTOP)
        try:
            p = Program(binary, config=MINUTE_EACH + broadcast_group(broker, 3)).launch()
            programs.append(p)
            first = p.read_faces()
            p.key("Control_L")
            expect(p.wait_for(lambda: p.read_faces() != first, 3), "the clock did not run while the store was asked")
            expect(p.wait_for(lambda: "did not answer" in p.read_stderr(), 10),
                   "the silent store was not told: %s" % p.read_stderr())
        finally:
            keyring.proc.send_signal(signal.SIGCONT)
    with_keyring_and_broker(body)


CASES = {f.__name__: f for f in [
    a_store_that_never_answers_holds_up_nothing,
    the_dialog_keeps_the_password_in_the_secret_store, without_a_secret_store_the_dialog_says_so,
    the_arbiters_view_finds_its_password_in_the_secret_store]}

if __name__ == "__main__":
    run_case(CASES)
