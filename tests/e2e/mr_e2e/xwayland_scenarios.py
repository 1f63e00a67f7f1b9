"""The program as an X client of the Wayland compositors' XWayland, which is where a session
starts it when both WAYLAND_DISPLAY and DISPLAY are set: weston's here. A switch between windowed
and full screen keeps the keyboard and the window's place, a drag by the face is handed to the
window manager, and the windows name their desktop entry."""

import subprocess
import time

from . import desktops as D
from .compositors import desktop_scenario
from .device import Device
from .scenarios import DEFAULT_KEYS, MWM_FUNCTIONS, MWM_HINTS_FUNCTIONS, expect, scenario
from .session import MAIN_TITLE, SPLASH_TITLE, Failure, _re, motif_hints_of


def x_on(s, display):
    """Runs one of the session's tools on another X display (weston's XWayland) and returns
    its output."""
    return lambda args: subprocess.run(args, env=dict(s.env, DISPLAY=display),
                                       capture_output=True, timeout=10).stdout.decode(
                                           errors="replace")


def x_of(desk):
    """The same on a desktop's X server (its XWayland, with the authority it needs)."""
    return lambda args: desk.x_run(args).stdout.decode(errors="replace")


def window_ids(x, title):
    return x(["xdotool", "search", "--name", "^" + _re(title)]).split()


def string_property(x, wid, name):
    text = x(["xprop", "-id", wid, name])
    return text.split("=", 1)[1].strip().strip('"') if "=" in text else None


def motif_functions(x, wid):
    hints = motif_hints_of(x(["xprop", "-id", wid, "_MOTIF_WM_HINTS"]))
    return hints[1] if hints and hints[0] & MWM_HINTS_FUNCTIONS else None


def expect_desktop_entry(x, wid, what):
    for name in ("_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"):
        value = string_property(x, wid, name)
        expect(value == D.APP_ID, f"{what}: {name} is {value!r}, not {D.APP_ID!r}")


def _face_at(s, d, desk, window):
    """The face of the windowed device where the desktop has the window, once it is drawn."""
    face = d.skin.face(desk.to_screen(window.x, window.y))
    return face if face.present(s.last_shot) else None


def _seen_as(seen, want):
    """seen is the colour want, perhaps darkened by a compositor's drop shadow."""
    if all(abs(a - b) <= 3 for a, b in zip(seen, want)):
        return True
    if max(want) < 24:
        return False
    return (all(v <= w + 3 for v, w in zip(seen, want)) and max(seen) > max(want) // 3
            and all(abs(v / max(seen) - w / max(want)) < 0.08 for v, w in zip(seen, want)))


def _expect_clean_corners(s, d, face, what, empty):
    """Every pixel of the window outside the device's outline shows what the screenshot empty
    showed there before the program started: the see-through part of the window's buffer is
    wholly transparent."""
    shot = s.last_shot
    background = d.skin.picture("im_background")
    dirty = []
    for y in range(0, d.skin.height, 2):
        for x in range(0, d.skin.width, 2):
            p = background.pixel(x, y)
            if p[3] == 0 or p[:3] == D.KEY:
                at = (face.origin[0] + x, face.origin[1] + y)
                seen = shot.pixel(*at)[:3]
                if not _seen_as(seen, empty.pixel(*at)[:3]):
                    dirty.append(((x, y), seen))
    expect(not dirty, f"{what}: {len(dirty)} see-through pixels of the window do not show the "
                      f"desktop, first {dirty[:4]}")


def _key_reaches(s, d, what):
    """The Time key changes the LCD, with no click since the last switch."""
    before = d.lcd().describe()
    s.key("3")
    d.wait_lcd(f"the Time key to reach the device {what}", lambda lcd: lcd.describe() != before)


class WestonDesk:
    """The program's windows on weston's output, found on the screen: weston's XWayland places
    X windows in a coordinate space of its own, so the X positions are not the screen's."""

    def __init__(self, s, d):
        self.s = s
        self.d = d
        self.background = d.skin.picture("im_background")
        self.face_box = D._opaque_box(self.background)
        self.output = D.WESTON_OUTPUT
        self.panel = None

    def windowed(self, shot):
        """The face of a windowed device on the screen, or None."""
        box = D._bbox(shot, lambda p: sum(abs(a - b) for a, b in zip(p, D.ROOT)) > 90,
                      top=self.panel, bottom=self.output[1])
        if not box or box[2] - box[0] > self.d.skin.width + 4:
            return None
        origin = D._best_origin(shot, self.background,
                                (box[0] - self.face_box[0], box[1] - self.face_box[1]))
        face = self.d.skin.face(origin)
        return face if face.present(shot) else None

    def fullscreen(self, shot):
        """The face in full screen, over the panel, or None."""
        if D._colour_fraction(shot, D.ROOT, bottom=self.output[1]) > 0.02:
            return None
        face = self.d.skin.face(self.d.skin.offsets(True, self.output))
        return face if face.present(shot) else None

    def wait(self, fullscreen, what):
        test = self.fullscreen if fullscreen else self.windowed
        self.d.face = self.s.wait_for(what, test, timeout=10)
        return self.d.face


@scenario
def weston_xwayland_switches(s):
    """Weston's XWayland: windowed -> full screen -> windowed three times over, with the pointer
    away from the window and no click: every key reaches the device after every switch, and the
    window comes back centred each time (weston put it back 32 pixels up and left of where it was
    per round trip). A drag by the face moves the window by the pointer's way; leaving full screen
    after it centres the window again. The windows name their desktop entry, and the splash
    window may be closed from the desktop."""
    env = D._start_weston(s, xwayland=True)
    x = x_on(s, env["DISPLAY"])
    d = Device(s)
    desk = WestonDesk(s, d)
    panel = s.last_shot.pixel(300, 8)[:3]
    desk.panel = next(y for y in range(s.screen[1]) if s.last_shot.pixel(300, y)[:3] != panel)
    s.write_settings({"FullscreenMode": "0", "SplashScreen": "1", "SoundMode": "2"})
    empty = s.shot()
    s.launch(extra_env=env)
    s.wait_for("the splash window", D._find_splash, timeout=20)
    splash = window_ids(x, SPLASH_TITLE)
    expect(splash, "no splash window on weston's X display")
    expect_desktop_entry(x, splash[0], "the splash window")
    # No buttons on its title bar, but the desktop may close it: move and close allowed.
    functions = motif_functions(x, splash[0])
    expect(functions is not None and functions & MWM_FUNCTIONS["close"]
           and functions & MWM_FUNCTIONS["move"],
           f"the splash window's Motif functions {functions} do not allow moving and closing")

    D._pointer(s, 2, 2)  # over the panel, away from every window; nothing is clicked from here
    s.key("Return")  # the stored driver is preselected
    output = desk.output
    centre = ((output[0] - d.skin.width) // 2, (output[1] - d.skin.height) // 2)
    face = desk.wait(False, "the device in its window")
    s.keep(s.last_shot, "windowed-first")
    _expect_clean_corners(s, d, face, "at the first showing", empty)
    expect(face.origin == centre, f"the window opens at {face.origin}, not centred at {centre}")
    main = window_ids(x, MAIN_TITLE)
    expect(main, "no main window on weston's X display")
    expect_desktop_entry(x, main[0], "the main window")

    for trip in range(1, 4):
        s.key("F12")
        desk.wait(True, f"full screen, round trip {trip}")
        _key_reaches(s, d, f"in full screen, round trip {trip}")
        s.keep(s.last_shot, f"fullscreen-{trip}")
        s.key("F12")
        face = desk.wait(False, f"the window again, round trip {trip}")
        shot = s.last_shot
        s.keep(shot, f"windowed-{trip}")
        expect(face.origin == centre,
               f"round trip {trip} leaves the window at {face.origin}, not at {centre}")
        _expect_clean_corners(s, d, face, f"after round trip {trip}", empty)
        _key_reaches(s, d, f"in its window, round trip {trip}")

    # A drag by the face: the window follows the pointer, the grab point staying under it.
    grab = D._drag_point(d)
    start = (face.origin[0] + grab[0], face.origin[1] + grab[1])
    D._pointer(s, *start, "mousedown", "1")
    step, steps = (-16, -9), 10
    for _ in range(steps):
        s._run(["xdotool", "mousemove_relative", "--", str(step[0]), str(step[1])])
        time.sleep(0.03)
    s._run(["xdotool", "mouseup", "1"])
    D._pointer(s, 2, 2)  # the pointer drawn beside the window would be taken for part of it
    moved = (face.origin[0] + step[0] * steps, face.origin[1] + step[1] * steps)
    try:
        face = s.wait_for("the window dragged by its face",
                          lambda shot: (f := desk.windowed(shot)) and f.origin == moved and f,
                          timeout=5)
    except Failure:
        seen = desk.windowed(s.last_shot)
        raise Failure(f"after a drag by {step[0] * steps}, {step[1] * steps} the window "
                      f"stands at {seen and seen.origin}, expected {moved}")
    s.keep(s.last_shot, "dragged")
    s.key("F12")
    desk.wait(True, "full screen after the drag")
    s.key("F12")
    face = desk.wait(False, "the window after the drag and a round trip")
    s.keep(s.last_shot, "windowed-after-drag")
    expect(face.origin == centre,
           f"leaving full screen puts the dragged window at {face.origin}, not centred at "
           f"{centre}")
    s.key("Escape")
    expect(s.wait_exit() == 0, "Escape did not end the program")


weston_xwayland_switches.screen = D.weston_xwayland.screen
weston_xwayland_switches.private_x = True  # weston's XWayland picks its display number itself


# --- KWin and mutter: the splash window closed from the desktop -----------------------------

@desktop_scenario("kwin", xwayland=True)
def kwin_xwayland_close_splash(s, desk):
    """KWin with the program on its XWayland: the splash window, whose title bar has no buttons,
    may be closed before Play. Alt+F4 ends the program, and so does a task bar's close (KWin's
    own close of the window, which it refused for a window not marked closable); neither stores
    anything."""
    _close_splash(s, desk, ("Alt+F4", "the task bar's close"))


@desktop_scenario("mutter", xwayland=True)
def mutter_xwayland_close_splash(s, desk):
    """mutter with the program on its XWayland: Alt+F4 on the splash window before Play ends the
    program (mutter ignored it for a window not marked closable), and so does a close asked of
    the window manager (_NET_CLOSE_WINDOW); neither stores anything."""
    _close_splash(s, desk, ("Alt+F4", "the window manager's close"))


def _close_splash(s, desk, ways):
    s.write_settings(dict(DEFAULT_KEYS, FullscreenMode="0", SplashScreen="1", SoundMode="2"))
    for how in ways:
        before = s.settings()
        s.launch(extra_env=desk.env())
        splash = desk.wait_window(SPLASH_TITLE)
        # Drawn, and so in front with the keyboard, before it is closed.
        s.wait_for("the splash window on the screen", D._find_splash, timeout=10)
        s.keep(s.last_shot, "splash-" + how.replace(" ", "-").replace("'", ""))
        wid = window_ids(x_of(desk), SPLASH_TITLE)
        expect(wid, "no splash window on the compositor's X display")
        expect_desktop_entry(x_of(desk), wid[0], "the splash window")
        if how == "Alt+F4":
            s.key("alt+F4")
        else:
            desk.close_window(SPLASH_TITLE)
        try:
            code = s.wait_exit(timeout=5)
        except Failure:
            s.keep(s.shot(), "still-running")
            raise Failure(f"{how} on the splash window did not end the program ({splash})")
        expect(code == 0, f"exit code {code} after {how} on the splash window")
        expect(s.settings() == before,
               f"{how} on the splash window changed the settings: {before} -> {s.settings()}")


def _sizes(s, d, desk, empty, steps):
    """Ctrl+Plus and Ctrl+Minus in turn, steps times: at every size every see-through pixel of
    the window shows the desktop (the pixels the shape gave up kept the other size's face)."""
    for step in range(1, steps + 1):
        for keys, zoom in (("ctrl+plus", 2), ("ctrl+minus", 1)):
            d.set_scale(zoom)
            size = (d.skin.width, d.skin.height)
            s.key(keys)
            window = desk.wait_window(MAIN_TITLE, where=lambda w: (w.width, w.height) == size)
            d.face = s.wait_for(f"the face at {zoom}x", lambda shot: _face_at(s, d, desk, window),
                                timeout=10)
            time.sleep(0.3)  # a frame later, once whatever was going to be drawn has been
            s.shot(keep=f"zoom-{zoom}x-{step}")
            _expect_clean_corners(s, d, d.face, f"at {zoom}x, size change {step}", empty)


def _drag_and_switches(s, desk, trips, corners=True, sizes=0):
    """The device started windowed: a drag by the face moves the window with the pointer, then
    windowed -> full screen -> windowed `trips` times, each time with the keys reaching the
    device, the window coming back where it opened (centred) and, with corners, every
    see-through pixel showing the desktop."""
    s.write_settings({"FullscreenMode": "0", "SplashScreen": "0", "SoundMode": "2"})
    d = Device(s)
    s.move_mouse(*desk.to_screen(desk.outputs[0].width - 2, desk.outputs[0].height - 2))
    empty = s.shot()
    s.launch(extra_env=desk.env())
    size = (d.skin.width, d.skin.height)
    window = desk.wait_window(MAIN_TITLE, where=lambda w: (w.width, w.height) == size)
    output = desk.outputs[0]
    # Where the desktop puts the window the program centres (below a bar, if it has one); each
    # return from full screen, which centres the window again, puts it there.
    home = (window.x, window.y)
    d.face = s.wait_for("the face in its window", lambda shot: _face_at(s, d, desk, window),
                        timeout=10)
    s.keep(s.last_shot, "windowed-first")
    if corners:
        _expect_clean_corners(s, d, d.face, "at the first showing", empty)

    grab = D._drag_point(d)
    x, y = desk.to_screen(window.x + grab[0], window.y + grab[1])
    step, steps = (-14, -8), 10
    s.mouse_down(x, y)
    time.sleep(0.2)  # a hand pauses between pressing and moving; the manager takes the move
    for i in range(1, steps + 1):
        s.move_mouse(x + step[0] * i, y + step[1] * i)
    s.mouse_up()
    moved = (window.x + step[0] * steps, window.y + step[1] * steps)
    window = desk.wait_window(MAIN_TITLE, where=lambda w: (w.x, w.y) == moved, timeout=5)
    s.move_mouse(*desk.to_screen(output.width - 2, output.height - 2))
    d.face = s.wait_for("the face where it was dragged",
                        lambda shot: _face_at(s, d, desk, window), timeout=10)
    s.keep(s.last_shot, "dragged")

    for trip in range(1, trips + 1):
        s.key("F12")
        desk.wait_window(MAIN_TITLE, where=lambda w: w.fullscreen and (w.width, w.height)
                         == (output.width, output.height))
        origin = d.skin.offsets(True, (output.width, output.height))
        d.face = d.skin.face(desk.to_screen(*origin))
        d.wait_lcd(f"the device in full screen, round trip {trip}", lambda lcd: True)
        _key_reaches(s, d, f"in full screen, round trip {trip}")
        s.keep(s.last_shot, f"fullscreen-{trip}")
        s.key("F12")
        window = desk.wait_window(MAIN_TITLE, where=lambda w: not w.fullscreen and (
            w.width, w.height) == size)
        expect((window.x, window.y) == home,
               f"round trip {trip} leaves the window at {window.x}, {window.y}, not where it "
               f"opened centred, {home}")
        d.face = s.wait_for(f"the face in its window, round trip {trip}",
                            lambda shot: _face_at(s, d, desk, window), timeout=10)
        # A frame later, once whatever was going to be drawn has been.
        time.sleep(0.3)
        s.shot(keep=f"windowed-{trip}")
        if corners:
            _expect_clean_corners(s, d, d.face, f"after round trip {trip}", empty)
        _key_reaches(s, d, f"in its window, round trip {trip}")
    _sizes(s, d, desk, empty, sizes)
    s.key("Escape")
    expect(s.wait_exit() == 0, "Escape did not end the program")


@desktop_scenario("sway", xwayland=True)
def sway_xwayland_drag_and_switches(s, desk):
    """sway with the program on its XWayland, the window floating: a drag by the face moves it
    with the pointer (sway ignores an X client's own moves of a floating window, and takes the
    move from the window manager's protocol). Then windowed -> full screen -> windowed four
    times: each time the window comes back centred, keys reach it, and every see-through pixel
    shows the desktop (black and pieces of the full-screen picture stayed in the corners); and
    so at twice the size and back, twice over."""
    _drag_and_switches(s, desk, trips=4, sizes=2)


@desktop_scenario("kwin", xwayland=True)
def kwin_xwayland_drag_and_switches(s, desk):
    """KWin with the program on its XWayland: the drag by the face, handed to KWin, moves the
    window with the pointer, and two round trips through full screen keep the keys, the place
    and clean corners."""
    _drag_and_switches(s, desk, trips=2)


@desktop_scenario("mutter", xwayland=True)
def mutter_xwayland_drag_and_switches(s, desk):
    """mutter with the program on its XWayland: the same drag and two round trips."""
    _drag_and_switches(s, desk, trips=2)


@desktop_scenario("xfwm4")
def xfwm4_drag_and_switches(s, desk):
    """xfwm4, an X11 window manager that offers the move too: the same drag and two round
    trips, the program an X client of the Xvfb itself. (Its compositor on an Xvfb paints the
    shadows of windows black and leaves them behind where a window was, so the corners are not
    read there.)"""
    _drag_and_switches(s, desk, trips=2, corners=False)
