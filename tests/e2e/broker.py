"""A real MQTT broker for the tests: Debian's mosquitto on free loopback ports, with a listener in
the clear and one over TLS (certificates made here with openssl), user names and passwords
(mosquitto_passwd) and an ACL in which each board's clock may write only under its own board and
the arbiter may only read. Stopped by its own PID."""

import json
import os
import pwd
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

EVENT = "open"
USERS = {"board1": "pw-one", "board2": "pw-two", "board3": "pw-three", "board4": "pw-four", "arbiter": "pw-view"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, capture_output=True)


def make_ca(folder, name):
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=" + name,
            "-keyout", name + ".key", "-out", name + ".crt", cwd=folder)
    return os.path.join(folder, name + ".crt")


class Broker:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="duomark-broker-")
        self.port = free_port()
        self.tls_port = free_port()
        self.proc = None
        self.ca = make_ca(self.folder, "hall-ca")
        self.other_ca = make_ca(self.folder, "other-ca")
        with open(os.path.join(self.folder, "server.ext"), "w") as f:
            f.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n")
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout", "server.key",
                "-out", "server.csr", cwd=self.folder)
        openssl("x509", "-req", "-in", "server.csr", "-CA", "hall-ca.crt", "-CAkey", "hall-ca.key",
                "-CAcreateserial", "-days", "2", "-extfile", "server.ext", "-out", "server.crt", cwd=self.folder)
        passwords = os.path.join(self.folder, "passwords")
        open(passwords, "w").close()
        for user, password in USERS.items():
            subprocess.run(["mosquitto_passwd", "-b", passwords, user, password], check=True, capture_output=True)
        acl = os.path.join(self.folder, "acl")
        with open(acl, "w") as f:
            f.write("user arbiter\ntopic read duomark/v1/#\n")
            for board in (1, 2, 3, 4):
                f.write("\nuser board%d\ntopic write duomark/v1/+/%d/#\n" % (board, board))
        self.config = os.path.join(self.folder, "mosquitto.conf")
        with open(self.config, "w") as f:
            # Run as root, the broker would become the user "mosquitto", who cannot enter this folder.
            f.write("user %s\n" % pwd.getpwuid(os.getuid()).pw_name)
            f.write("per_listener_settings false\nallow_anonymous false\npersistence false\n"
                    "password_file %s\nacl_file %s\n" % (passwords, acl))
            f.write("listener %d 127.0.0.1\n" % self.port)
            f.write("listener %d 127.0.0.1\ncafile %s\ncertfile %s\nkeyfile %s\n"
                    % (self.tls_port, self.ca, os.path.join(self.folder, "server.crt"),
                       os.path.join(self.folder, "server.key")))

    def start(self):
        self.log = open(os.path.join(self.folder, "broker.log"), "ab")
        self.proc = subprocess.Popen(["mosquitto", "-c", self.config], stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                return self
            except OSError:
                if self.proc.poll() is not None:
                    break
                time.sleep(0.05)
        raise AssertionError("mosquitto did not start: %s" % open(os.path.join(self.folder, "broker.log")).read())

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(10)
        self.proc = None

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def url(self, tls=False):
        return "mqtts://127.0.0.1:%d" % self.tls_port if tls else "mqtt://127.0.0.1:%d" % self.port

    def password_file(self, user):
        """A file holding the user's password, readable by its owner only."""
        path = os.path.join(self.folder, user + ".password")
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(fd, "w") as f:
            f.write(USERS[user] + "\n")
        return path

    def clock_args(self, board, tls=False, ca=None):
        args = ["--broadcast", self.url(tls), "--event", EVENT, "--board", str(board),
                "--broker-user", "board%d" % board, "--broker-password-file", self.password_file("board%d" % board)]
        if ca:
            args += ["--broker-ca", ca]
        return args

    def view_args(self):
        """The arbiter's view of the event, with the arbiter's login."""
        return ["--arbiter", self.url(), "--event", EVENT, "--broker-user", "arbiter",
                "--broker-password-file", self.password_file("arbiter")]

    def client(self, tool, user, *args):
        command = [tool, "-h", "127.0.0.1", "-p", str(self.port), "-V", "mqttv311"]
        if user:
            command += ["-u", user, "-P", USERS[user]]
        return command + list(args)


class Watcher:
    """Everything the arbiter may read of the event, as it arrives: (arrival, topic, payload)."""

    def __init__(self, broker):
        self.messages = []
        self.lock = threading.Lock()
        self.proc = subprocess.Popen(broker.client("mosquitto_sub", "arbiter", "-t", "duomark/v1/%s/#" % EVENT,
                                                   "-v"), stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            topic, _, payload = line.rstrip("\n").partition(" ")
            with self.lock:
                self.messages.append((time.monotonic(), topic, payload))

    def states(self, board):
        with self.lock:
            return [json.loads(p) for _, t, p in self.messages if t == "duomark/v1/%s/%d/state" % (EVENT, board)]

    def last(self, board, kind):
        with self.lock:
            found = [p for _, t, p in self.messages if t == "duomark/v1/%s/%d/%s" % (EVENT, board, kind)]
        return found[-1] if found else None

    def wait(self, predicate, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if predicate():
                return True
            time.sleep(0.02)
        return predicate()

    def close(self):
        self.proc.terminate()
        self.proc.wait()
