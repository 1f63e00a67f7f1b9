"""The program on the compositors most desktops run, natively on Wayland and through XWayland,
on scaled outputs and on two of them: where the device stands, at what size, and whether it is
drawn from the pictures for the output's scale."""

import os

from .compositors import desktop_scenario
from .desktops import _best_origin, _drag_point, _opaque_box
from .device import Device, is_power_up
from .images import Image
from .scenarios import expect
from .session import MAIN_TITLE
from .zoom import _brand_matches

# A start straight into the device: no splash window, no sound.
DIRECT_START = {"SplashScreen": "0", "SoundMode": "2"}


def _sharpness(s, d, shot, window):
    """(sharp, blocky): how much of the brand on the plate, at window (id, left, top), is the
    @2x picture's own pixels, and how much the 1x picture's pixels in blocks of two."""
    face = os.path.join(s.dist, d.skin.skin_dir, d.skin.records["im_background"][0])
    stem, ext = os.path.splitext(face)
    return (_brand_matches(shot, window, Image.load(f"{stem}@2x{ext}"), 1),
            _brand_matches(shot, window, Image.load(face), 2))


def _expect_sharp(s, d, shot, origin, what):
    sharp, blocky = _sharpness(s, d, shot, (None,) + tuple(origin))
    expect(sharp > 0.99 and blocky < 0.95,
           f"{what}: {sharp:.1%} of the brand's pixels are the @2x picture's, {blocky:.1%} "
           f"those of the 1x picture in blocks")


def _escape(s, d):
    s.key("Escape")
    code = s.wait_exit()
    expect(code == 0, f"exit code {code} after Escape")


@desktop_scenario("mutter", xwayland=True, scale=2)
def mutter_xwayland_xft_dpi_192(s, desk):
    """GNOME at 200 %: mutter scales its output twice and tells X clients so with Xft.dpi 192.
    The program stays an X client of XWayland there and draws its 2x pictures: full screen
    covers the output with the face centred and sharp."""
    desk.x_run(["xrdb", "-merge"], input=b"Xft.dpi: 192\n", check=True)
    s.write_settings(dict(DIRECT_START, FullscreenMode="1"))
    d = Device(s, scale=2)
    s.launch(extra_env=desk.env())
    # XWayland's pixels are the output's own at this scale.
    desk.wait_window(MAIN_TITLE, where=lambda w: (w.x, w.y, w.width, w.height, w.fullscreen)
                     == (0, 0, 2560, 1600, True))
    origin = d.skin.offsets(True, (2560, 1600))
    d.face = d.skin.face(origin)
    d.wait_lcd("the power-up pattern at 2x, full screen", is_power_up, timeout=20)
    s.keep(s.last_shot, "fullscreen-2x")
    _expect_sharp(s, d, s.last_shot, origin, "full screen")
    log = s.program_log()
    expect("platform xcb" in log, f"not an X client with Xft.dpi 192: {log!r}")
    _escape(s, d)


def _changed_box(before, shot, step=4, least=20):
    """The box (left, top, right, bottom) of the screen that differs from the screenshot before,
    sampled every step pixels, over the rows and columns where at least `least` samples differ
    (so a pointer drawn somewhere counts for nothing); None when nothing does."""
    rows, columns = {}, {}
    for y in range(0, shot.height, step):
        for x in range(0, shot.width, step):
            a, b = shot.pixel(x, y), before.pixel(x, y)
            if abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > 90:
                rows[y] = rows.get(y, 0) + 1
                columns[x] = columns.get(x, 0) + 1
    ys = [y for y, n in rows.items() if n >= least]
    xs = [x for x, n in columns.items() if n >= least]
    return (min(xs), min(ys), max(xs), max(ys)) if xs and ys else None


def _windowed_face(d, before):
    """A predicate for wait_for: the face in a window wherever the compositor put it, found
    where the screen changed since before, drawn and lit as the skin's pictures say."""
    background = d.skin.picture("im_background")
    corner = _opaque_box(background)

    def found(shot):
        box = _changed_box(before, shot)
        if not box or box[2] - box[0] > d.skin.width + 8 or box[3] - box[1] > d.skin.height + 8:
            return None
        origin = _best_origin(shot, background, (box[0] - corner[0], box[1] - corner[1]),
                              reach=6)
        face = d.skin.face(origin)
        return face if face.present(shot) else None
    return found


@desktop_scenario("mutter", scale=2)
def mutter_native_scale_2(s, desk):
    """Natively on mutter at scale 2 (which reports the output's logical size in its own pixels
    there), with "Fit to screen": full screen is laid out for the 1280 x 800 the window gets, the
    face at 2x centred in it; F12 gives a window at the largest zoom that fits, 1x, drawn from the
    2x pictures and wholly on the output; F12 again centres the face in full screen again."""
    before = s.shot(keep="desktop")
    s.write_settings(dict(DIRECT_START, FullscreenMode="1", Zoom="0"))
    s.launch(extra_env=desk.env())
    # Zoom 2 at pixel ratio 2: the 4x pictures, centred on the 2560 x 1600 pixels of the output.
    d = Device(s, scale=4)
    origin = d.skin.offsets(True, (2560, 1600))
    expect(origin == (164, 60), f"the reader places the face at {origin}")
    d.face = d.skin.face(origin)
    d.wait_lcd("the face at zoom 2 centred in full screen", is_power_up, timeout=20)
    s.keep(s.last_shot, "fullscreen-fit")
    log = s.program_log()
    expect("platform wayland" in log, f"not on native Wayland: {log!r}")

    s.key("F12")
    d.set_scale(2)
    d.face = s.wait_for("the face in a window at 1x", _windowed_face(d, before), timeout=15)
    d.wait_lcd("the power-up pattern in the window", is_power_up)
    shot = s.last_shot
    s.keep(shot, "windowed-fit")
    left, top = d.face.origin
    expect(left >= 0 and top >= 0 and left + d.skin.width <= 2560
           and top + d.skin.height <= 1600,
           f"the window at {d.face.origin} does not lie on the output")
    _expect_sharp(s, d, shot, d.face.origin, "in the window")

    s.key("F12")
    d.set_scale(4)
    d.face = d.skin.face(origin)
    d.wait_lcd("the face centred in full screen again", is_power_up, timeout=15)
    s.keep(s.last_shot, "fullscreen-again")
    _escape(s, d)


def _inside(point, rect):
    return (rect[0] <= point[0] and rect[1] <= point[1]
            and point[0] < rect[0] + rect[2] and point[1] < rect[1] + rect[3])


def _full_screen_on_the_windows_output(s, desk):
    """Full screen on the first output, where the device starts; F12 to a window, dragged by its
    face onto the second output; F12 again: full screen covers the second output and nothing of
    the program stays on the first; F12 back: a window again."""
    before = s.shot(keep="desktop")
    s.write_settings(dict(DIRECT_START, FullscreenMode="1"))
    first, second = desk.outputs[0], desk.outputs[1]
    s.move_mouse(*desk.to_screen(first.x + first.width // 2, first.y + first.height // 2))
    s.launch(extra_env=desk.env())
    d = Device(s)

    def full_screen_on(output, what):
        offset = d.skin.offsets(True, output.screen[2:])
        d.face = d.skin.face((output.screen[0] + offset[0], output.screen[1] + offset[1]))
        d.wait_lcd(what, is_power_up, timeout=15)
        return s.last_shot

    s.keep(full_screen_on(first, "full screen on the first output"), "fullscreen-first")
    s.key("F12")
    d.face = s.wait_for("the face in a window", _windowed_face(d, before), timeout=15)
    expect(_inside(d.face.origin, first.screen),
           f"the window opened at {d.face.origin}, not on the first output {first.screen}")

    # The drag is the compositor's own move, with the pointer.
    grab = _drag_point(d)
    x, y = d.face.origin[0] + grab[0], d.face.origin[1] + grab[1]
    s.mouse_down(x, y)
    for step in range(1, 21):
        s.move_mouse(x + first.screen[2] * step // 20, y)
    s.mouse_up()

    def on_the_second(shot):
        face = _windowed_face(d, before)(shot)
        return face if face and _inside(face.origin, second.screen) else None
    d.face = s.wait_for("the window dragged onto the second output", on_the_second)
    s.keep(s.last_shot, "dragged-to-the-second")

    s.key("F12")
    shot = full_screen_on(second, "full screen on the second output")
    s.keep(shot, "fullscreen-second")
    x0, y0, width, height = first.screen
    changed = [(x, y) for y in range(y0, y0 + height, 16) for x in range(x0, x0 + width, 16)
               if sum(abs(a - b) for a, b in zip(shot.pixel(x, y)[:3],
                                                 before.pixel(x, y)[:3])) > 90]
    expect(len(changed) < 20, f"the first output shows something at {changed[:5]}")
    if desk.name == "kwin":
        w = desk.wait_window(MAIN_TITLE, where=lambda w: w.fullscreen)
        expect((w.output, w.x, w.y, w.width, w.height) == (1, second.x, second.y,
                                                           second.width, second.height),
               f"KWin has the full-screen window at {w}")

    # Back in a window, mapped anew: where the compositor places a new window. KWin puts it on
    # the output of the pointer; mutter on its first monitor.
    s.key("F12")
    if desk.name == "kwin":
        d.face = s.wait_for("a window on the second output again", on_the_second, timeout=15)
    else:
        d.face = s.wait_for("a window again", _windowed_face(d, before), timeout=15)
    s.keep(s.last_shot, "windowed-again")
    _escape(s, d)


@desktop_scenario("kwin", outputs=2)
def kwin_native_two_outputs(s, desk):
    """Natively on KWin with two outputs: full screen on the output the window is on, after a
    drag from one to the other."""
    _full_screen_on_the_windows_output(s, desk)


@desktop_scenario("mutter", outputs=2)
def mutter_native_two_outputs(s, desk):
    """Natively on mutter with two monitors: full screen on the monitor the window is on, after
    a drag from one to the other."""
    _full_screen_on_the_windows_output(s, desk)



def _choice_lines(log):
    """What the program said of its platform choice: the look at both servers and the choice."""
    return [line for line in log.splitlines() if line.startswith("moonrambler.platform:")]


@desktop_scenario("kwin", xwayland=True, scale=2)
def kwin_xwayland_scale_2_goes_native(s, desk):
    """KWin at scale 2 with XWayland, whose X server announces no scale: the program sees the
    scaled output and runs natively on Wayland, drawn from its 2x pictures, sharp, where as an X
    client it would be drawn at 1x and enlarged by KWin."""
    s.write_settings(dict(DIRECT_START, FullscreenMode="1"))
    d = Device(s, scale=2)
    s.launch(extra_env=desk.env())
    origin = d.skin.offsets(True, (2560, 1600))
    d.face = d.skin.face(origin)
    d.wait_lcd("the power-up pattern at 2x, full screen", is_power_up, timeout=20)
    s.keep(s.last_shot, "fullscreen-2x")
    log = s.program_log()
    expect("platform wayland" in log and "(scaled)" in log,
           f"not native Wayland on the scaled output: {log!r}")
    _expect_sharp(s, d, s.last_shot, origin, "full screen")
    w = desk.wait_window(MAIN_TITLE, where=lambda w: w.fullscreen)
    expect(w.native and (w.x, w.y, w.width, w.height) == (0, 0, 1280, 800),
           f"KWin has the window at {w}")
    print("\n".join(_choice_lines(log)))
    _escape(s, d)


@desktop_scenario("sway", xwayland=True, scale=1.5)
def sway_xwayland_scale_1_5_choice(s, desk):
    """sway at scale 1.5 with XWayland: with no scale announced the program runs natively, full
    screen over the output's 1280 x 800 logical pixels; QT_QPA_PLATFORM=xcb still makes it an X
    client (out of full screen a floating window of the face's size); and once the X server
    announces the scale (Xft.dpi 192) it stays an X client by itself."""
    runs = (("no scale announced", None, "wayland"),
            ("QT_QPA_PLATFORM=xcb", "xcb", "xcb"),
            ("Xft.dpi 192", None, "xcb"))
    for how, platform, chosen in runs:
        s.write_settings(dict(DIRECT_START, FullscreenMode="1"))
        if how.startswith("Xft.dpi"):
            desk.x_run(["xrdb", "-merge"], input=b"Xft.dpi: 192\n", check=True)
        s.launch(extra_env=desk.env(platform))
        w = desk.wait_window(MAIN_TITLE, where=lambda w: w.fullscreen, timeout=20)
        log = s.program_log()
        expect(f"platform {chosen}" in log, f"{how}: not {chosen}: {log!r}")
        expect(w.native == (chosen == "wayland"), f"{how}: sway has {w}")
        expect((w.x, w.y, w.width, w.height) == (0, 0, 1280, 800), f"{how}: sway has {w}")
        # Drawn over the whole output: nowhere the desktop's colour any more.
        s.wait_for(f"{how}: the whole output drawn", lambda shot: not any(
            shot.pixel(x, y)[:3] == desk.background for y in range(0, 1200, 50)
            for x in range(0, 1920, 50)))
        s.keep(s.last_shot, "fullscreen-" + chosen + ("-xft-dpi" if "dpi" in how else ""))
        if how == "QT_QPA_PLATFORM=xcb":
            # Out of full screen an X client of the face's size floats, as a fixed-size window
            # does under sway, rather than filling a tile.
            s.key("F12")
            w = desk.wait_window(MAIN_TITLE, where=lambda w: not w.fullscreen)
            expect((w.width, w.height) == (558, 370), f"{how}: out of full screen sway has {w}")
        s.key("Escape")
        code = s.wait_exit()
        expect(code == 0, f"{how}: exit code {code} after Escape")

