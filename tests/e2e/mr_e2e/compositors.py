"""The desktops most Linux users run, each nested in the scenario's own Xvfb: mutter (GNOME),
KWin (KDE), sway (wlroots), natively and with XWayland, at any output scale, with one or two
outputs; and xfwm4 (Xfce), an X11 window manager on the Xvfb itself.

A scenario on one of them:

    from .compositors import desktop_scenario

    @desktop_scenario("kwin", xwayland=True, scale=2, outputs=2)
    def kwin_something(s, desk):          # s: the Session, desk: the running Desktop
        s.write_settings({...})
        s.launch(extra_env=desk.env())     # the program as the session starts it
        ...

The decorator registers the scenario, sizes its Xvfb for the outputs (the scenario's `screen`),
runs it in a private mount and network namespace with a /tmp of its own (`private_x`: a
compositor with XWayland picks the lowest free X display number itself, which then collides with
nothing), starts the compositor and ends it afterwards. A compositor missing on the machine skips
the scenario (exit 77). `start_desktop(s, name, ...)` starts one inside a scenario of one's own
(which must then set `private_x = True` and a `screen` from `screen_for(...)`).

What a Desktop offers:
- `env(platform=None)`: the environment a session on it gives a program: WAYLAND_DISPLAY,
  XDG_RUNTIME_DIR, XDG_SESSION_TYPE, DISPLAY (its XWayland, when it runs one; else unset),
  XAUTHORITY, and the log line of the program's platform choice turned on. platform="xcb" or
  "wayland" forces Qt's platform (QT_QPA_PLATFORM).
- `outputs`: one Output per output, left to right: its name, logical rectangle (x, y, width,
  height) on the desktop, scale, and `screen`, its rectangle in the Xvfb's pixels (what
  `s.shot()` photographs). `to_screen(x, y)` turns a logical point into the Xvfb's pixels,
  `output_at(x, y)` finds the output of a logical point.
- `windows()`: the windows the compositor manages, as Window(title, app, x, y, width, height,
  output, fullscreen, native): logical pixels of the desktop, output an index into `outputs`.
  On sway from `swaymsg -t get_tree`, on KWin from a KWin script through D-Bus; mutter offers no
  such list: there (and on xfwm4) the list holds the X clients only (XWayland's, in XWayland's
  pixels, or the Xvfb's), and native windows are found on screenshots. `window(title)` and
  `wait_window(title, where=None)` find one by the start of its title.
- `x_run(args)`: runs a command (xprop, xwininfo, xrdb, ...) on the compositor's XWayland.
- `close_window(title)`: closes a window as a task bar does (KWin's own close, elsewhere
  _NET_CLOSE_WINDOW).
- `background`: the colour the compositor shows where no window is (for reading screenshots).

Keys and the pointer go through the Xvfb (`s.key`, `s.click` in Xvfb pixels): the compositor
takes them from its nested window like a real seat. Every desktop's quirks on these machines are
in the shared notes on compositors; the ones handled here are commented where they are.
"""

import glob
import json
import os
import shutil
import subprocess
import sys
import time
from dataclasses import dataclass

from .session import Failure, needs, xwininfo_geometry

NAMES = ("mutter", "kwin", "sway", "xfwm4")
ROOT_HEX = "#2060a0"  # sway's and xfwm4's desktop colour (the Xvfb's root behind xfwm4)
# What each shows where no window is; mutter draws a shaded background of its own (None).
BACKGROUNDS = {"mutter": None, "kwin": (0, 0, 0), "sway": (32, 96, 160), "xfwm4": (32, 96, 160)}
SOCKET = "wl-mr"
# Below the outputs: a strip of the Xvfb outside every compositor window, where the X pointer can
# go to leave them.
MARGIN = 40
PRIVATE_FLAG = "MR_E2E_PRIVATE_TMP"


@dataclass
class Output:
    name: str
    x: int
    y: int
    width: int
    height: int
    scale: float
    screen: tuple  # (left, top, width, height) in the Xvfb's pixels


@dataclass
class Window:
    title: str
    app: str  # the Wayland app id or the X11 class
    x: int
    y: int
    width: int
    height: int
    output: int  # the index of its output in Desktop.outputs; -1 when not known
    fullscreen: bool
    native: bool  # a Wayland client (False: an X client)


# --- sizes -----------------------------------------------------------------------------------

def _window_pixels(name, size, scale):
    """How many Xvfb pixels one output's nested window has: its mode, except on mutter with a
    fractional scale, whose nested window shows the logical layout."""
    if name == "mutter" and scale != int(scale):
        return size
    return (round(size[0] * scale), round(size[1] * scale))


def screen_for(name, size=(1280, 800), scale=1, outputs=1):
    """The Xvfb's size for the desktop: the outputs' nested windows side by side, and a margin
    below them."""
    if name == "xfwm4":
        return (size[0] * outputs, size[1])
    width, height = _window_pixels(name, size, scale)
    return (width * outputs, height + MARGIN)


# --- the private namespace -------------------------------------------------------------------

def in_private_namespace():
    return os.environ.get(PRIVATE_FLAG) == "1"


def run_privately(argv, keep_paths):
    """Runs this runner again (argv) in a mount and network namespace of its own with a fresh
    /tmp, the folders of keep_paths that lie in /tmp bound back into it. Returns its exit code,
    or None when the machine does not allow the namespace."""
    if shutil.which("unshare") is None or subprocess.run(
            ["unshare", "-m", "-n", "true"], capture_output=True).returncode != 0:
        return None
    env = dict(os.environ, **{PRIVATE_FLAG: "1"})
    env["MR_E2E_KEEP_IN_TMP"] = os.pathsep.join(sorted(_tmp_tops(keep_paths)))
    return subprocess.run(["unshare", "-m", "-n", "--propagation", "private", sys.executable]
                          + argv, env=env).returncode


def _tmp_tops(paths):
    tops = set()
    for path in paths:
        if not path:
            continue
        real = os.path.realpath(path)
        parts = real.split(os.sep)
        if len(parts) > 2 and parts[1] == "tmp":
            tops.add(os.sep + os.path.join("tmp", parts[2]))
    return tops


def make_tmp_private():
    """Inside the namespace: a tmpfs on /tmp, with the folders the scenario needs bound back,
    and one on the X servers' keymap folder."""
    keep = [p for p in os.environ.get("MR_E2E_KEEP_IN_TMP", "").split(os.pathsep) if p]
    fds = [os.open(p, os.O_RDONLY | os.O_DIRECTORY) for p in keep if os.path.isdir(p)]
    try:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=1777", "tmpfs", "/tmp"], check=True)
        # X servers write their compiled keymap to a file named by their display number there:
        # every namespace's servers have the same numbers.
        if os.path.isdir("/var/lib/xkb"):
            subprocess.run(["mount", "-t", "tmpfs", "tmpfs", "/var/lib/xkb"], check=True)
        for path, fd in zip(keep, fds):
            os.makedirs(path, exist_ok=True)
            # -c: mount must not resolve the descriptor's path, which now names the new folder.
            subprocess.run(["mount", "-c", "--bind", f"/proc/self/fd/{fd}", path], check=True,
                           pass_fds=(fd,))
    finally:
        for fd in fds:
            os.close(fd)


# --- starting ---------------------------------------------------------------------------------

def desktop_scenario(name, xwayland=False, scale=1, outputs=1, size=(1280, 800)):
    """Registers the function as a scenario on that desktop; it is called as function(s, desk)."""
    from .scenarios import scenario

    def wrap(function):
        def run(s):
            # The session ends the compositor with its other helpers, after the last
            # screenshot of a failure.
            return function(s, start_desktop(s, name, xwayland=xwayland, scale=scale,
                                             outputs=outputs, size=size))
        run.__name__ = function.__name__
        run.__doc__ = function.__doc__
        run.screen = screen_for(name, size, scale, outputs)
        run.private_x = True
        return scenario(run)
    return wrap


def start_desktop(s, name, xwayland=False, scale=1, outputs=1, size=(1280, 800)):
    """Starts the desktop on the session's Xvfb and waits until it takes clients."""
    if name not in NAMES:
        raise ValueError(f"no desktop {name!r}; there are {NAMES}")
    desk = Desktop(s, name, xwayland, scale, outputs, size)
    desk.start()
    return desk


def _wait(what, test, timeout=20, interval=0.1, process=None):
    deadline = time.monotonic() + timeout
    while True:
        result = test()
        if result:
            return result
        if process is not None and process.poll() is not None:
            raise Failure(f"the compositor ended (code {process.returncode}) while waiting for "
                          f"{what}; see its log")
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class Desktop:
    def __init__(self, s, name, xwayland, scale, outputs, size):
        self.s = s
        self.name = name
        self.xwayland = xwayland
        self.scale = scale
        self.size = size
        self.count = outputs
        self.background = BACKGROUNDS[name]
        self.folder = os.path.join(s.folder, name)
        os.makedirs(self.folder, exist_ok=True)
        self.runtime = s._runtime_dir()
        self.socket = None
        self.x_display = None
        self.xauthority = None
        self.processes = []
        self.log_path = os.path.join(s.folder, name + ".log")
        self.outputs = self._layout()
        self._script_runs = 0

    def _layout(self):
        width, height = (self.size if self.name == "xfwm4"
                         else _window_pixels(self.name, self.size, self.scale))
        scale = 1 if self.name == "xfwm4" else self.scale
        return [Output(f"output-{i + 1}", i * self.size[0], 0, self.size[0], self.size[1], scale,
                       (i * width, 0, width, height)) for i in range(self.count)]

    # --- lifetime ---

    def start(self):
        if not in_private_namespace():
            raise Failure("a desktop scenario runs in a private namespace (set private_x)")
        getattr(self, "_start_" + self.name)()
        self._wait_drawn()

    def _wait_drawn(self):
        """Until the desktop is drawn in the middle of every output: its colour, or, on mutter,
        anything but the black of a nested window before its first frame."""
        def drawn():
            shot = self.s.shot()
            for output in self.outputs:
                left, top, width, height = output.screen
                seen = shot.pixel(left + width // 2, top + height // 2)[:3]
                if self.background is None and seen == (0, 0, 0):
                    return False
                if self.background is not None and seen != self.background:
                    return False
            return True
        _wait(f"{self.name}'s desktop drawn", drawn, process=self.processes[-1]
              if self.processes else None)

    def _spawn(self, args, env, name=None):
        log = open(os.path.join(self.s.folder, (name or self.name) + ".log"), "a")
        process = subprocess.Popen(args, env=env, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, cwd=self.folder)
        self.processes.append(process)
        self.s.helpers = getattr(self.s, "helpers", []) + [process]
        return process

    def _base_env(self, bus=True):
        env = dict(self.s.env, XDG_RUNTIME_DIR=self.runtime,
                   XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                   XDG_DATA_HOME=os.path.join(self.folder, "data"),
                   XDG_CACHE_HOME=os.path.join(self.folder, "cache"), HOME=self.folder)
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            os.makedirs(env[key], exist_ok=True)
        if bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self._bus()
        return env

    def _bus(self):
        path = os.path.join(self.runtime, "bus")
        if not os.path.exists(path):
            needs("dbus-daemon")
            self._spawn(["dbus-daemon", "--session", "--nofork", f"--address=unix:path={path}"],
                        dict(self.s.env), name=self.name + "-bus")
            _wait("the session bus", lambda: os.path.exists(path))
        return f"unix:path={path}"

    def _x_displays(self):
        """The X displays that have a lock file in this namespace's /tmp."""
        found = set()
        for lock in glob.glob("/tmp/.X*-lock"):
            number = os.path.basename(lock)[2:-5]
            if number.isdigit():
                found.add(":" + number)
        for sock in glob.glob("/tmp/.X11-unix/X*"):
            number = os.path.basename(sock)[1:]
            if number.isdigit():
                found.add(":" + number)
        return found

    def _x_answers(self, display):
        env = dict(self.s.env, DISPLAY=display)
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0

    def _wait_xwayland(self, process, find):
        self.x_display = _wait("the compositor's XWayland display", find, process=process)
        _wait("XWayland to answer", lambda: self._x_answers(self.x_display), process=process)

    def _new_x_display(self, before):
        """The lowest X display that has come since before (a set of _x_displays()), other than
        the Xvfb's, or None."""
        new = self._x_displays() - before - {self.s.display}
        return min(new, key=lambda d: int(d[1:])) if new else None

    def _nested_windows(self, test):
        """The compositor's windows on the Xvfb (children of the root passing test), oldest
        first."""
        tree = self.s._run(["xwininfo", "-root", "-children"], check=False).stdout.decode()
        ids = []
        for line in tree.splitlines():
            line = line.strip()
            if line.startswith("0x") and test(line):
                ids.append(line.split()[0])
        return sorted(ids, key=lambda w: int(w, 16))

    def _place_output_windows(self, test, process):
        """Puts each output's nested window at its place on the Xvfb, side by side (the
        compositor opens them all at 0, 0)."""
        ids = _wait(f"{self.count} output windows on the Xvfb",
                    lambda: (lambda w: w if len(w) >= self.count else None)(
                        self._nested_windows(test)), process=process)
        for wid, output in zip(ids, self.outputs):
            self.s._run(["xdotool", "windowmove", "--sync", wid, str(output.screen[0]),
                         str(output.screen[1])], check=False)
        return ids

    # --- mutter ---

    def _start_mutter(self):
        needs("mutter", "xwininfo")
        if self.xwayland:
            needs("Xwayland")
        env = self._base_env()
        # A settings backend of its own: no dconf, nothing of the machine's user.
        env["GSETTINGS_BACKEND"] = "keyfile"
        if self.scale != int(self.scale):
            keyfile = os.path.join(env["XDG_CONFIG_HOME"], "glib-2.0", "settings", "keyfile")
            os.makedirs(os.path.dirname(keyfile), exist_ok=True)
            with open(keyfile, "w") as f:
                f.write("[org/gnome/mutter]\n"
                        "experimental-features=['scale-monitor-framebuffer']\n")
        mode = (round(self.size[0] * self.scale), round(self.size[1] * self.scale))
        env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = f"{mode[0]}x{mode[1]}"
        env["MUTTER_DEBUG_DUMMY_MONITOR_SCALES"] = ",".join([f"{self.scale:g}"] * self.count)
        env["MUTTER_DEBUG_NUM_DUMMY_MONITORS"] = str(self.count)
        self.socket = SOCKET
        args = ["mutter", "--nested", "--wayland", "--wayland-display", SOCKET, "--sm-disable"]
        if not self.xwayland:
            args.append("--no-x11")
        process = self._spawn(args, env)
        _wait("mutter's socket", lambda: os.path.exists(os.path.join(self.runtime, SOCKET)),
              process=process)
        _wait("mutter's window on the Xvfb",
              lambda: self._nested_windows(lambda line: '"mutter"' in line), process=process)
        if self.xwayland:
            def display():
                with open(self.log_path) as f:
                    for line in f:
                        if "Using public X11 display" in line:
                            return line.split("display", 1)[1].split(",")[0].strip()
                return None
            found = _wait("mutter's XWayland display", display, process=process)
            auth = _wait("mutter's XWayland authority",
                         lambda: glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*")),
                         process=process)
            self.xauthority = auth[0]
            self._wait_xwayland(process, lambda: found)
        # The monitors lie side by side in its one nested window, as they do on the desktop.

    # --- KWin ---

    def _start_kwin(self):
        needs("kwin_wayland", "dbus-send", "xwininfo")
        if self.xwayland:
            needs("Xwayland")
        # The installed binary carries a file capability these containers refuse (exec fails
        # with EPERM); a copy carries none.
        binary = os.path.join(self.folder, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), binary)
        env = self._base_env()
        env["KWIN_COMPOSE"] = "Q"  # its OpenGL path fails on Xvfb
        self.socket = SOCKET
        before = self._x_displays()
        args = [binary, "--x11-display", self.s.display, "--width", str(self.size[0]),
                "--height", str(self.size[1]), "--scale", f"{self.scale:g}", "--output-count",
                str(self.count), "--socket", SOCKET, "--no-lockscreen"]
        if self.xwayland:
            args.append("--xwayland")
        process = self._spawn(args, env)
        self._kwin_env = env
        _wait("KWin's socket", lambda: os.path.exists(os.path.join(self.runtime, SOCKET)),
              process=process)
        self._place_output_windows(lambda line: "KDE Wayland Compositor" in line, process)
        if self.xwayland:
            self._wait_xwayland(process, lambda: self._new_x_display(before))
        _wait("KWin's scripting on the bus", lambda: self._kwin_call(
            "/Scripting", "org.freedesktop.DBus.Peer.Ping", check=False) is not None,
            process=process)

    def _kwin_call(self, path, method, *args, check=True):
        result = subprocess.run(["dbus-send", "--session", "--print-reply",
                                 "--dest=org.kde.KWin", path, method] + list(args),
                                env=self._kwin_env, capture_output=True)
        if result.returncode != 0:
            if check:
                raise Failure(f"KWin's D-Bus call {method} failed: {result.stderr.decode()}")
            return None
        return result.stdout.decode()

    def _kwin_script(self, body):
        """Runs a KWin script and returns what it prints with print(MARKER + " " + text): its
        body sees MARKER, and KWin's log holds the line."""
        self._script_runs += 1
        marker = f"MR-SCRIPT-{self._script_runs}"
        script = os.path.join(self.folder, f"script-{self._script_runs}.js")
        with open(script, "w") as f:
            f.write(f'var MARKER = "{marker}";\n' + body)
        name = f"mr-script-{self._script_runs}"
        reply = self._kwin_call("/Scripting", "org.kde.kwin.Scripting.loadScript",
                                f"string:{script}", f"string:{name}")
        number = reply.split("int32")[1].split()[0] if "int32" in reply else None
        if number is None or self._kwin_call(f"/{number}", "org.kde.kwin.Script.run",
                                             check=False) is None:
            self._kwin_call("/Scripting", "org.kde.kwin.Scripting.start")

        def read():
            with open(self.log_path, errors="replace") as f:
                for line in f:
                    if marker + " " in line:
                        return line.split(marker + " ", 1)[1]
            return None
        try:
            return _wait("the KWin script's answer", read, timeout=5, interval=0.05)
        finally:
            self._kwin_call("/Scripting", "org.kde.kwin.Scripting.unloadScript",
                            f"string:{name}", check=False)

    def _kwin_windows(self):
        """Every managed window, from a KWin script."""
        text = self._kwin_script("""
var out = [];
var clients = workspace.clientList();
for (var i = 0; i < clients.length; i++) {
    var c = clients[i];
    var g = c.frameGeometry;
    out.push({title: String(c.caption), app: c.windowId ? String(c.resourceClass)
                                                       : String(c.desktopFileName),
              x: g.x, y: g.y, width: g.width, height: g.height, output: c.screen,
              fullscreen: !!c.fullScreen, native: !c.windowId});
}
print(MARKER + " " + JSON.stringify(out));
""")
        return [Window(**w) for w in json.loads(text)]

    # --- sway ---

    def _start_sway(self):
        needs("sway", "swaymsg", "unshare", "xwininfo")
        if self.xwayland:
            needs("Xwayland")
        config = os.path.join(self.folder, "sway.conf")
        with open("/etc/sway/config") as f:
            # Debian's configuration as users have it, without the systemd session glue, and
            # with a background of our own in place of its picture (a package of its own, not
            # installed here: sway would put up a bar about the missing file).
            lines = [line for line in f if not line.startswith(("include /etc/sway/config.d",
                                                                 "output * bg "))]
        mode = (round(self.size[0] * self.scale), round(self.size[1] * self.scale))
        for i, output in enumerate(self.outputs):
            lines.append(f"output X11-{i + 1} mode {mode[0]}x{mode[1]} position {output.x} "
                         f"{output.y} scale {self.scale:g}\n")
        lines.append(f"output * bg {ROOT_HEX} solid_color\n")
        lines.append("xwayland " + ("enable" if self.xwayland else "disable") + "\n")
        with open(config, "w") as f:
            f.writelines(lines)
        env = self._base_env(bus=False)
        env.update(WLR_BACKENDS="x11", WLR_RENDERER="pixman", WLR_X11_OUTPUTS=str(self.count))
        env.pop("WAYLAND_DISPLAY", None)
        before = self._x_displays()
        # sway refuses to run as root: a user namespace makes it uid 1000 (still the owner of
        # the runtime folder outside it).
        process = self._spawn(["unshare", "--user", "--map-user=1000", "--map-group=1000",
                               "sway", "-c", config], env)

        def socket():
            names = [os.path.basename(p) for p in glob.glob(os.path.join(self.runtime,
                                                                         "wayland-*"))]
            names = [n for n in names if not n.endswith(".lock")]
            return names[0] if names else None
        # It names its socket itself.
        self.socket = _wait("sway's socket", socket, process=process)
        self.swaysock = _wait("sway's IPC socket", lambda: (glob.glob(os.path.join(
            self.runtime, "sway-ipc.*.sock")) or [None])[0], process=process)
        _wait("sway's outputs", lambda: len(self._sway("get_outputs") or []) >= self.count,
              process=process)
        self._place_output_windows(lambda line: True, process)
        if self.xwayland:
            # Its XWayland starts when the first client connects (xdpyinfo does).
            self._wait_xwayland(process, lambda: self._new_x_display(before))

    def _sway(self, what):
        result = subprocess.run(["swaymsg", "-r", "-t", what], capture_output=True,
                                env=dict(self.s.env, SWAYSOCK=self.swaysock))
        if result.returncode != 0:
            return None
        return json.loads(result.stdout)

    def _sway_windows(self):
        tree = self._sway("get_tree")
        found = []

        def walk(node, output):
            if node.get("type") == "output":
                # Named X11-1, X11-2, ... in the order of the nested windows.
                name = node.get("name", "")
                output = int(name[4:]) - 1 if name[4:].isdigit() else -1
            if node.get("pid") and node.get("type") in ("con", "floating_con"):
                props = node.get("window_properties") or {}
                rect = node["rect"]
                found.append(Window(node.get("name") or props.get("title") or "",
                                    node.get("app_id") or props.get("class") or "",
                                    rect["x"], rect["y"], rect["width"], rect["height"], output,
                                    node.get("fullscreen_mode", 0) != 0,
                                    node.get("shell") == "xdg_shell"))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child, output)
        if tree:
            walk(tree, -1)
        return found

    # --- xfwm4 ---

    def _start_xfwm4(self):
        needs("xfwm4", "xprop", "xsetroot")
        self.s._run(["xsetroot", "-solid", ROOT_HEX])
        env = self._base_env()
        process = self._spawn(["xfwm4", "--compositor=on", "--sm-client-disable"], env)

        def managed():
            out = self.s._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
            return b"window id" in out.stdout
        _wait("xfwm4 to manage the screen", managed, process=process)

    # --- what a scenario asks ---

    def env(self, platform=None):
        """The program's environment in a session on this desktop (for Session.launch)."""
        if self.name == "xfwm4":
            env = {"XDG_SESSION_TYPE": "x11"}
        else:
            env = {"WAYLAND_DISPLAY": self.socket, "XDG_RUNTIME_DIR": self.runtime,
                   "XDG_SESSION_TYPE": "wayland", "DISPLAY": self.x_display,
                   "XAUTHORITY": self.xauthority}
        env["QT_LOGGING_RULES"] = "moonrambler.platform.info=true"
        if platform:
            env["QT_QPA_PLATFORM"] = platform
        return env

    def x_run(self, args, check=False, input=None):
        """A command on the compositor's X server (its XWayland; the Xvfb on xfwm4)."""
        env = dict(self.s.env, DISPLAY=self.x_display or self.s.display)
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return subprocess.run(args, env=env, capture_output=True, check=check, input=input)

    def windows(self):
        if self.name == "sway":
            return self._sway_windows()
        if self.name == "kwin":
            return self._kwin_windows()
        if self.name == "mutter" and not self.x_display:
            return []
        return self._x_windows()

    def _x_windows(self):
        """The X server's viewable top-level client windows with their names and classes."""
        found = []
        tree = self.x_run(["xwininfo", "-root", "-tree"]).stdout.decode(errors="replace")
        for line in tree.splitlines():
            line = line.strip()
            if not line.startswith("0x") or '"' not in line:
                continue
            wid = line.split()[0]
            info = self.x_run(["xwininfo", "-id", wid]).stdout.decode(errors="replace")
            geometry = xwininfo_geometry(info)
            if "Map State: IsViewable" not in info or geometry is None:
                continue
            klass = self.x_run(["xprop", "-id", wid, "WM_CLASS"]).stdout.decode()
            if "=" not in klass:
                continue
            state = self.x_run(["xprop", "-id", wid, "_NET_WM_STATE"]).stdout.decode()
            title = line.split('"')[1]
            x, y, width, height = geometry
            if width <= 10 or height <= 10:
                continue  # the window manager's own helper windows
            output = self.output_at(x + width // 2, y + height // 2)
            found.append(Window(title, klass.split("=", 1)[1].split(",")[-1].strip().strip('"'),
                                x, y, width, height, self.outputs.index(output) if output else -1,
                                "_NET_WM_STATE_FULLSCREEN" in state, False))
        return found

    def close_window(self, title):
        """Closes the first window whose title starts with title as a task bar does: on KWin
        through KWin's own close (which a window not marked closable refuses), elsewhere with
        _NET_CLOSE_WINDOW to the window manager. Returns whether it was asked."""
        if self.name == "kwin":
            return self._kwin_script("""
var clients = workspace.clientList(), asked = false;
for (var i = 0; i < clients.length && !asked; i++) {
    if (String(clients[i].caption).indexOf(%s) == 0) {
        clients[i].closeWindow();
        asked = true;
    }
}
print(MARKER + " " + asked);
""" % json.dumps(title)).strip() == "true"
        needs("wmctrl")
        return self.x_run(["wmctrl", "-c", title]).returncode == 0

    def window(self, title):
        """The first managed window whose title starts with title, or None."""
        for w in self.windows():
            if w.title.startswith(title):
                return w
        return None

    def wait_window(self, title, where=None, timeout=15):
        last = [None]

        def found():
            w = self.window(title)
            last[0] = w
            return w if w and (where is None or where(w)) else None
        try:
            return _wait(f"the window '{title}'", found, timeout=timeout, interval=0.2)
        except Failure:
            raise Failure(f"no window '{title}' as wanted within {timeout} s (last seen: "
                          f"{last[0]})")

    def output_at(self, x, y):
        for output in self.outputs:
            if output.x <= x < output.x + output.width and output.y <= y < output.y + output.height:
                return output
        return None

    def to_screen(self, x, y):
        """The Xvfb pixel showing the desktop's logical point (x, y)."""
        output = self.output_at(x, y) or self.outputs[0]
        ratio = output.screen[2] / output.width
        return (output.screen[0] + round((x - output.x) * ratio),
                output.screen[1] + round((y - output.y) * ratio))
