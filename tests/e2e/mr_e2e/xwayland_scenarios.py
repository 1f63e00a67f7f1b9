"""The program as an X client of the Wayland compositors' XWayland, which is where a session
starts it when both WAYLAND_DISPLAY and DISPLAY are set: weston's here. A switch between windowed
and full screen keeps the keyboard and the window's place, a drag by the face is handed to the
window manager, and the windows name their desktop entry."""

import subprocess
import time

from . import desktops as D
from .device import Device
from .scenarios import expect, scenario
from .session import MAIN_TITLE, SPLASH_TITLE, Failure, _re

# A splash window whose title bar has no buttons but which the desktop may close: move and
# close allowed (_MOTIF_WM_HINTS functions), no resizing.
MWM_FUNCTION_MOVE = 1 << 2
MWM_FUNCTION_CLOSE = 1 << 5


def run_on(s, display, args):
    """One of the session's tools on another X display (a compositor's XWayland)."""
    return subprocess.run(args, env=dict(s.env, DISPLAY=display), capture_output=True,
                          timeout=10).stdout.decode(errors="replace")


def xprop_on(s, display, *args):
    return run_on(s, display, ["xprop"] + list(args))


def window_ids(s, display, title):
    return run_on(s, display, ["xdotool", "search", "--name", "^" + _re(title)]).split()


def string_property(s, display, wid, name):
    text = xprop_on(s, display, "-id", wid, name)
    return text.split("=", 1)[1].strip().strip('"') if "=" in text else None


def motif_functions(s, display, wid):
    text = xprop_on(s, display, "-id", wid, "_MOTIF_WM_HINTS")
    if "=" not in text:
        return None
    flags, functions = [int(v, 16) for v in text.split("=", 1)[1].split(",")[:2]]
    return functions if flags & 1 else None


def expect_desktop_entry(s, display, wid, what):
    for name in ("_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"):
        value = string_property(s, display, wid, name)
        expect(value == D.APP_ID, f"{what}: {name} is {value!r}, not {D.APP_ID!r}")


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

    def corners_clear(self, shot, face):
        """The desktop shows at the two corners of the window, outside the device's outline."""
        w, h = self.d.skin.width, self.d.skin.height
        for corner in ((face.origin[0] + 1, face.origin[1] + 1),
                       (face.origin[0] + w - 2, face.origin[1] + h - 2)):
            seen = shot.pixel(*corner)[:3]
            expect(D._desktop_seen(seen),
                   f"the window's corner {corner} shows {seen}, not the desktop")

    def key_reaches(self, what):
        """The Time key changes the LCD, with no click since the last switch."""
        before = self.d.lcd().describe()
        self.s.key("3")
        self.d.wait_lcd(f"the Time key to reach the device {what}",
                        lambda lcd: lcd.describe() != before)


@scenario
def weston_xwayland_switches(s):
    """Weston's XWayland: windowed -> full screen -> windowed three times over, with the pointer
    away from the window and no click: every key reaches the device after every switch, and the
    window comes back centred each time (weston put it back 32 pixels up and left of where it was
    per round trip). A drag by the face moves the window by the pointer's way; leaving full screen
    after it centres the window again. The windows name their desktop entry, and the splash
    window may be closed from the desktop."""
    env = D._start_weston(s, xwayland=True)
    display = env["DISPLAY"]
    d = Device(s)
    desk = WestonDesk(s, d)
    panel = s.last_shot.pixel(300, 8)[:3]
    desk.panel = next(y for y in range(s.screen[1]) if s.last_shot.pixel(300, y)[:3] != panel)
    s.write_settings({"FullscreenMode": "0", "SplashScreen": "1", "SoundMode": "2"})
    s.launch(extra_env=env)
    s.wait_for("the splash window", D._find_splash, timeout=20)
    splash = window_ids(s, display, SPLASH_TITLE)
    expect(splash, "no splash window on weston's X display")
    expect_desktop_entry(s, display, splash[0], "the splash window")
    functions = motif_functions(s, display, splash[0])
    expect(functions is not None and functions & MWM_FUNCTION_CLOSE
           and functions & MWM_FUNCTION_MOVE,
           f"the splash window's Motif functions {functions} do not allow moving and closing")

    D._pointer(s, 2, 2)  # over the panel, away from every window; nothing is clicked from here
    s.key("Return")  # the stored driver is preselected
    output = desk.output
    centre = ((output[0] - d.skin.width) // 2, (output[1] - d.skin.height) // 2)
    face = desk.wait(False, "the device in its window")
    s.keep(s.last_shot, "windowed-first")
    expect(face.origin == centre, f"the window opens at {face.origin}, not centred at {centre}")
    main = window_ids(s, display, MAIN_TITLE)
    expect(main, "no main window on weston's X display")
    expect_desktop_entry(s, display, main[0], "the main window")

    for trip in range(1, 4):
        s.key("F12")
        desk.wait(True, f"full screen, round trip {trip}")
        desk.key_reaches(f"in full screen, round trip {trip}")
        s.keep(s.last_shot, f"fullscreen-{trip}")
        s.key("F12")
        face = desk.wait(False, f"the window again, round trip {trip}")
        shot = s.last_shot
        s.keep(shot, f"windowed-{trip}")
        expect(face.origin == centre,
               f"round trip {trip} leaves the window at {face.origin}, not at {centre}")
        desk.corners_clear(shot, face)
        desk.key_reaches(f"in its window, round trip {trip}")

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
