"""The tournament hall at scale: N boards' clocks (bench/hall_load) publish into a local mosquitto
with one arbiter's view (the real duomark --arbiter) subscribed, in a virtual X server. Reports the
view's CPU (share of one core) and resident memory, the delay from a state's publication to the
view's rows being drawn with it (median and 99th percentile), and the broker's CPU.
Usage: python3 hall_bench.py DUOMARK HALL_LOAD [--boards 50,200,1000] [--seconds 60] [--bridge]
--bridge leaves the view on the accessibility bus, as a desktop starts programs (run it under
dbus-run-session for a bus of its own); without it the view does not look for one."""

import argparse
import os
import socket
import statistics
import subprocess
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(duomark, load, boards, seconds, bridge=False):
    folder = tempfile.mkdtemp(prefix="duomark-hall-bench-")
    port = free_port()
    conf = os.path.join(folder, "mosquitto.conf")
    with open(conf, "w") as f:
        f.write("listener %d 127.0.0.1\nallow_anonymous true\npersistence false\nmax_queued_messages 100000\n" % port)
    broker = subprocess.Popen(["mosquitto", "-c", conf], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            pass_fds=[w], stderr=subprocess.DEVNULL)
    os.close(w)
    display = ":" + os.read(r, 16).decode().strip()
    os.close(r)
    trace = os.path.join(folder, "trace")
    env = dict(os.environ, DISPLAY=display, HOME=folder, NO_AT_BRIDGE="1", DUOMARK_HALL_TRACE=trace)
    if bridge:
        del env["NO_AT_BRIDGE"]
    time.sleep(0.5)
    view = subprocess.Popen([duomark, "--arbiter", "mqtt://127.0.0.1:%d" % port, "--event", "bench"], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)
    try:
        generator = subprocess.Popen([load, "127.0.0.1", str(port), "bench", str(boards), str(seconds + 5)],
                                     stdout=subprocess.DEVNULL)
        # The first five seconds connect the boards and send their first states: not measured.
        time.sleep(5)
        view_cpu, broker_cpu, began = cpu_seconds(view.pid), cpu_seconds(broker.pid), time.monotonic()
        rss = 0
        while generator.poll() is None:
            rss = max(rss, rss_kb(view.pid))
            time.sleep(0.5)
        elapsed = time.monotonic() - began
        view_cpu = (cpu_seconds(view.pid) - view_cpu) / elapsed
        broker_cpu = (cpu_seconds(broker.pid) - broker_cpu) / elapsed
        time.sleep(0.5)
        with open(trace) as f:
            pairs = [tuple(map(int, line.split())) for line in f if line.strip()]
        delays = sorted(drawn - stamp for stamp, drawn in pairs)
        median = statistics.median(delays) if delays else float("nan")
        p99 = delays[min(len(delays) - 1, int(len(delays) * 0.99))] if delays else float("nan")
        return dict(boards=boards, view_cpu=100 * view_cpu, rss_mb=rss / 1024, median=median, p99=p99,
                    broker_cpu=100 * broker_cpu, states=len(delays))
    finally:
        for p in (view, broker, xvfb):
            p.terminate()
            p.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("duomark")
    parser.add_argument("load")
    parser.add_argument("--boards", default="50,200,1000")
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--bridge", action="store_true")
    args = parser.parse_args()
    print("| boards | view CPU (% of a core) | view memory (MB) | publish to drawn, median (ms) | p99 (ms) "
          "| broker CPU (% of a core) | states drawn |")
    print("|---|---|---|---|---|---|---|")
    for boards in map(int, args.boards.split(",")):
        r = run(os.path.abspath(args.duomark), os.path.abspath(args.load), boards, args.seconds, args.bridge)
        print("| {boards} | {view_cpu:.1f} | {rss_mb:.0f} | {median:.0f} | {p99:.0f} | {broker_cpu:.1f} | {states} |"
              .format(**r), flush=True)


if __name__ == "__main__":
    main()
