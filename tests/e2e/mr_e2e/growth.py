"""The device grown with Ctrl+Plus where it would not fit where it stands: on X11 window managers
that leave a client's moves alone (openbox, xfwm4) it keeps its centre where it can and moves
just enough to lie inside the monitor's available area, never under the panel; natively on
Wayland, where a program cannot see or set its window's place, the compositor places it anew,
whole on the screen."""

import os
import time

from .compositors import desktop_scenario
from .desktops import (ROOT_HEX, WESTON_OUTPUT, _best_origin, _drag_point, _opaque_box, _pointer,
                       _start, _start_weston, needs, wait_until, xprop)
from .device import Device, is_power_up
from .session import MAIN_TITLE, Failure
from .scenarios import expect, expect_settings, scenario

PANEL_HEIGHT = 32  # the task bar along the top (tests/support/dock_panel.cpp)
FACE = (558, 370)
GROWN = (2 * FACE[0], 2 * FACE[1])
# Straight into the device in a window, no splash window, no sound.
WINDOWED = {"FullscreenMode": "0", "SplashScreen": "0", "SoundMode": "2"}


# --- X11 window managers -----------------------------------------------------------------------

def _start_panel(s):
    panel = os.environ.get("MR_DOCK_PANEL")
    if not panel or not os.path.exists(panel):
        raise Failure("MR_DOCK_PANEL names no panel program (the build makes mr_dock_panel)")
    _start(s, [panel, str(PANEL_HEIGHT)], "panel")


def _work_area(s):
    text = xprop(s, "-root", "_NET_WORKAREA")
    if "=" not in text:
        return None
    values = [int(v) for v in text.split("=", 1)[1].split(",")[:4]]
    return tuple(values) if len(values) == 4 else None


def _drag_window_to(s, d, window, to):
    """Drags the device by its face so that its top-left corner lands near to. The window
    manager moves it, where it offers to, and takes up the move only once it has heard of it:
    on a busy machine the first of these quick motions may come before that and be lost, so the
    window lands within a step or two of to. What follows needs it only near the edges."""
    grab = _drag_point(d)
    x, y = window[1] + grab[0], window[2] + grab[1]
    # xdotool's synchronous move waits for a motion, which a pointer already there never makes.
    s.move_mouse(x - 5, y - 5)
    s.mouse_down(x, y)
    time.sleep(0.2)  # a hand pauses between pressing and moving; the manager takes the move
    steps = 10
    for step in range(1, steps + 1):
        s.move_mouse(x + (to[0] - window[1]) * step // steps,
                     y + (to[1] - window[2]) * step // steps)
    s.mouse_up()
    reach = max(abs(to[0] - window[1]), abs(to[1] - window[2])) * 2 // steps
    return s.wait_window(MAIN_TITLE, where=lambda g: abs(g[0] - to[0]) <= reach
                         and abs(g[1] - to[1]) <= reach)


def _grown_at(s, d, wanted, what, area):
    try:
        window = s.wait_window(MAIN_TITLE, timeout=5, where=lambda g: tuple(g) == wanted)
    except Failure:
        raise Failure(f"grown {what}, the window stands at {s.window(MAIN_TITLE)[1:]}, expected "
                      f"{wanted} inside the available area {area}")
    d.set_scale(2)
    d.face = d.skin.face(window[1:3])
    d.wait_lcd(f"the power-up pattern grown {what}", is_power_up)
    return window


def _grow_near_edges(s, wm):
    """The panel along the top, the device dragged near the top right, then near the bottom
    left, and grown each time."""
    _start_panel(s)
    screen = s.screen
    area = (0, PANEL_HEIGHT, screen[0], screen[1] - PANEL_HEIGHT)
    wait_until(f"{wm} to take the panel out of the work area", lambda: _work_area(s) == area)
    s.write_settings(WINDOWED)
    d = Device(s)
    s.launch()
    window = d.wait_main(fullscreen=False)
    d.wait_lcd("the power-up pattern", is_power_up)

    # Near the top right, just below the panel (20 pixels off each, beyond the distance at which
    # xfwm4 snaps a window it moves to an edge): its centre kept, twice the size would stand 133
    # pixels above the screen and 259 beyond its right edge. It fits the available area, so it
    # moves just enough to lie inside it: against the panel and the right edge.
    window = _drag_window_to(s, d, window, (screen[0] - FACE[0] - 20, PANEL_HEIGHT + 20))
    s.keep(s.shot(), f"{wm}-near-the-top-right")
    d.press("ctrl+plus")
    grown = (screen[0] - GROWN[0], PANEL_HEIGHT) + GROWN
    window = _grown_at(s, d, grown, "near the top right", area)
    s.keep(s.last_shot, f"{wm}-grown-inside")
    expect_settings(s, {"Zoom": "2"})

    # Back to its own size around the same centre: (1280 - 1116) + (1116 - 558) div 2, and
    # likewise down.
    d.press("ctrl+minus")
    shrunk = (grown[0] + (GROWN[0] - FACE[0]) // 2, grown[1] + (GROWN[1] - FACE[1]) // 2) + FACE
    window = s.wait_window(MAIN_TITLE, timeout=5, where=lambda g: tuple(g) == shrunk)
    d.set_scale(1)

    # Near the bottom left: to the screen's left and bottom edges.
    window = _drag_window_to(s, d, window, (15, screen[1] - FACE[1] - 15))
    d.press("ctrl+plus")
    _grown_at(s, d, (0, screen[1] - GROWN[1]) + GROWN, "near the bottom left", area)
    s.keep(s.last_shot, f"{wm}-grown-from-the-bottom-left")
    d.press("Escape")
    expect(s.wait_exit() == 0, "Escape did not end the program")


@scenario
def grow_near_edge_openbox(s):
    """openbox with a panel along the top: Ctrl+Plus on a device dragged near an edge keeps its
    centre where it can and moves it just enough to lie inside the available area, neither off
    the screen nor under the panel; Ctrl+Minus then keeps the centre."""
    needs("openbox", "xprop", "xsetroot")
    s._run(["xsetroot", "-solid", ROOT_HEX])
    _start(s, ["openbox", "--sm-disable"], "openbox")
    _grow_near_edges(s, "openbox")


@desktop_scenario("xfwm4")
def grow_near_edge_xfwm4(s, desk):
    """The same on xfwm4 (Xfce's window manager), its compositor on."""
    _grow_near_edges(s, "xfwm4")


# --- native Wayland ------------------------------------------------------------------------------

def _find_bright_face(d, shot, size):
    """The device's face on a desktop of any dark background, at the reader's scale, or None:
    its light rim and screen make the rows and columns with many light pixels. size is the
    output's (width, height) in the screenshot."""
    def light(p):
        return min(p[:3]) > 150
    step = 2
    rows = [y for y in range(0, size[1], step)
            if sum(light(shot.pixel(x, y)) for x in range(0, size[0], step * 2)) >= 40]
    cols = [x for x in range(0, size[0], step)
            if sum(light(shot.pixel(x, y)) for y in range(0, size[1], step * 2)) >= 25]
    if not rows or not cols:
        return None
    background = d.skin.picture("im_background")
    face_box = _opaque_box(background)
    origin = _best_origin(shot, background, (cols[0] - face_box[0], rows[0] - face_box[1]))
    face = d.skin.face(origin)
    return face if face.present(shot) else None


def _grow_dragged_face(s, d, size, name):
    """Once the face dragged towards the bottom right of an output of that size stands where
    twice its size would leave the output: Ctrl+Plus, and the compositor shows the device grown,
    whole on the output."""
    def dragged(shot):
        face = _find_bright_face(d, shot, size)
        return face if face and face.origin[0] + GROWN[0] > size[0] else None
    d.face = s.wait_for("the face dragged to the bottom right", dragged, timeout=10)
    s.keep(s.last_shot, f"{name}-dragged")
    s.key("ctrl+plus")
    d.set_scale(2)
    try:
        d.face = s.wait_for("the device grown, whole on the output",
                            lambda shot: _find_bright_face(d, shot, size), timeout=10)
    except Failure:
        s.keep(s.shot(), f"{name}-grown-off-the-output")
        raise
    s.keep(s.last_shot, f"{name}-grown")
    d.wait_lcd("the power-up pattern at twice the size", is_power_up)
    expect_settings(s, {"Zoom": "2"})
    s.key("Escape")
    expect(s.wait_exit() == 0, "Escape did not end the program")


@scenario
def weston_native_grow(s):
    """weston, native Wayland: the device dragged towards the bottom right and grown with
    Ctrl+Plus is placed anew by the compositor, whole on the screen, at twice the size."""
    env = _start_weston(s, xwayland=False)
    s.write_settings(WINDOWED)
    d = Device(s)
    s.launch(extra_env=env)
    d.face = s.wait_for("the face in a window",
                        lambda shot: _find_bright_face(d, shot, WESTON_OUTPUT), timeout=20)
    # Dragged by the face (the compositor moves it) until its corner is near the bottom right,
    # where twice the size from that corner would leave the screen.
    grab = _drag_point(d)
    x, y = d.face.origin[0] + grab[0], d.face.origin[1] + grab[1]
    to = (WESTON_OUTPUT[0] - FACE[0] - 30, WESTON_OUTPUT[1] - FACE[1] - 30)
    _pointer(s, x, y, "mousedown", "1")
    steps = 12
    for step in range(1, steps + 1):
        s._run(["xdotool", "mousemove", str(x + (to[0] - d.face.origin[0]) * step // steps),
                str(y + (to[1] - d.face.origin[1]) * step // steps)])
        time.sleep(0.03)  # weston takes the motion step by step
    s._run(["xdotool", "mouseup", "1"])
    _grow_dragged_face(s, d, WESTON_OUTPUT, "weston")


weston_native_grow.screen = (WESTON_OUTPUT[0], WESTON_OUTPUT[1] + 40)


def _lists_windows(desk):
    try:
        desk.windows()
        return True
    except Failure:
        return False


def _native_growth(s, desk):
    """Started in a window natively, grown with Ctrl+Plus: the window the compositor reports
    takes twice the size and lies whole on its output."""
    s.write_settings(WINDOWED)
    d = Device(s)
    # KWin answers on the bus a moment before its scripting, which lists its windows, is up.
    wait_until(f"{desk.name} to list its windows", lambda: _lists_windows(desk), timeout=20)
    s.launch(extra_env=desk.env(platform="wayland"))
    window = desk.wait_window(MAIN_TITLE, where=lambda w: (w.width, w.height) == FACE)
    d.face = d.skin.face(desk.to_screen(window.x, window.y))
    d.wait_lcd(f"the power-up pattern in a window on {desk.name}", is_power_up)
    s.keep(s.last_shot, f"{desk.name}-windowed")
    # The keyboard goes to the window under the pointer on some of them.
    s.move_mouse(*desk.to_screen(window.x + FACE[0] // 2, window.y + FACE[1] // 2))
    s.key("ctrl+plus")
    try:
        window = desk.wait_window(MAIN_TITLE, timeout=10, where=lambda w: (
            (w.width, w.height) == GROWN and 0 <= w.x and 0 <= w.y
            and w.x + w.width <= desk.size[0] and w.y + w.height <= desk.size[1]))
    except Failure:
        s.keep(s.shot(), f"{desk.name}-grown-off-the-output")
        raise
    d.set_scale(2)
    d.face = d.skin.face(desk.to_screen(window.x, window.y))
    d.wait_lcd("the power-up pattern at twice the size", is_power_up)
    s.keep(s.last_shot, f"{desk.name}-grown")
    expect_settings(s, {"Zoom": "2"})
    s.key("Escape")
    expect(s.wait_exit() == 0, "Escape did not end the program")


@desktop_scenario("sway")
def sway_native_grow(s, desk):
    """sway, native Wayland: the grown device is placed anew, whole on the output."""
    _native_growth(s, desk)


@desktop_scenario("kwin")
def kwin_native_grow(s, desk):
    """KWin, native Wayland: the grown device is placed anew, whole on the output."""
    _native_growth(s, desk)


@desktop_scenario("mutter")
def mutter_native_grow(s, desk):
    """mutter, native Wayland (it lists no native windows: the face is found on the screen):
    the device dragged towards the bottom right and grown is placed anew, whole on the output."""
    s.write_settings(WINDOWED)
    d = Device(s)
    s.launch(extra_env=desk.env(platform="wayland"))
    size = desk.size
    d.face = s.wait_for("the face in a window", lambda shot: _find_bright_face(d, shot, size),
                        timeout=20)
    s.keep(s.last_shot, "mutter-windowed")
    grab = _drag_point(d)
    x, y = d.face.origin[0] + grab[0], d.face.origin[1] + grab[1]
    to = (size[0] - FACE[0] - 30, size[1] - FACE[1] - 30)
    s.move_mouse(x - 5, y - 5)
    s.mouse_down(x, y)
    steps = 12
    for step in range(1, steps + 1):
        s.move_mouse(x + (to[0] - d.face.origin[0]) * step // steps,
                     y + (to[1] - d.face.origin[1]) * step // steps)
    s.mouse_up()
    _grow_dragged_face(s, d, size, "mutter")

