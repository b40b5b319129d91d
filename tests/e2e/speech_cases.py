"""Black-box cases of the spoken times with a real speech service: a private speech-dispatcher of
the test's own (its own home and runtime folders, audio to libao's null driver, a protocol log in
which each text it is handed shows as a DATA line), reached through SPEECHD_ADDRESS; a missing
service; and one stopped with SIGSTOP while a clock runs: python3 speech_cases.py BINARY CASE."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from duomark_driver import Program, run_case

CONFIG = ("[TimerState]\nCurrentSetting=UserStandard\nSettingType=1\nWhiteCurrentTime=299000\n"
          "BlackCurrentTime=3720000\n[Preferences]\nAnnouncements=1\n")


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


class SpeechServer:
    """speech-dispatcher in a folder of its own, stopped by its PID."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="duomark-speech-")
        home, runtime, conf = (os.path.join(self.dir, name) for name in ("home", "run", "conf"))
        for folder in (home, runtime, os.path.join(conf, "modules"), os.path.join(self.dir, "log")):
            os.makedirs(folder)
        os.chmod(runtime, 0o700)
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf", os.path.join(conf, "modules"))
        self.protocol = os.path.join(self.dir, "protocol.log")
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('LogLevel 1\nLogDir "%s/log"\nCustomLogFile "protocol" "%s"\nAudioOutputMethod "libao"\n'
                    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
                    % (self.dir, self.protocol))
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        self.socket = os.path.join(self.dir, "socket")
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.proc = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-c", "unix_socket",
                                      "-S", self.socket], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(self.socket):
            expect(time.monotonic() < deadline and self.proc.poll() is None, "speech-dispatcher did not start")
            time.sleep(0.05)

    @property
    def address(self):
        return "unix_socket:" + self.socket

    def lines(self):
        """What clients sent it, one protocol line each."""
        try:
            with open(self.protocol, encoding="utf-8", errors="replace") as f:
                return [line.split("DATA:|", 1)[1].rstrip("\n") for line in f if "DATA:|" in line]
        except FileNotFoundError:
            return []

    def stop(self):
        # A stopped server ends only on SIGKILL.
        self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class SpeakingProgram(Program):
    def __init__(self, binary, address, **options):
        super().__init__(binary, **options)
        self.address = address

    def env(self):
        return dict(super().env(), SPEECHD_ADDRESS=self.address)


def said(server, text, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if text in server.lines():
            return True
        time.sleep(0.05)
    return False


def t_and_the_calls_reach_the_speech_service(binary):
    """T and Shift+T, and the pause's announcement, reach the service in the desktop's language,
    set on a voice the service has for it."""
    server = SpeechServer()
    program = SpeakingProgram(binary, server.address, config=CONFIG, locale="de_DE.UTF-8")
    try:
        program.launch()
        program.key("t")
        expect(said(server, "Weiß, 4 Minuten, 59 Sekunden"), "T: %s" % server.lines())
        program.key("shift+t")
        expect(said(server, "Schwarz, 1 Stunde, 2 Minuten"), "Shift+T: %s" % server.lines())
        expect("SET SELF LANGUAGE de" in server.lines(), "the language: %s" % server.lines())
        program.key("Control_L", "p")
        expect(said(server, "Uhren angehalten"), "the pause: %s" % server.lines())
        expect("speech" not in program.read_stderr(), program.read_stderr())
    finally:
        program.close()
        server.stop()


def a_missing_speech_service_says_so_once(binary):
    """With no service at the address, one line on standard error says so, and the clock runs."""
    folder = tempfile.mkdtemp(prefix="duomark-nospeech-")
    program = SpeakingProgram(binary, "unix_socket:" + os.path.join(folder, "none"), config=CONFIG)
    try:
        program.launch()
        program.key("t", "shift+t", "Control_L")
        before = program.read_faces()[0]
        expect(program.wait_for(lambda: program.read_faces()[0] != before, 5), "the clock does not run")
        program.key("t")
        time.sleep(0.3)
        lines = [line for line in program.read_stderr().splitlines() if "speech service" in line]
        expect(len(lines) == 1 and "no speech service answers" in lines[0], program.read_stderr())
        expect(not os.listdir(folder), "a server was started: %s" % os.listdir(folder))
    finally:
        program.close()
        shutil.rmtree(folder, ignore_errors=True)


def a_stopped_speech_service_holds_up_nothing(binary):
    """A server stopped (SIGSTOP) after it has spoken: the keys and the clock go on, the stuck
    service is told once, and the close box still ends the program within a second or two."""
    server = SpeechServer()
    program = SpeakingProgram(binary, server.address, config=CONFIG)
    try:
        program.launch()
        program.key("t")
        expect(said(server, "White, 4 minutes, 59 seconds"), "T: %s" % server.lines())
        server.proc.send_signal(signal.SIGSTOP)
        program.key("t", "shift+t", "Control_L", "t")
        first = program.read_faces()[0]
        expect(program.wait_for(lambda: program.read_faces()[0] != first, 5), "the clock does not run")
        program.key("t", "Control_L")  # White's move ends; Black's clock runs
        right = program.read_faces()[1]
        expect(program.wait_for(lambda: program.read_faces()[1] != right, 5), "Black's clock does not run")
        # The request still unanswered a few seconds on: the next text says the service is stuck.
        time.sleep(3.2)
        program.key("t")
        expect(program.wait_for(lambda: "speech service does not answer" in program.read_stderr(), 3),
               "the stuck service was not told: %s" % program.read_stderr())
        program.key("t")
        expect(program.read_stderr().count("does not answer") == 1, "told more than once: %s" % program.read_stderr())
        started = time.monotonic()
        program.send_close()
        code = program.wait_exit(10)
        took = time.monotonic() - started
        expect(code == 0, "the close ended with %d: %s" % (code, program.read_stderr()))
        expect(took < 3, "the close took %.1f s" % took)
        expect(program.config()["TimerState"]["WhosTurn"] == "1", "the game was not saved")
    finally:
        program.close()
        server.stop()


if __name__ == "__main__":
    run_case({f.__name__: f for f in (t_and_the_calls_reach_the_speech_service, a_missing_speech_service_says_so_once,
                                      a_stopped_speech_service_holds_up_nothing)})
