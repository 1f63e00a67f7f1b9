"""A PulseAudio server of the scenario's own: a fresh runtime folder with its own socket (other
test runs on the machine have theirs), one null sink at the program's rate and format, so what
the program plays arrives in the sink's monitor unchanged, and a recorder on that monitor."""

import os
import shutil
import signal
import subprocess
import time

from . import audio

TOOLS = ("pulseaudio", "pactl", "parec", "pacat")
SINK = "mr_null"


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


class PulseServer:
    def __init__(self, folder):
        self.folder = os.path.join(folder, "pulse")
        self.runtime = os.path.join(self.folder, "runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        self.socket = os.path.join(self.runtime, "native")
        self.process = None
        self._keeper = None
        self.starts = 0
        client_conf = os.path.join(self.folder, "client.conf")
        with open(client_conf, "w") as f:
            f.write("autospawn = no\n")
        # What a client of this server (the program, the recorder) needs in its environment.
        self.client_env = {"PULSE_SERVER": "unix:" + self.socket, "PULSE_CLIENTCONFIG": client_conf}
        self._script = os.path.join(self.folder, "server.pa")
        with open(self._script, "w") as f:
            f.write(f"load-module module-null-sink sink_name={SINK} rate={audio.RATE} "
                    f"channels={audio.CHANNELS} format=s16le\n"
                    f"set-default-sink {SINK}\n"
                    f"load-module module-native-protocol-unix socket={self.socket} "
                    f"auth-anonymous=1\n")

    def _env(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.folder,
                   PULSE_RUNTIME_PATH=os.path.join(self.runtime, "pulse"),
                   PULSE_STATE_PATH=os.path.join(self.folder, "state"))
        env.update(self.client_env)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return env

    def start(self, timeout=15):
        """Starts the server; returns the moment it answers."""
        self.starts += 1
        log = open(os.path.join(self.folder, f"server-{self.starts}.log"), "w")
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "-F", self._script, "--daemonize=no", "--exit-idle-time=-1",
             "--use-pid-file=no", "--system=no", "--log-target=stderr"],
            env=self._env(), stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"pulseaudio ended at once (see {log.name})")
            if subprocess.run(["pactl", "info"], env=self._env(),
                              capture_output=True).returncode == 0:
                return time.monotonic()
            time.sleep(0.05)
        raise RuntimeError(f"pulseaudio does not answer on {self.socket}")

    def kill(self):
        """Ends the server the hard way, as a crash would."""
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        self.process = None
        if self._keeper is not None:
            self._keeper.kill()
            self._keeper.wait()
            self._keeper = None

    def record(self, path):
        """Starts recording the sink's monitor into path (the program's raw format); returns the
        recorder and the moment it started. A stream of silence keeps the sink running, so the
        recording runs with the clock from its start and holds every beep from its first frame
        (an idle sink gives its monitor nothing)."""
        self._keeper = subprocess.Popen(
            ["pacat", "--playback", "--raw", "--format=s16le", f"--rate={audio.RATE}",
             f"--channels={audio.CHANNELS}", "/dev/zero"],
            env=self._env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        recorder = subprocess.Popen(
            ["parec", "-d", SINK + ".monitor", "--raw", "--format=s16le",
             f"--rate={audio.RATE}", f"--channels={audio.CHANNELS}", "--latency-msec=20", path],
            env=self._env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return recorder, time.monotonic()

    def stream_names(self):
        """(application.name, media.name) of every stream playing to the server, as a mixer
        lists them."""
        text = subprocess.run(["pactl", "list", "sink-inputs"], env=self._env(),
                              capture_output=True).stdout.decode(errors="replace")
        streams = []
        for block in text.split("Sink Input #")[1:]:
            names = {}
            for line in block.splitlines():
                key, _, value = line.strip().partition(" = ")
                if key in ("application.name", "media.name"):
                    names[key] = value.strip('"')
            streams.append((names.get("application.name"), names.get("media.name")))
        return streams

    def close(self):
        self.kill()
