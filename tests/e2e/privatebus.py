"""A session bus of a case's own: a file of cases calls on_a_private_bus() before anything else,
which runs the file again under that bus, with runtime, cache, configuration and data folders of
its own, so that no case ever meets the user's desktop services or another run's."""

import os
import shutil
import subprocess
import sys
import tempfile

# A bus that starts no service when asked for one: a case has the services it starts itself.
QUIET_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def on_a_private_bus(activates=True):
    """Runs this script again under a session bus of its own, with runtime and cache folders of
    its own: the accessibility bus's launcher puts its socket there (by default in the home's
    cache, named after the display), and two runs at once must not find each other's. Nor may they
    meet on a display: the launcher also writes its bus's address on the root window of the display
    it is started on, which a reader there believes first, so it is started on none (the program
    has a display of its own, and asks the session bus for the address). A bus that `activates`
    nothing starts no service of the system's on demand (a secret store, say)."""
    if os.environ.get("DUOMARK_PRIVATE_BUS") == "1":
        return
    folder = tempfile.mkdtemp(prefix="duomark-bus-")
    os.chmod(folder, 0o700)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS",
                        "GNOME_KEYRING_CONTROL")}
    env.update(DUOMARK_PRIVATE_BUS="1", XDG_RUNTIME_DIR=folder,
               XDG_CACHE_HOME=os.path.join(folder, "cache"), XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_DATA_HOME=os.path.join(folder, "data"))
    command = ["dbus-run-session"]
    if not activates:
        config = os.path.join(folder, "bus.conf")
        with open(config, "w") as f:
            f.write(QUIET_BUS % folder)
        command.append("--config-file=" + config)
    try:
        status = subprocess.call(command + ["--", sys.executable, os.path.abspath(sys.argv[0])] + sys.argv[1:],
                                 env=env)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    sys.exit(status)
