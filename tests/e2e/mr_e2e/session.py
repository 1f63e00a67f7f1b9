"""One scenario's world: its own X server, the program started from its folder with a settings
folder and a sound file of the scenario's own, real X input through xdotool, and screenshots.

Everything the scenario leaves (screenshots, the sound file, the program's output, the settings)
lies in the scenario's folder; the runner removes it when the scenario passes.
"""

import os
import shutil
import subprocess
import time

from .images import Image
from .xserver import XServerError, start_xvfb

MAIN_TITLE = "Moon Rambler (Korvex, Playclock) Simulator"
SPLASH_TITLE = "About this game..."
KEYS_TITLE = "Key settings"


class Failure(Exception):
    """A check of the scenario failed; the message says what was expected and what was seen."""


class Skip(Exception):
    """The machine lacks something the scenario needs; the message says what."""


def needs(*tools):
    """Skips the scenario unless every one of the tools is on PATH."""
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        raise Skip(f"{', '.join(missing)} not installed (scripts/deps installs it)")


class Session:
    def __init__(self, dist, folder, display=None, screen=(1280, 800), program=None, cwd=None):
        self.dist = os.path.abspath(dist)
        # What is started and from where: the program in its folder, unless a launcher is
        # given that must find the folder itself.
        self.program = program or os.path.join(self.dist, "moonrambler")
        self.cwd = cwd or self.dist
        self.folder = os.path.abspath(folder)
        # None: start_x starts a server of our own on a display it picks.
        self.display = display
        self.screen = screen
        self.config_home = os.path.join(self.folder, "config")
        self.settings_path = os.path.join(self.config_home, "Quenlar", "MoonRmbl50.conf")
        self.xvfb = None
        self.app = None
        self.runs = 0
        self.audio_path = None
        self.shots = 0
        # The preload library that plays a gamepad inside the program (run_scenario --virtual-pad).
        self.virtual_pad = None
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER"):
            self.env.pop(name, None)
        if display is not None:
            self.env["DISPLAY"] = display

    # --- the X server -------------------------------------------------------------------------

    def start_x(self):
        log = open(os.path.join(self.folder, "xvfb.log"), "w")
        try:
            self.xvfb, self.display = start_xvfb(self.screen[0], self.screen[1], log)
        except XServerError as error:
            raise Failure(str(error))
        self.env["DISPLAY"] = self.display
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if self._run(["xdpyinfo"], check=False).returncode == 0:
                return
            time.sleep(0.05)
        raise Failure(f"Xvfb {self.display} does not answer")

    def start_openbox(self):
        """A window manager that frames windows with a title bar, for the checks of frames."""
        if shutil.which("openbox") is None:
            raise Failure("openbox is missing (scripts/deps installs it)")
        log = open(os.path.join(self.folder, "openbox.log"), "w")
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=log,
                              stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.helpers = getattr(self, "helpers", []) + [wm]
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            out = self._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
            if b"window id" in out.stdout:
                return
            if wm.poll() is not None:
                raise Failure(f"openbox ended at start (code {wm.returncode})")
            time.sleep(0.05)
        raise Failure("openbox did not come up")

    def frame(self, wid):
        """(left, top, width, height) of the window manager's frame around a window: its
        ancestor just below the root."""
        current = wid.decode() if isinstance(wid, bytes) else str(wid)
        while True:
            tree = self._run(["xwininfo", "-tree", "-id", current]).stdout.decode()
            root = parent = None
            for line in tree.splitlines():
                line = line.strip()
                if line.startswith("Root window id:"):
                    root = line.split()[3]
                elif line.startswith("Parent window id:"):
                    parent = line.split()[3]
            if parent is None or parent == root:
                break
            current = parent
        return xwininfo_geometry(self._run(["xwininfo", "-id", current]).stdout.decode())

    def close(self):
        self.stop_app()
        # Servers the scenario started on this X server (a window manager, a compositor).
        for helper in reversed(getattr(self, "helpers", [])):
            if helper.poll() is None:
                helper.terminate()
                try:
                    helper.wait(5)
                except subprocess.TimeoutExpired:
                    helper.kill()
                    helper.wait()
        if self.xvfb is not None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
            self.xvfb = None

    def _run(self, args, check=True, **kwargs):
        return subprocess.run(args, env=self.env, capture_output=True, check=check, **kwargs)

    # --- the program --------------------------------------------------------------------------

    def write_settings(self, values):
        """Settings as a previous run would have left them."""
        os.makedirs(os.path.dirname(self.settings_path), exist_ok=True)
        with open(self.settings_path, "w") as f:
            f.write("[General]\n")
            for key, value in values.items():
                f.write(f"{key}={value}\n")

    def settings(self):
        """The settings file as it is now: value name -> text."""
        values = {}
        if not os.path.exists(self.settings_path):
            return values
        with open(self.settings_path) as f:
            for line in f:
                line = line.strip()
                if "=" in line and not line.startswith("["):
                    key, value = line.split("=", 1)
                    values[key] = value
        return values

    def launch(self, extra_env=None):
        """Starts the program from its folder; every run gets its own sound file."""
        self.runs += 1
        self.audio_path = os.path.join(self.folder, f"audio-run{self.runs}.raw")
        env = dict(self.env, XDG_CONFIG_HOME=self.config_home, SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=self.audio_path, XDG_RUNTIME_DIR=self._runtime_dir())
        for name, value in (extra_env or {}).items():
            if value is None:
                env.pop(name, None)  # as a session without it would start the program
            else:
                env[name] = value
        log = open(self._program_log_path(), "w")
        self.app_started = time.monotonic()
        self.app = subprocess.Popen([self.program], cwd=self.cwd, env=env, stdout=log,
                                    stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        return self.app

    def _program_log_path(self):
        return os.path.join(self.folder, f"program-run{self.runs}.log")

    def program_log(self):
        """What the latest run of the program has written to its output so far."""
        with open(self._program_log_path()) as f:
            return f.read()

    def _runtime_dir(self):
        path = os.path.join(self.folder, "runtime")
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def running(self):
        return self.app is not None and self.app.poll() is None

    def wait_exit(self, timeout=10):
        try:
            return self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program is still running {timeout} s later")

    def stop_app(self):
        if self.app is not None and self.app.poll() is None:
            self.app.terminate()
            try:
                self.app.wait(5)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()

    # --- windows and input --------------------------------------------------------------------

    def window(self, title, visible=True):
        """(id, left, top, width, height) of the first window whose name starts with title, or
        None."""
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name",
                                                                               "^" + _re(title)]
        ids = self._run(args, check=False).stdout.split()
        for wid in ids:
            info = self._run(["xwininfo", "-id", wid], check=False).stdout.decode()
            geometry = xwininfo_geometry(info)
            if geometry and "Map State: IsViewable" in info:
                return (wid,) + geometry
        return None

    def wait_window(self, title, timeout=15, where=None):
        """Waits for a visible window; where(geometry) may ask for a place and size."""
        deadline = time.monotonic() + timeout
        found = None
        while time.monotonic() < deadline:
            found = self.window(title)
            if found and (where is None or where(found[1:])):
                return found
            if not self.running():
                raise Failure(f"the program ended while waiting for the window '{title}'")
            time.sleep(0.05)
        self.shot(keep="timeout-window")
        raise Failure(f"no window '{title}' within {timeout} s (last seen: {found})")

    def motif_hints(self, wid):
        """The window's _MOTIF_WM_HINTS as (flags, functions, decorations), or None."""
        return motif_hints_of(
            self._run(["xprop", "-id", wid, "_MOTIF_WM_HINTS"], check=False).stdout.decode())

    def focus(self, wid):
        self._run(["xdotool", "windowfocus", "--sync", wid], check=False, timeout=5)

    def key(self, *names):
        self._run(["xdotool", "key", "--delay", "30"] + list(names))

    def key_down(self, name):
        self._run(["xdotool", "keydown", name])

    def key_up(self, name):
        self._run(["xdotool", "keyup", name])

    def click(self, x, y, button=1):
        self._run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button)])

    def mouse_down(self, x, y, button=1):
        self._run(["xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", str(button)])

    def mouse_up(self, button=1):
        self._run(["xdotool", "mouseup", str(button)])

    def move_mouse(self, x, y):
        self._run(["xdotool", "mousemove", "--sync", str(x), str(y)])

    # --- the screen ---------------------------------------------------------------------------

    def shot(self, keep=None):
        """A screenshot of the whole screen; keep names a PNG to leave for the reader."""
        width, height = self.screen
        rgb = self._run(["import", "-window", "root", "-depth", "8", "rgb:-"]).stdout
        if len(rgb) != width * height * 3:
            raise Failure(f"screenshot of {len(rgb)} bytes")
        image = Image.from_rgb(width, height, rgb)
        self.last_shot = image
        if keep:
            self.keep(image, keep)
        return image

    def keep(self, image, name):
        self.shots += 1
        image.save(os.path.join(self.folder, f"{self.shots:03d}-{name}.png"))

    def wait_for(self, what, predicate, timeout=10, interval=0.0):
        """Polls screenshots until predicate(shot) gives a true value, which is returned. On
        timeout the last screenshot is kept and the failure says what was awaited and seen."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            shot = self.shot()
            result = predicate(shot)
            if result:
                return result
            last = shot
            if time.monotonic() > deadline:
                self.keep(last, "timeout-" + _slug(what))
                raise Failure(f"timed out after {timeout} s waiting for {what}"
                              + (f"; last seen: {self.describe(last)}" if self.describe else ""))
            if self.app is not None and self.app.poll() is not None:
                self.keep(last, "ended-" + _slug(what))
                raise Failure(f"the program ended (code {self.app.returncode}) while waiting "
                              f"for {what}")
            if interval:
                time.sleep(interval)

    def wait_changed(self, what, before, rect, timeout=10):
        """Waits until the screen inside rect (left, top, width, height) differs from the
        screenshot `before` in more than a tenth of its pixels: a menu or window drawn there."""
        left, top, width, height = rect

        def changed(shot):
            differing = 0
            for y in range(top, top + height, 2):
                for x in range(left, left + width, 2):
                    a, b = shot.pixel(x, y), before.pixel(x, y)
                    differing += abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > 60
            return differing > (width // 2) * (height // 2) // 10
        return self.wait_for(what, changed, timeout)

    describe = None  # set by a scenario to say what a screenshot shows in failure messages

    def clean(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def xwininfo_geometry(info):
    """(left, top, width, height) on the screen from xwininfo's account of a window, or None
    when it gives none."""
    keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
    fields = {}
    for line in info.splitlines():
        line = line.strip()
        for key in keys:
            if line.startswith(key + ":"):
                fields[key] = int(line.split(":")[1])
    return tuple(fields[key] for key in keys) if len(fields) == len(keys) else None


def motif_hints_of(xprop_text):
    """(flags, functions, decorations) from xprop's account of _MOTIF_WM_HINTS, or None."""
    if "=" not in xprop_text:
        return None
    return tuple(int(v, 16) for v in xprop_text.split("=", 1)[1].split(",")[:3])


def _re(text):
    out = []
    for ch in text:
        out.append("\\" + ch if ch in ".^$*+?()[]{}|\\" else ch)
    return "".join(out)


def _slug(text):
    return "".join(ch if ch.isalnum() else "-" for ch in text.lower())[:40].strip("-")
