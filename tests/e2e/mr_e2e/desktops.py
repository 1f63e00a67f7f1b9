"""The desktops users run: a window manager (openbox) on X, two RandR monitors on one X screen,
and a Wayland compositor (weston) with the program started as a session starts it, natively
and through XWayland. Each scenario runs its own servers in its own runtime folder."""

import os
import re
import subprocess
import time

from .device import Device, is_power_up
from .session import MAIN_TITLE, SPLASH_TITLE, Failure, needs
from .scenarios import expect, expect_settings, scenario

ROOT = (32, 96, 160)  # the desktop's colour in every scenario
ROOT_HEX = "#2060a0"
KEY = (255, 0, 255)
SPLASH_BAND = (24, 82, 148)  # the splash window's blue band, rows 52 to 219
APP_ID = "org.example.moonrambler"
DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                             "packaging", APP_ID + ".desktop")


def wait_until(what, test, timeout=15, interval=0.1):
    deadline = time.monotonic() + timeout
    while True:
        result = test()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _colour_fraction(shot, colour, step=8, top=0, bottom=None):
    hits = total = 0
    for y in range(top, bottom or shot.height, step):
        for x in range(0, shot.width, step):
            total += 1
            hits += shot.pixel(x, y)[:3] == colour
    return hits / total


def _bbox(shot, test, top=0, step=2, bottom=None):
    """The box (left, top, right, bottom) of the pixels passing test, sampled every step."""
    xs, ys = [], []
    for y in range(top, bottom or shot.height, step):
        for x in range(0, shot.width, step):
            if test(shot.pixel(x, y)[:3]):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def _opaque_box(picture):
    """The top-left corner of what a picture draws over the key colour: its pixels that are not
    wholly transparent and not the key colour itself."""
    xs, ys = [], []
    for y in range(picture.height):
        for x in range(picture.width):
            p = picture.pixel(x, y)
            if p[3] > 0 and p[:3] != KEY:
                xs.append(x)
                ys.append(y)
    return min(xs), min(ys)


def _desktop_seen(colour):
    """The desktop's colour, perhaps darkened by a compositor's drop shadow."""
    r, g, b = colour
    return (b > 40 and all(v <= w + 2 for v, w in zip(colour, ROOT))
            and abs(r / b - ROOT[0] / ROOT[2]) < 0.06 and abs(g / b - ROOT[1] / ROOT[2]) < 0.06)


def _best_origin(shot, picture, guess, reach=4):
    """The place near guess where the picture's opaque pixels best match the screen."""
    probes = [(x, y, picture.pixel(x, y)) for y in range(3, picture.height - 3, 9)
              for x in range(3, picture.width - 3, 11)
              if picture.pixel(x, y)[3] == 255 and picture.pixel(x, y)[:3] != KEY]

    def cost(origin):
        total = 0
        for x, y, p in probes:
            sx, sy = origin[0] + x, origin[1] + y
            if not (0 <= sx < shot.width and 0 <= sy < shot.height):
                total += 765
                continue
            q = shot.pixel(sx, sy)
            total += abs(p[0] - q[0]) + abs(p[1] - q[1]) + abs(p[2] - q[2])
        return total
    candidates = [(guess[0] + dx, guess[1] + dy) for dy in range(-reach, reach + 1)
                  for dx in range(-reach, reach + 1)]
    return min(candidates, key=cost)


def desktop_entry_value(key):
    """The value of key in the program's desktop entry, or None."""
    with open(DESKTOP_ENTRY) as f:
        for line in f:
            if line.startswith(key + "="):
                return line.split("=", 1)[1].strip()
    return None


# --- X properties ----------------------------------------------------------------------------

def xprop(s, *args):
    return s._run(["xprop"] + list(args), check=False).stdout.decode(errors="replace")


def client_list(s):
    """The window manager's list of managed windows (ids as integers)."""
    text = xprop(s, "-root", "_NET_CLIENT_LIST")
    if "#" not in text:
        return []
    return [int(w.strip(), 16) for w in text.split("#", 1)[1].split(",") if w.strip()]


def window_names(s, ids):
    names = []
    for wid in ids:
        text = xprop(s, "-id", str(wid), "WM_NAME")
        names.append(text.split("=", 1)[1].strip().strip('"') if "=" in text else "")
    return names


def net_wm_state(s, wid):
    return xprop(s, "-id", str(wid), "_NET_WM_STATE")


def wm_class(s, wid):
    text = xprop(s, "-id", str(wid), "WM_CLASS")
    if "=" not in text:
        return ()
    return tuple(p.strip().strip('"') for p in text.split("=", 1)[1].split(","))


def icon_sizes(s, wid):
    text = xprop(s, "-id", str(wid), "_NET_WM_ICON")
    return re.findall(r"Icon \((\d+ x \d+)\)", text)


def _start(s, args, name, env=None):
    log = open(os.path.join(s.folder, name + ".log"), "w")
    process = subprocess.Popen(args, env=env or s.env, stdout=log, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL)
    s.helpers = getattr(s, "helpers", []) + [process]
    return process


def _geometry(s, title):
    found = s.window(title)
    return found and tuple(found[1:])


# --- openbox ---------------------------------------------------------------------------------

@scenario
def openbox_wm(s):
    """Under a window manager: before Play only the splash window is managed and nothing of the
    device shows; after Play the main window carries our application id and icon, full screen
    is the manager's state both ways, and a close from the manager, or Alt+F4, ends the
    program, on the main window after Play and on the splash window before it."""
    needs("openbox", "xprop", "wmctrl", "xsetroot")
    s._run(["xsetroot", "-solid", ROOT_HEX])
    _start(s, ["openbox", "--sm-disable"], "openbox")
    wait_until("openbox to manage the screen",
               lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in xprop(s, "-root",
                                                                   "_NET_SUPPORTING_WM_CHECK"))
    d = Device(s)
    s.launch()
    splash = d.wait_splash()
    time.sleep(0.5)  # a window shown by mistake would be mapped by now; not a measure of speed
    names = window_names(s, client_list(s))
    expect(names == [SPLASH_TITLE], f"managed windows before Play: {names}")
    shot = s.shot(keep="openbox-before-play")
    _, left, top, width, height = splash
    outside = [(x, y) for y in range(0, s.screen[1], 10) for x in range(0, s.screen[0], 10)
               if not (left - 30 <= x < left + width + 30 and top - 40 <= y < top + height + 30)]
    stray = [p for p in outside if shot.pixel(*p)[:3] != ROOT]
    expect(not stray, f"something besides the splash window shows before Play, at {stray[:5]}")

    d.choose_driver(0)
    d.press_play()
    d.wait_main(fullscreen=True)
    d.wait_lcd("the power-up pattern", is_power_up)
    s.keep(s.last_shot, "openbox-fullscreen")
    main = int(d.window[0])
    names = window_names(s, client_list(s))
    expect(names == [MAIN_TITLE + " "], f"managed windows after Play: {names}")
    expect("_NET_WM_STATE_FULLSCREEN" in net_wm_state(s, main),
           f"full screen without the manager's state: {net_wm_state(s, main)}")
    wanted_class = desktop_entry_value("StartupWMClass")
    expect(wanted_class == APP_ID, f"the desktop entry's StartupWMClass is {wanted_class!r}")
    expect(wm_class(s, main) == ("moonrambler", wanted_class),
           f"WM_CLASS {wm_class(s, main)}, the desktop entry says {wanted_class}")
    sizes = icon_sizes(s, main)
    expect({"48 x 48", "128 x 128"} <= set(sizes), f"_NET_WM_ICON holds {sizes}")

    d.press("F12")
    d.wait_main(fullscreen=False)
    d.wait_lcd("the face in its window", is_power_up)
    shot = s.keep(s.last_shot, "openbox-windowed") or s.last_shot
    expect("_NET_WM_STATE_FULLSCREEN" not in net_wm_state(s, main),
           f"the full-screen state stays in a window: {net_wm_state(s, main)}")
    corner = shot.pixel(d.window[1] + 1, d.window[2] + 1)[:3]
    expect(corner == ROOT, f"the window's corner shows {corner}, not the desktop")
    d.press("F12")
    d.wait_main(fullscreen=True)
    expect("_NET_WM_STATE_FULLSCREEN" in net_wm_state(s, main),
           f"full screen again without the manager's state: {net_wm_state(s, main)}")
    expect_settings(s, {"FullscreenMode": "1"})

    # A close asked of the window manager (_NET_CLOSE_WINDOW, as a task bar does).
    s._run(["wmctrl", "-i", "-c", hex(main)])
    code = s.wait_exit()
    expect(code == 0, f"exit code {code} after the manager closed the window")

    # Alt+F4, which the manager turns into a close.
    s.launch()
    d.wait_splash()
    s.focus(d.splash[0])
    s.key("Return")  # the driver chosen last time is preselected
    d.wait_main(fullscreen=True)
    d.wait_lcd("the power-up pattern again", is_power_up)
    s.focus(d.window[0])
    s.key("alt+F4")
    code = s.wait_exit()
    expect(code == 0, f"exit code {code} after Alt+F4")

    # Before Play the splash window is the program's only window: the manager's close and
    # Alt+F4 on it end the program as the main window's close does, and store nothing.
    for how in ("the manager's close", "Alt+F4"):
        before = s.settings()
        s.launch()
        splash = d.wait_splash()
        expect(window_names(s, client_list(s)) == [SPLASH_TITLE],
               f"managed windows before Play: {window_names(s, client_list(s))}")
        if how == "Alt+F4":
            s.focus(splash[0])
            s.key("alt+F4")
        else:
            s.keep(s.shot(), "openbox-splash")
            s._run(["wmctrl", "-i", "-c", hex(int(splash[0]))])
        code = s.wait_exit()
        expect(code == 0, f"exit code {code} after {how} on the splash window")
        expect(s.settings() == before,
               f"{how} on the splash window changed the settings: {before} -> {s.settings()}")


# --- two monitors ----------------------------------------------------------------------------

def _main_at(s, rect):
    return s.wait_window(MAIN_TITLE, where=lambda g: tuple(g) == tuple(rect))


@scenario
def two_monitors(s):
    """One X screen of two RandR monitors, the primary on the right: the splash window and then
    the main window open centred on the primary, full screen covers exactly the primary;
    dragged to the other monitor, full screen covers that one and leaving it centres the window
    there. With no primary monitor, both windows open on the monitor under the pointer."""
    needs("xrandr", "xsetroot")
    s._run(["xsetroot", "-solid", ROOT_HEX])
    s._run(["xrandr", "--setmonitor", "MR-LEFT", "1280/338x800/211+0+0", "none"])
    # The screen's output goes to the right monitor, so its own monitor gives way.
    s._run(["xrandr", "--setmonitor", "*MR-RIGHT", "1280/338x800/211+1280+0", "screen"])
    monitors = s._run(["xrandr", "--listmonitors"]).stdout.decode()
    expect("*MR-RIGHT" in monitors and "MR-LEFT" in monitors and "Monitors: 2" in monitors,
           f"the monitors are not as set up: {monitors}")
    d = Device(s)
    s.move_mouse(300, 300)  # the pointer on the other monitor: the primary still wins
    s.write_settings({"FullscreenMode": "0", "SplashScreen": "1", "SoundMode": "2"})
    s.launch()
    # The splash window stands where the device will: centred on the primary.
    splash = s.wait_window(SPLASH_TITLE)
    wanted = (1280 + (1280 - 460) // 2, (800 - 420) // 2, 460, 420)
    expect(tuple(splash[1:]) == wanted, f"splash window at {splash[1:]}, expected {wanted}")
    s.shot(keep="monitors-splash-on-primary")
    s.focus(splash[0])
    s.key("Return")  # the stored driver is preselected
    face = (d.skin.width, d.skin.height)
    right = (1280 + (1280 - face[0]) // 2, (800 - face[1]) // 2) + face
    window = _main_at(s, right)
    s.shot(keep="monitors-centred-on-primary")
    s.focus(window[0])
    s.key("F12")
    window = _main_at(s, (1280, 0, 1280, 800))
    d.face = d.skin.face((1280 + d.skin.offsets(True, (1280, 800))[0],
                          d.skin.offsets(True, (1280, 800))[1]))
    d.wait_lcd("the face in full screen on the primary", is_power_up)
    s.keep(s.last_shot, "monitors-fullscreen-primary")
    shot = s.last_shot
    expect(shot.pixel(640, 400)[:3] == ROOT, "full screen reaches onto the left monitor")
    s.key("F12")
    window = _main_at(s, right)

    # Drag the window by its face onto the left monitor.
    grab = _drag_point(d)
    x, y = window[1] + grab[0], window[2] + grab[1]
    s.mouse_down(x, y)
    for step in range(1, 11):
        s.move_mouse(x - 128 * step, y)
    s.mouse_up()
    moved = (right[0] - 1280, right[1]) + face
    window = _main_at(s, moved)
    s.shot(keep="monitors-dragged-left")
    s.focus(window[0])
    s.key("F12")
    _main_at(s, (0, 0, 1280, 800))
    d.face = d.skin.face(d.skin.offsets(True, (1280, 800)))
    d.wait_lcd("the face in full screen on the left monitor", is_power_up)
    s.keep(s.last_shot, "monitors-fullscreen-left")
    expect(s.last_shot.pixel(1920, 400)[:3] == ROOT, "full screen reaches onto the right monitor")
    s.key("F12")
    window = _main_at(s, ((1280 - face[0]) // 2, (800 - face[1]) // 2) + face)
    s.shot(keep="monitors-windowed-left")
    s.focus(window[0])
    s.key("Escape")
    expect(s.wait_exit() == 0, "Escape did not end the program")

    # With no monitor primary the pointer's monitor is the start monitor, for both windows,
    # whichever monitor Qt takes for its primary screen.
    s._run(["xrandr", "--delmonitor", "MR-RIGHT"])
    s._run(["xrandr", "--setmonitor", "MR-RIGHT", "1280/338x800/211+1280+0", "screen"])
    monitors = s._run(["xrandr", "--listmonitors"]).stdout.decode()
    expect("*" not in monitors, f"a monitor is still primary: {monitors}")
    for left in (1280, 0):
        s.move_mouse(left + 640, 300)
        s.launch()
        splash = s.wait_window(SPLASH_TITLE)
        wanted = (left + (1280 - 460) // 2, (800 - 420) // 2, 460, 420)
        expect(tuple(splash[1:]) == wanted,
               f"splash window at {splash[1:]} with the pointer at {left + 640}, expected "
               f"{wanted}")
        s.focus(splash[0])
        s.key("Return")
        window = _main_at(s, (left + (1280 - face[0]) // 2, (800 - face[1]) // 2) + face)
        s.shot(keep=f"monitors-no-primary-pointer-at-{left + 640}")
        s.focus(window[0])
        s.key("Escape")
        expect(s.wait_exit() == 0, "Escape did not end the program")


def _drag_point(d):
    """A point of the face that starts a drag: the face picture, away from every button and LCD
    figure, and not in the key colour."""
    background = d.skin.picture("im_background")
    taken = [d.skin.records[n][1] for n in d.skin.records if n != "im_background"]
    for y in range(10, d.skin.height - 10, 7):
        for x in range(10, d.skin.width - 10, 7):
            if background.pixel(x, y)[:3] == KEY or background.pixel(x, y)[3] < 255:
                continue
            if any(r[0] - 4 <= x < r[0] + r[2] + 4 and r[1] - 4 <= y < r[1] + r[3] + 4
                   for r in taken if r[2] > 0 and r[3] > 0):
                continue
            return x, y
    raise Failure("no point of the face starts a drag")


# --- weston ----------------------------------------------------------------------------------

# Weston's output; the X screen it runs in is taller (see _pointer).
WESTON_OUTPUT = (1280, 800)
WESTON_INI = """[core]
idle-time=0
[shell]
background-color=0xff2060a0
panel-position=top
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
"""


def _start_weston(s, xwayland):
    """Weston on its X11 backend inside the scenario's Xvfb (real input through xdotool, the
    screen read off Xvfb), pixman renderer, a socket name of its own in the scenario's private
    runtime folder. Returns the program's environment for a session on it."""
    needs("weston", "xdotool")
    if xwayland:
        needs("Xwayland")
    runtime = s._runtime_dir()
    socket = f"mr-wayland-{os.getpid()}"
    ini = os.path.join(s.folder, "weston.ini")
    with open(ini, "w") as f:
        f.write(WESTON_INI)
    args = ["weston", "--backend=x11-backend.so", "--use-pixman",
            f"--width={WESTON_OUTPUT[0]}", f"--height={WESTON_OUTPUT[1]}", f"--socket={socket}",
            f"--config={ini}"] + (["--xwayland"] if xwayland else [])
    _start(s, args, "weston", env=dict(s.env, XDG_RUNTIME_DIR=runtime))
    wait_until("weston's socket", lambda: os.path.exists(os.path.join(runtime, socket)))
    # The shell has drawn the desktop when most of the screen shows its colour.
    s.wait_for("weston's desktop", lambda shot: _colour_fraction(shot, ROOT, bottom=WESTON_OUTPUT[1]) > 0.8)
    env = {"WAYLAND_DISPLAY": socket, "XDG_RUNTIME_DIR": runtime, "DISPLAY": None,
           "XDG_SESSION_TYPE": "wayland",
           "QT_LOGGING_RULES": "moonrambler.platform.info=true"}
    if xwayland:
        log = os.path.join(s.folder, "weston.log")

        def display():
            with open(log) as f:
                for line in f:
                    if "xserver listening on display" in line:
                        return line.rsplit(" ", 1)[1].strip()
            return None
        env["DISPLAY"] = wait_until("weston's XWayland display", display)
    return env


def _pointer(s, x, y, *then):
    """Puts weston's pointer at x, y. Its X11 backend takes only the steps of the X pointer's
    motion, and the place itself when the pointer enters its window: so the X pointer leaves the
    window (the X screen is taller than weston's output) and enters it again at x, y. Then the
    given xdotool actions."""
    s._run(["xdotool", "mousemove", str(x), str(WESTON_OUTPUT[1] + 20)])
    time.sleep(0.1)
    s._run(["xdotool", "mousemove", str(x), str(y)])
    time.sleep(0.2)  # for weston to pass the move on
    if then:
        s._run(["xdotool"] + list(then))
        time.sleep(0.15)


def _find_splash(shot):
    box = _bbox(shot, lambda p: p == SPLASH_BAND, step=1)
    if not box:
        return None
    left, top, right, bottom = box
    # The band is the whole width of the window, rows 52 to 219.
    if right - left + 1 != 460 or bottom - top + 1 != 168:
        return None
    return left, top - 52


def _weston(s, xwayland):
    env = _start_weston(s, xwayland)
    d = Device(s)
    panel = s.last_shot.pixel(300, 8)[:3]
    panel_height = next(y for y in range(s.screen[1]) if s.last_shot.pixel(300, y)[:3] != panel)
    s.launch(extra_env=env)
    splash = s.wait_for("the splash window", _find_splash, timeout=20)
    s.keep(s.last_shot, "splash")
    expect(_colour_fraction(s.last_shot, ROOT, bottom=WESTON_OUTPUT[1]) > 0.5,
           "the splash window is not the only thing shown before Play")
    # The compositor gives the new window the keyboard: a driver, then Play.
    s.key("Down", "Return")

    # A first start is full screen: the face where the offsets say, the panel covered.
    origin = d.skin.offsets(True, WESTON_OUTPUT)
    d.face = d.skin.face(origin)
    d.wait_lcd("the power-up pattern in full screen", is_power_up, timeout=20)
    s.keep(s.last_shot, "fullscreen")
    top = s.last_shot.pixel(300, 8)[:3]
    expect(top != panel, f"the compositor's panel stays over full screen ({top})")
    # Keys, then a click on the drawn Game A button.
    s.key("3")
    d.wait_lcd("the clock after the Time key", lambda l: "time_1" in l.labels)
    rect = d.skin.records["btn_game_a_top"][1]
    x, y = origin[0] + rect[0] + rect[2] // 2, origin[1] + rect[1] + rect[3] // 2
    _pointer(s, x, y, "mousedown", "1")
    s._run(["xdotool", "mouseup", "1"])
    d.wait_lcd("game A after a click on its button", lambda l: "game_a" in l.labels)
    s.keep(s.last_shot, "game-a-clicked")

    # Windowed: wherever the compositor puts it, the desktop shows through the key colour.
    _pointer(s, 2, 2)  # out of the way, over the panel
    s.key("F12")

    background = d.skin.picture("im_background")
    face_box = _opaque_box(background)

    def windowed(shot):
        # Away from the desktop's colour by more than a compositor's drop shadow.
        box = _bbox(shot, lambda p: sum(abs(a - b) for a, b in zip(p, ROOT)) > 90,
                    top=panel_height, bottom=WESTON_OUTPUT[1])
        if not box or box[2] - box[0] > d.skin.width + 4:
            return None
        # The window may stand at its new size a frame or two before its new picture does
        # (seen through XWayland: the corner of the full-screen picture in a face-sized
        # window), so the window counts once the face is drawn in it.
        origin = _best_origin(shot, background, (box[0] - face_box[0], box[1] - face_box[1]))
        face = d.skin.face(origin)
        return face if face.present(shot) else None
    d.face = s.wait_for("the face in a window", windowed, timeout=15)
    shot = s.last_shot
    s.keep(shot, "windowed")
    magenta = _bbox(shot, lambda p: p == KEY)
    expect(magenta is None, f"key-coloured pixels on the screen, within {magenta}")
    origin = d.face.origin
    d.wait_lcd("game A in the window", lambda l: "game_a" in l.labels)
    for corner in ((origin[0] + 1, origin[1] + 1),
                   (origin[0] + d.skin.width - 2, origin[1] + d.skin.height - 2)):
        seen = shot.pixel(*corner)[:3]
        expect(_desktop_seen(seen), f"the window's corner {corner} shows {seen}, not the desktop")
    expect_settings(s, {"FullscreenMode": "0"})
    s.key("Escape")
    code = s.wait_exit()
    expect(code == 0, f"exit code {code} after Escape")
    return s.program_log()


@scenario
def weston_native(s):
    """Weston with only WAYLAND_DISPLAY set: the program runs natively on Wayland."""
    log = _weston(s, xwayland=False)
    expect("platform wayland" in log, f"not on native Wayland: {log!r}")


@scenario
def weston_xwayland(s):
    """Weston with both WAYLAND_DISPLAY and DISPLAY (its XWayland) set: the program runs as an
    X client there."""
    log = _weston(s, xwayland=True)
    expect("platform xcb" in log, f"not on XWayland: {log!r}")


two_monitors.screen = (2560, 800)
weston_native.screen = weston_xwayland.screen = (WESTON_OUTPUT[0], WESTON_OUTPUT[1] + 40)
